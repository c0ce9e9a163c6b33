// Import times of our FBX reader, side by side with Assimp's (no post-processing) on the files that
// both read: the 7.x binary fixtures and a generated terrain-sized mesh of 40,000 triangles. The game's
// own models (FBX 6.1 ASCII, as the asset generator writes them) are measured with our reader alone.
#include "Fixtures.h"
#include "TempFolder.h"
#include "fbxsdk.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kGameAssets = HERDER_ASSET_DIR;

// The grid: 100 x 200 quads, two triangles each.
constexpr int kColumns = 100;
// 200 rows of 100 quads give 40,000 triangles over 201 x 101 = 20,301 points.
constexpr int kRows = 200;

// Flat arrays laid out the way the FBX mesh records take them. Normals hold three doubles for
// every corner (ByPolygonVertex, Direct). UVs hold two doubles for every point. uvIndices holds
// one point index for every corner (IndexToDirect).
struct Grid {
    std::vector<double> points;
    std::vector<int32_t> corners; // triangles, the last corner of each stored as -(i + 1)
    std::vector<double> normals;  // per corner
    std::vector<double> uvs;      // per point
    std::vector<int32_t> uvIndices;
};

// Builds the 100 x 200 quad terrain mesh. Points are stored row by row as x, y, z triples. Height
// is a smooth sine times cosine wave within -0.5 to 0.5. UVs run from 0 to 1 across columns and
// rows.
Grid makeGrid() {
    Grid grid;
    for (int row = 0; row <= kRows; ++row) {
        for (int column = 0; column <= kColumns; ++column) {
            const double height = 0.5 * std::sin(column * 0.3) * std::cos(row * 0.2);
            grid.points.insert(grid.points.end(), {double(column), height, double(row)});
            grid.uvs.insert(grid.uvs.end(), {double(column) / kColumns, double(row) / kRows});
        }
    }
    // Row-major point index, e.g. row 1, column 0 gives 1 * 101 + 0 = 101.
    const auto point = [](int row, int column) { return row * (kColumns + 1) + column; };
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // Each quad is split along the diagonal from (row, column) to (row + 1, column + 1),
            // so both triangles share those two corners.
            const int quad[2][3] = {{point(row, column), point(row + 1, column), point(row + 1, column + 1)},
                                    {point(row, column), point(row + 1, column + 1), point(row, column + 1)}};
            for (const auto& triangle : quad) {
                for (int corner = 0; corner < 3; ++corner) {
                    // For a triangle 0, 101, 102 this stores 0, 101, -103. The +1 keeps point 0
                    // negative as -1 when it closes a triangle.
                    grid.corners.push_back(corner == 2 ? -(triangle[corner] + 1) : triangle[corner]);
                    // The UV index is the point index itself, since UVs are stored per point.
                    grid.uvIndices.push_back(triangle[corner]);
                    grid.normals.insert(grid.normals.end(), {0.0, 1.0, 0.0});
                }
            }
        }
    }
    return grid;
}

// A binary FBX 7.4 writer for the few record shapes the generated file needs.
class BinaryWriter {
public:
    // properties holds the already encoded property bytes. propertyCount and their byte length go
    // into the record header. Children are written after the properties.
    struct Node {
        std::string name;
        std::string properties;
        int propertyCount = 0;
        std::vector<Node> children;

        // Encodes 'S', a uint32 length, then the raw bytes with no terminator, so names holding
        // zero bytes keep them.
        Node& text(const std::string& value) {
            properties += 'S';
            append(properties, uint32_t(value.size()));
            properties += value;
            ++propertyCount;
            return *this;
        }
        Node& integer(int64_t value) {
            properties += 'L';
            append(properties, value);
            ++propertyCount;
            return *this;
        }
        Node& int32(int32_t value) {
            properties += 'I';
            append(properties, value);
            ++propertyCount;
            return *this;
        }
        // Encodes the type code, element count, encoding 0 (uncompressed) and byte length, then
        // the elements' raw bytes in the host's byte order.
        template <typename T>
        Node& array(char code, const std::vector<T>& values) {
            properties += code;
            append(properties, uint32_t(values.size()));
            append(properties, uint32_t(0));
            append(properties, uint32_t(values.size() * sizeof(T)));
            properties.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
            ++propertyCount;
            return *this;
        }
        // The returned reference points into children, and a later push_back on the same parent
        // can move it. binaryTerrain therefore finishes with each child before adding its next
        // sibling.
        Node& child(const std::string& childName) {
            children.push_back(Node{childName, "", 0, {}});
            return children.back();
        }
    };

    // The 23-byte header is given with its length, so its embedded zero bytes are kept. It is
    // followed by version 7400 and the top records. 13 zero bytes then close the top level, as a
    // null record.
    static std::string file(const std::vector<Node>& top) {
        std::string out("Kaydara FBX Binary  \0\x1a\0", 23);
        append(out, uint32_t(7400));
        for (const Node& node : top) {
            write(out, node);
        }
        out.append(13, '\0');
        return out;
    }

private:
    template <typename T>
    static void append(std::string& out, T value) {
        out.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }

    // The record header is end offset, property count, property byte length and a one-byte name
    // length. The end offset is only known once the children are written. A zero placeholder is
    // therefore patched afterwards. Offsets count from the file start because out holds the whole
    // file.
    static void write(std::string& out, const Node& node) {
        const size_t start = out.size();
        append(out, uint32_t(0));
        append(out, uint32_t(node.propertyCount));
        append(out, uint32_t(node.properties.size()));
        out += char(node.name.size());
        out += node.name;
        out += node.properties;
        for (const Node& child : node.children) {
            write(out, child);
        }
        // Only records with children end their nested list with a 13-byte null record. Leaf
        // records end right after their properties.
        if (!node.children.empty()) {
            out.append(13, '\0');
        }
        const uint32_t end = uint32_t(out.size());
        std::memcpy(&out[start], &end, sizeof(end));
    }
};

// Geometry gets id 100 and Model gets id 200. The Connections tie the model to the root (0) and
// the geometry to the model. Names are built with explicit lengths so their embedded zero byte
// survives.
std::string binaryTerrain(const Grid& grid) {
    using Node = BinaryWriter::Node;
    Node header{"FBXHeaderExtension", "", 0, {}};
    header.child("FBXHeaderVersion").int32(1003);
    header.child("FBXVersion").int32(7400);
    Node objects{"Objects", "", 0, {}};
    Node& geometry =
        objects.child("Geometry").integer(100).text(std::string("Terrain\0\1Geometry", 17)).text("Mesh");
    geometry.child("Vertices").array('d', grid.points);
    geometry.child("PolygonVertexIndex").array('i', grid.corners);
    Node& normals = geometry.child("LayerElementNormal").int32(0);
    normals.child("MappingInformationType").text("ByPolygonVertex");
    normals.child("ReferenceInformationType").text("Direct");
    normals.child("Normals").array('d', grid.normals);
    Node& uvs = geometry.child("LayerElementUV").int32(0);
    uvs.child("MappingInformationType").text("ByPolygonVertex");
    uvs.child("ReferenceInformationType").text("IndexToDirect");
    uvs.child("UV").array('d', grid.uvs);
    uvs.child("UVIndex").array('i', grid.uvIndices);
    Node& layer = geometry.child("Layer").int32(0);
    // Layer 0 lists the normal and UV elements with index 0 as its members.
    for (const char* type : {"LayerElementNormal", "LayerElementUV"}) {
        Node& entry = layer.child("LayerElement");
        entry.child("Type").text(type);
        entry.child("TypedIndex").int32(0);
    }
    objects.child("Model")
        .integer(200)
        .text(std::string("Terrain\0\1Model", 14))
        .text("Mesh")
        .child("Version")
        .int32(232);
    Node connections{"Connections", "", 0, {}};
    connections.child("C").text("OO").integer(200).integer(0);
    connections.child("C").text("OO").integer(100).integer(200);
    return BinaryWriter::file({header, objects, connections});
}

// Comma-separated values; an empty vector gives an empty string. std::to_string writes doubles
// with six decimals, e.g. 0.5 as 0.500000.
template <typename T>
std::string joined(const std::vector<T>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        text += (i == 0 ? "" : ",") + std::to_string(values[i]);
    }
    return text;
}

// The same terrain as ASCII FBX 6.1, the generation the game's assets are written in.
std::string asciiTerrain(const Grid& grid) {
    // In the 6.1 layout the mesh arrays sit directly in the Model, so there is no separate
    // Geometry object and only one connection, to Model::Scene.
    return "; FBX 6.1.0 project file\nFBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n\tFBXVersion: "
           "6100\n}\n"
           "Objects:  {\n\tModel: \"Model::Terrain\", \"Mesh\" {\n\t\tVertices: " +
           joined(grid.points) + "\n\t\tPolygonVertexIndex: " + joined(grid.corners) +
           "\n\t\tLayerElementNormal: 0 {\n\t\t\tMappingInformationType: \"ByPolygonVertex\"\n"
           "\t\t\tReferenceInformationType: \"Direct\"\n\t\t\tNormals: " +
           joined(grid.normals) +
           "\n\t\t}\n\t\tLayerElementUV: 0 {\n\t\t\tMappingInformationType: \"ByPolygonVertex\"\n"
           "\t\t\tReferenceInformationType: \"IndexToDirect\"\n\t\t\tUV: " +
           joined(grid.uvs) + "\n\t\t\tUVIndex: " + joined(grid.uvIndices) +
           "\n\t\t}\n\t}\n}\nConnections:  {\n\tConnect: \"OO\", \"Model::Terrain\", \"Model::Scene\"\n}\n";
}

// Each iteration creates a fresh SDK manager with its importer and scene and destroys the manager
// at the end, so setup and teardown are timed with the import.
void importOurs(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        KFbxSdkManager* manager = KFbxSdkManager::CreateKFbxSdkManager();
        KFbxImporter* importer = KFbxImporter::Create(manager, "");
        KFbxScene* scene = KFbxScene::Create(manager, "");
        if (!importer->Initialize(path.c_str()) || !importer->Import(scene)) {
            state.SkipWithError(importer->GetLastErrorString());
        }
        // Reading the root's child count keeps the imported scene in use.
        benchmark::DoNotOptimize(scene->GetRootNode()->GetChildCount());
        manager->Destroy();
    }
}

// Flags 0 ask Assimp for no post-processing. The importer and its scene go out of scope each
// iteration. A failed read skips the case and leaves the loop.
void importAssimp(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, 0);
        if (scene == nullptr) {
            state.SkipWithError(importer.GetErrorString());
            break;
        }
        benchmark::DoNotOptimize(scene->mNumMeshes);
    }
}

} // namespace

// The generated files are written into the temporary folder before registration. The folder
// outlives the run, so the stored paths stay valid while the benchmarks execute.
int main(int argc, char** argv) {
    const TempFolder folder;
    const Grid grid = makeGrid();
    const std::string terrain7 = folder.file("terrain_7400_binary.fbx");
    const std::string terrain6 = folder.file("terrain_6100_ascii.fbx");
    writeFile(terrain7, binaryTerrain(grid));
    writeFile(terrain6, asciiTerrain(grid));

    // Fixtures that both readers import, each registered as an Ours and an Assimp case over the
    // same path.
    const char* const bothRead[] = {"maya_cube_7400_binary.fbx", "maya_cube_7500_binary.fbx",
                                    "max_transformed_skin_7500_binary.fbx",
                                    "blender_279_sausage_7400_binary.fbx"};
    // Fixtures that only our reader is timed on.
    const char* const oursOnly[] = {"maya_cube_6100_ascii.fbx",
                                    "maya_cube_6100_binary.fbx",
                                    "maya_cube_7500_ascii.fbx",
                                    "max2009_cube_texture_6100_ascii.fbx",
                                    "max2009_cube_texture_6100_binary.fbx",
                                    "max_transformed_skin_6100_ascii.fbx",
                                    "maya_anim_interpolation_6100_ascii.fbx",
                                    "maya_game_sausage_6100_ascii_wiggle.fbx",
                                    "maya_anim_interpolation_6100_binary.fbx",
                                    "maya_anim_interpolation_7700_ascii.fbx",
                                    "maya_game_sausage_7500_ascii_deform.fbx"};
    const char* const gameAssets[] = {"Level01Boden3.fbx", "Level01Version6.fbx", "Oeltank.fbx",
                                      "AniWolfRun4.fbx",   "AniSheepRun2.fbx",    "Sky.fbx"};
    // Fixture cases exist only when the fixture folder is present; the generated terrain cases
    // below are always registered.
    if (haveFbxFixtures()) {
        for (const char* name : bothRead) {
            const std::string path = (fbxFixtureFolder() / name).string();
            benchmark::RegisterBenchmark((std::string("Ours/") + name).c_str(), importOurs, path);
            benchmark::RegisterBenchmark((std::string("Assimp/") + name).c_str(), importAssimp, path);
        }
        for (const char* name : oursOnly) {
            benchmark::RegisterBenchmark((std::string("Ours/") + name).c_str(), importOurs,
                                         (fbxFixtureFolder() / name).string());
        }
    }
    // Game models are timed only if the asset folder exists, in milliseconds since they are large.
    if (std::filesystem::is_directory(kGameAssets)) {
        for (const char* name : gameAssets) {
            benchmark::RegisterBenchmark((std::string("Ours/game/") + name).c_str(), importOurs,
                                         kGameAssets + "/" + name)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("Ours/terrain_40k_triangles_7400_binary", importOurs, terrain7)
        ->Unit(benchmark::kMillisecond);
    // Assimp is timed on the binary terrain only; the ASCII 6.1 terrain goes to our reader alone.
    benchmark::RegisterBenchmark("Assimp/terrain_40k_triangles_7400_binary", importAssimp, terrain7)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Ours/terrain_40k_triangles_6100_ascii", importOurs, terrain6)
        ->Unit(benchmark::kMillisecond);

    // Command-line flags such as filters are parsed after registration, so they apply to every
    // case above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
