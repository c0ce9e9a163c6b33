// The OBJ files beside the FBX fixtures: what the exporters' own tools wrote out for a frame of a file,
// to compare the reader and the skinning against.
#pragma once

#include <array>
#include <filesystem>
#include <utility>
#include <vector>

struct ObjFile {
    std::vector<std::array<double, 3>> positions;
    std::vector<std::array<double, 2>> uvs;
    std::vector<std::vector<std::pair<int, int>>> faces; // position and uv index of each corner, from 0
    // The file's notes on how to compare: "# ufbx:bad_order" lists the vertices in another order than the
    // control points; "# ufbx:tolerance=" gives the distance a match may be off by (0 where it gives none).
    bool badOrder = false;
    double tolerance = 0.0;
};

// A file that cannot be opened reads as an empty ObjFile.
ObjFile readObj(const std::filesystem::path& path);
