/*
 * Reads a Wavefront OBJ file line by line into positions, UVs and faces. Indices are converted
 * from 1-based to 0-based. Two comment notes set the match order and the tolerance for comparison.
 */
#include "ObjFile.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A line shorter than the prefix compares unequal.
bool startsWith(const std::string& line, const std::string& prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

// "p", "p/t", "p/t/n" or "p//n" corners: the UV index is -1 where a corner has none.
std::vector<std::pair<int, int>> readFace(std::istringstream& words) {
    std::vector<std::pair<int, int>> face;
    std::string corner;
    while (words >> corner) {
        const size_t slash = corner.find('/');
        // "5//3" and "5/" have no UV; "5/2" and "5/2/3" do.
        const bool hasUv =
            slash != std::string::npos && slash + 1 < corner.size() && corner[slash + 1] != '/';
        // stoi stops at the first slash; "3/7" gives (2,6).
        face.emplace_back(std::stoi(corner) - 1, hasUv ? std::stoi(corner.substr(slash + 1)) - 1 : -1);
    }
    return face;
}

} // namespace

ObjFile readObj(const std::filesystem::path& path) {
    const std::string badOrderNote = "# ufbx:bad_order";
    const std::string toleranceNote = "# ufbx:tolerance=";
    ObjFile obj;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v") {
            double x, y, z;
            words >> x >> y >> z;
            obj.positions.push_back({x, y, z});
        } else if (kind == "vt") {
            double u, v;
            words >> u >> v;
            obj.uvs.push_back({u, v});
        } else if (kind == "f") {
            obj.faces.push_back(readFace(words));
        } else if (startsWith(line, badOrderNote)) {
            obj.badOrder = true;
        } else if (startsWith(line, toleranceNote)) {
            // The value is parsed from the text after the "=".
            obj.tolerance = std::stod(line.substr(toleranceNote.size()));
        }
    }
    return obj;
}
