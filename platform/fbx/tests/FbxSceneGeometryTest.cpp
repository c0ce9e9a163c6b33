// The mesh on small hand-made files: polygons from the vertex index list, and the layer elements
// (normals and UVs) in every mapping and reference mode.
#include "FbxSceneTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using scenetest::element;
using scenetest::expectVector;
using scenetest::layer;
using scenetest::oneMesh;
using scenetest::Reader;

TEST(FbxSceneGeometry, PolygonsComeFromTheVertexIndexList) {
    Reader reader;
    // oneMesh("") yields five control points, one triangle and one quad, with no layer elements.
    ASSERT_TRUE(reader.importText(oneMesh(""))) << reader.importer().GetLastErrorString();
    KFbxMesh* mesh = reader.mesh("Shape");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetControlPointsCount(), 5);
    expectVector(mesh->GetControlPoints()[3], 2, 0, 0);
    // Control points carry w = 1.
    EXPECT_EQ(mesh->GetControlPoints()[3][3], 1.0);
    ASSERT_EQ(mesh->GetPolygonCount(), 2);
    EXPECT_EQ(mesh->GetPolygonSize(0), 3);
    EXPECT_EQ(mesh->GetPolygonSize(1), 4);
    const int quad[] = {1, 3, 4, 2};
    for (int corner = 0; corner < 4; ++corner) {
        // The quad's corners come out in file order: 1, 3, 4, 2.
        EXPECT_EQ(mesh->GetPolygonVertex(1, corner), quad[corner]);
    }
    // A corner past the polygon's size, a polygon past the count, and a negative polygon each
    // return -1.
    EXPECT_EQ(mesh->GetPolygonVertex(0, 3), -1);
    EXPECT_EQ(mesh->GetPolygonVertex(2, 0), -1);
    EXPECT_EQ(mesh->GetPolygonSize(-1), -1);
    // Without normals or UVs: zero normals, one per control point, and no UV indices.
    expectVector(mesh->GetNormals()[4], 0, 0, 0);
    EXPECT_EQ(mesh->GetTextureUVCount(), 0);
    EXPECT_EQ(mesh->GetTextureUV(), nullptr);
    EXPECT_EQ(mesh->GetTextureUVIndex(0, 0), -1);
    EXPECT_EQ(mesh->GetLayerCount(), 0);
}

TEST(FbxSceneGeometry, NormalsGiveOnePerControlPointForEveryMapping) {
    // A point shared by the +z triangle and the +x quad gets the normalized average, (h,0,h) with
    // h = sqrt(0.5).
    const double h = std::sqrt(0.5);
    // Triangle corners face +z, quad corners face +x: points 1 and 2 belong to both.
    const std::vector<KFbxVector4> shared = {{0, 0, 1}, {h, 0, h}, {h, 0, h}, {1, 0, 0}, {1, 0, 0}};
    struct Case {
        const char* name;
        std::string element;
        std::vector<KFbxVector4> expected;
    };
    // In the direct by-polygon-vertex case, corner 0 has length 2 yet point 0 comes out (0,0,1),
    // so normals are normalized. The index list gives the triangle's corners normal 0 and the
    // quad's corners normal 1. By polygon, each polygon has a single normal.
    const Case cases[] = {
        {"by control point",
         element("Normal", "ByVertice", "Direct", "Normals", "0,0,1, 0,1,0, 1,0,0, 0,0,-1, 0,-1,0"),
         {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}}},
        {"by polygon vertex",
         element("Normal", "ByPolygonVertex", "Direct", "Normals",
                 "0,0,2, 0,0,1, 0,0,1, 1,0,0, 1,0,0, 1,0,0, 1,0,0"),
         shared},
        {"by polygon vertex, indexed",
         element("Normal", "ByPolygonVertex", "IndexToDirect", "Normals", "0,0,1, 1,0,0", "0,0,0,1,1,1,1"),
         shared},
        {"by polygon", element("Normal", "ByPolygon", "Direct", "Normals", "0,0,1, 1,0,0"), shared},
        {"all same",
         element("Normal", "AllSame", "Direct", "Normals", "0,1,0"),
         {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}},
    };
    for (const Case& c : cases) {
        // Labels any failure inside this iteration with the case name.
        SCOPED_TRACE(c.name);
        Reader reader;
        ASSERT_TRUE(reader.importText(oneMesh(c.element + layer({"Normal"}))))
            << reader.importer().GetLastErrorString();
        KFbxMesh* mesh = reader.mesh("Shape");
        ASSERT_NE(mesh, nullptr);
        // Every control point is checked, including the shared points 1 and 2.
        for (size_t point = 0; point < c.expected.size(); ++point) {
            expectVector(mesh->GetNormals()[point], c.expected[point][0], c.expected[point][1],
                         c.expected[point][2]);
        }
    }
}

// Layer 0 is the layer numbered 0, also where the file writes layer 1 first.
TEST(FbxSceneGeometry, LayerZeroIsTheLayerNumberedZero) {
    // Builds an AllSame, Direct normal element with the given element number and one normal.
    const auto normalElement = [](int number, const char* normal) {
        return "\t\tLayerElementNormal: " + std::to_string(number) +
               " {\n\t\t\tMappingInformationType: \"AllSame\"\n\t\t\tReferenceInformationType: "
               "\"Direct\"\n\t\t\tNormals: " +
               normal + "\n\t\t}\n";
    };
    // Builds a Layer block with the given number, whose normal entry has the same TypedIndex.
    const auto numberedLayer = [](int number) {
        return "\t\tLayer: " + std::to_string(number) +
               " {\n\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementNormal\"\n\t\t\t\tTypedIndex: " +
               std::to_string(number) + "\n\t\t\t}\n\t\t}\n";
    };
    Reader reader;
    // Layer 1 is written before layer 0. Only element 0 holds (0,1,0), so every normal being
    // (0,1,0) shows GetNormals reads the layer numbered 0.
    ASSERT_TRUE(reader.importText(
        oneMesh(normalElement(0, "0,1,0") + normalElement(1, "0,0,1") + numberedLayer(1) + numberedLayer(0))))
        << reader.importer().GetLastErrorString();
    KFbxMesh* mesh = reader.mesh("Shape");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetLayerCount(), 2);
    for (int point = 0; point < mesh->GetControlPointsCount(); ++point) {
        expectVector(mesh->GetNormals()[point], 0, 1, 0);
    }
}

TEST(FbxSceneGeometry, UVIndicesResolveThroughMappingAndReference) {
    struct Case {
        const char* name;
        std::string element;
        int uvCount;
        std::vector<int> expected; // per corner, polygon after polygon
    };
    // With UVs present the trailing -1 index comes back as 0, while the element without UVs
    // returns -1 for every corner. By control point, corners take their point's UV (triangle
    // 0,1,2, quad 1,3,4,2). By polygon, the triangle's corners get UV 1 and the quad's get UV 0.
    const Case cases[] = {
        {"by polygon vertex, indexed",
         element("UV", "ByPolygonVertex", "IndexToDirect", "UV", "0,0, 1,0, 1,1", "2,1,0,0,1,2,-1"),
         3,
         {2, 1, 0, 0, 1, 2, 0}},
        {"a UV element without UVs",
         element("UV", "ByPolygonVertex", "IndexToDirect", "UV", "", "-1,-1,-1,-1,-1,-1,-1"),
         0,
         {-1, -1, -1, -1, -1, -1, -1}},
        {"by control point",
         element("UV", "ByVertice", "Direct", "UV", "0,0, 1,0, 1,1, 0,1, 0.5,0.5"),
         5,
         {0, 1, 2, 1, 3, 4, 2}},
        {"by polygon, indexed",
         element("UV", "ByPolygon", "IndexToDirect", "UV", "0,0, 1,1", "1,0"),
         2,
         {1, 1, 1, 0, 0, 0, 0}},
        {"all same", element("UV", "AllSame", "Direct", "UV", "0.25,0.75"), 1, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader reader;
        ASSERT_TRUE(reader.importText(oneMesh(c.element + layer({"UV"}))))
            << reader.importer().GetLastErrorString();
        KFbxMesh* mesh = reader.mesh("Shape");
        ASSERT_NE(mesh, nullptr);
        // The diffuse channel's count is the number of UVs in the element, zero when it lists
        // none.
        EXPECT_EQ(mesh->GetTextureUVCount(KFbxLayerElement::eDIFFUSE_TEXTURES), c.uvCount);
        std::vector<int> actual;
        // Collects one index per corner, polygon after polygon, matching the layout of expected.
        for (int polygon = 0; polygon < mesh->GetPolygonCount(); ++polygon) {
            for (int corner = 0; corner < mesh->GetPolygonSize(polygon); ++corner) {
                actual.push_back(
                    mesh->GetTextureUVIndex(polygon, corner, KFbxLayerElement::eDIFFUSE_TEXTURES));
            }
        }
        EXPECT_EQ(actual, c.expected);
    }
    Reader reader;
    // cases[4] is the AllSame case. GetTextureUV exposes its one UV directly.
    ASSERT_TRUE(reader.importText(oneMesh(cases[4].element + layer({"UV"}))));
    EXPECT_EQ(reader.mesh("Shape")->GetTextureUV()[0], KFbxVector2(0.25, 0.75));
}

} // namespace
