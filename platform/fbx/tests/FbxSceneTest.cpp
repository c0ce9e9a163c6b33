// The scene layer on small hand-made files: geometry and layer mappings, node tree and attributes,
// materials and textures, clusters, takes and transforms, and the files it must refuse.
#include "FbxSceneTestSupport.h"
#include "FbxTestFiles.h"
#include "SceneBuilder.h"
#include "Transform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using scenetest::fbx6;
using scenetest::fbx7;
using scenetest::Reader;

// A triangle (0 1 2) and a quad (1 3 4 2) over five control points.
const std::string kGeometry = "\t\tVertices: 0,0,0, 1,0,0, 0,1,0, 2,0,0, 2,1,0\n"
                              "\t\tPolygonVertexIndex: 0,1,-3,1,3,4,-3\n";

// Writes a 6.x Model block of type "Mesh" and inserts the body verbatim, so the body must end with
// its own newline.
std::string meshModel(const std::string& name, const std::string& body) {
    return "\tModel: \"Model::" + name + "\", \"Mesh\" {\n" + body + "\t}\n";
}

// Writes a model of any type. With the default empty body the block has no properties.
std::string model(const std::string& name, const std::string& type, const std::string& body = "") {
    return "\tModel: \"Model::" + name + "\", \"" + type + "\" {\n" + body + "\t}\n";
}

// Writes an object-to-object link with the child first and the parent second. "Model::Scene" as
// the parent puts a model directly under the root.
std::string connect(const std::string& child, const std::string& parent) {
    return "\tConnect: \"OO\", \"" + child + "\", \"" + parent + "\"\n";
}

// A layer element with its modes and arrays; an empty index list leaves the index array out.
std::string element(const std::string& type, const std::string& mapping, const std::string& reference,
                    const std::string& directName, const std::string& direct, const std::string& index = "") {
    // Writes the element numbered 0, with its mapping and reference modes and its values under
    // directName.
    std::string text = "\t\tLayerElement" + type + ": 0 {\n\t\t\tMappingInformationType: \"" + mapping +
                       "\"\n\t\t\tReferenceInformationType: \"" + reference + "\"\n\t\t\t" + directName +
                       ": " + direct + "\n";
    // The index array is named directName + "Index", for example NormalsIndex. Direct cases pass
    // no index, so the array is left out.
    if (!index.empty()) {
        text += "\t\t\t" + directName + "Index: " + index + "\n";
    }
    return text + "\t\t}\n";
}

// Every listed element is referenced at TypedIndex 0, so a layer built here always points at the
// elements numbered 0.
std::string layer(const std::vector<std::string>& types) {
    std::string text = "\t\tLayer: 0 {\n";
    for (const std::string& type : types) {
        text += "\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElement" + type +
                "\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n";
    }
    return text + "\t\t}\n";
}

// kGeometry comes first and the body follows it, so layer elements and layers always describe the
// five-point triangle-and-quad mesh, which has seven corners.
std::string oneMesh(const std::string& body) {
    return fbx6(meshModel("Shape", kGeometry + body), connect("Model::Shape", "Model::Scene"));
}

// Only x, y and z are compared; w is ignored. Tests needing a looser match pass their own
// tolerance.
void expectVector(const KFbxVector4& actual, double x, double y, double z, double tolerance = 1e-12) {
    EXPECT_NEAR(actual[0], x, tolerance);
    EXPECT_NEAR(actual[1], y, tolerance);
    EXPECT_NEAR(actual[2], z, tolerance);
}

TEST(FbxSceneGeometry, PolygonsComeFromTheVertexIndexList) {
    Reader reader;
    ASSERT_TRUE(reader.importText(oneMesh(""))) << reader.importer().GetLastErrorString();
    KFbxMesh* mesh = reader.mesh("Shape");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetControlPointsCount(), 5);
    expectVector(mesh->GetControlPoints()[3], 2, 0, 0);
    // Control points read back with w = 1.
    EXPECT_EQ(mesh->GetControlPoints()[3][3], 1.0);
    ASSERT_EQ(mesh->GetPolygonCount(), 2);
    EXPECT_EQ(mesh->GetPolygonSize(0), 3);
    EXPECT_EQ(mesh->GetPolygonSize(1), 4);
    const int quad[] = {1, 3, 4, 2};
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(mesh->GetPolygonVertex(1, corner), quad[corner]);
    }
    // Out-of-range requests give -1: a fourth corner of the triangle, a third polygon, and polygon
    // -1.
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
    // h = sqrt(0.5) ≈ 0.7071 is the unit length of (0,0,1) + (1,0,0). Points 1 and 2 are corners
    // of both faces, so their normals are that normalized sum.
    const double h = std::sqrt(0.5);
    // Triangle corners face +z, quad corners face +x: points 1 and 2 belong to both.
    const std::vector<KFbxVector4> shared = {{0, 0, 1}, {h, 0, h}, {h, 0, h}, {1, 0, 0}, {1, 0, 0}};
    struct Case {
        const char* name;
        std::string element;
        std::vector<KFbxVector4> expected;
    };
    // In the "by polygon vertex" case the first corner's normal is (0,0,2), but point 0 is
    // expected to read (0,0,1), so normals are normalized. The triangle's corners 0,1,2 get +z and
    // the quad's corners 1,3,4,2 get +x.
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
        SCOPED_TRACE(c.name);
        Reader reader;
        ASSERT_TRUE(reader.importText(oneMesh(c.element + layer({"Normal"}))))
            << reader.importer().GetLastErrorString();
        KFbxMesh* mesh = reader.mesh("Shape");
        ASSERT_NE(mesh, nullptr);
        // Every mapping mode must resolve to one normal per control point, indexed like the
        // control points.
        for (size_t point = 0; point < c.expected.size(); ++point) {
            expectVector(mesh->GetNormals()[point], c.expected[point][0], c.expected[point][1],
                         c.expected[point][2]);
        }
    }
}

// Layer 0 is the layer numbered 0, also where the file writes layer 1 first.
TEST(FbxSceneGeometry, LayerZeroIsTheLayerNumberedZero) {
    // Builds a normal element with AllSame mapping and the given number, holding one normal.
    const auto normalElement = [](int number, const char* normal) {
        return "\t\tLayerElementNormal: " + std::to_string(number) +
               " {\n\t\t\tMappingInformationType: \"AllSame\"\n\t\t\tReferenceInformationType: "
               "\"Direct\"\n\t\t\tNormals: " +
               normal + "\n\t\t}\n";
    };
    // Builds a layer with the given number that points at the normal element of the same number.
    const auto numberedLayer = [](int number) {
        return "\t\tLayer: " + std::to_string(number) +
               " {\n\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementNormal\"\n\t\t\t\tTypedIndex: " +
               std::to_string(number) + "\n\t\t\t}\n\t\t}\n";
    };
    Reader reader;
    // Element 0 is (0,1,0) and element 1 is (0,0,1). Layer 1 is written before layer 0, so reading
    // layers by file position would pick (0,0,1).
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
    // The first case's trailing -1 is expected to read as 0. In the second case, with no UVs at
    // all, every corner reads -1 and the UV count is 0. ByVertice gives each corner its control
    // point's index (0,1,2,1,3,4,2). ByPolygon gives the triangle's corners index 1 and the quad's
    // corners index 0.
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
        EXPECT_EQ(mesh->GetTextureUVCount(KFbxLayerElement::eDIFFUSE_TEXTURES), c.uvCount);
        std::vector<int> actual;
        // Collects UV indices corner by corner, the triangle then the quad, in the same
        // seven-entry order as expected.
        for (int polygon = 0; polygon < mesh->GetPolygonCount(); ++polygon) {
            for (int corner = 0; corner < mesh->GetPolygonSize(polygon); ++corner) {
                actual.push_back(
                    mesh->GetTextureUVIndex(polygon, corner, KFbxLayerElement::eDIFFUSE_TEXTURES));
            }
        }
        EXPECT_EQ(actual, c.expected);
    }
    Reader reader;
    // cases[4] must stay the "all same" case; its single UV is (0.25,0.75).
    ASSERT_TRUE(reader.importText(oneMesh(cases[4].element + layer({"UV"}))));
    EXPECT_EQ(reader.mesh("Shape")->GetTextureUV()[0], KFbxVector2(0.25, 0.75));
}

// Builds Shape with kGeometry (control points 0 to 4) and a Bone. The chain of connections is Skin
// to Shape, Cluster to Skin, and Bone to Cluster, which makes Bone the cluster's link. The cluster
// body goes in verbatim and must end with a newline.
std::string skinned(const std::string& clusterBody) {
    return fbx6(meshModel("Shape", kGeometry) + model("Bone", "LimbNode") +
                    "\tDeformer: \"Deformer::Skin\", \"Skin\" {\n\t}\n"
                    "\tDeformer: \"SubDeformer::Cluster\", \"Cluster\" {\n" +
                    clusterBody + "\t}\n",
                connect("Model::Shape", "Model::Scene") + connect("Model::Bone", "Model::Scene") +
                    connect("Deformer::Skin", "Model::Shape") +
                    connect("SubDeformer::Cluster", "Deformer::Skin") +
                    connect("Model::Bone", "SubDeformer::Cluster"));
}

// A 6.x take moving one model along x; a non-negative key count is written as the channel's KeyCount.
std::string curveTake(const std::string& keys, int keyCount = -1) {
    // A negative keyCount, the default, leaves out the KeyCount line, so the count is taken from
    // the key list alone.
    const std::string count = keyCount < 0 ? "" : "\t\t\t\t\t\tKeyCount: " + std::to_string(keyCount) + "\n";
    return fbx6(model("Thing", "Null"), connect("Model::Thing", "Model::Scene"),
                "\tTake: \"Move\" {\n\t\tModel: \"Model::Thing\" {\n\t\t\tChannel: \"Transform\" {\n"
                "\t\t\t\tChannel: \"T\" {\n\t\t\t\t\tChannel: \"X\" {\n" +
                    count + "\t\t\t\t\t\tKey: " + keys + "\n\t\t\t\t\t}\n\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n");
}

// A 7.x file whose one stack moves a model along x by the curve with the given key arrays.
std::string curve7(const std::string& keyArrays) {
    // Connects the model to the root (id 0), the layer to the stack, and the curve node to the
    // layer. The curve node drives the model's Lcl Translation, and curve 5 drives the node's d|X
    // channel.
    return fbx7("\tAnimationCurve: 5, \"AnimCurve::\", \"\" {\n" + keyArrays +
                    "\t}\n"
                    "\tAnimationCurveNode: 4, \"AnimCurveNode::T\", \"\" {\n\t}\n"
                    "\tAnimationLayer: 3, \"AnimLayer::Base\", \"\" {\n\t}\n"
                    "\tAnimationStack: 2, \"AnimStack::Take\", \"\" {\n\t}\n"
                    "\tModel: 1, \"Model::Thing\", \"Null\" {\n\t}\n",
                "\tC: \"OO\",1,0\n\tC: \"OO\",3,2\n\tC: \"OO\",4,3\n\tC: \"OP\",4,1, \"Lcl Translation\"\n"
                "\tC: \"OP\",5,4, \"d|X\"\n");
}

// The count is the number of commas plus one, and 0 for an empty value string.
std::string array7(const std::string& name, const std::string& values) {
    const size_t count = values.empty() ? 0 : 1 + std::count(values.begin(), values.end(), ',');
    return "\t\t" + name + ": *" + std::to_string(count) + " {\n\t\t\ta: " + values + "\n\t\t}\n";
}

// Two keys with one linear attribute (flag 4) whose reference count is given.
std::string twoKeysSharingOneAttribute(const std::string& referenceCount) {
    // Only the reference count changes between callers. Two keys need a count of 2.
    return curve7(array7("KeyTime", "0,100") + array7("KeyValueFloat", "1,2") + array7("KeyAttrFlags", "4") +
                  array7("KeyAttrDataFloat", "0,0,0,0") + array7("KeyAttrRefCount", referenceCount));
}

// A chain of nested models, `depth` deep below the scene root.
std::string chain(int depth) {
    // N0 always goes under the root, even when depth is 0 and no N0 model is written.
    std::string objects;
    std::string connections = connect("Model::N0", "Model::Scene");
    // N(i) hangs under N(i-1), so the chain is depth levels deep.
    for (int i = 0; i < depth; ++i) {
        objects += model("N" + std::to_string(i), "Null");
        if (i > 0) {
            connections += connect("Model::N" + std::to_string(i), "Model::N" + std::to_string(i - 1));
        }
    }
    return fbx6(objects, connections);
}

TEST(FbxSceneRefusal, InconsistentFilesAreRefusedAndLeaveAnEmptyScene) {
    const std::string identity15 = "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0";
    struct Case {
        const char* name;
        std::string text;
    };
    // A closing corner index n stands for control point -n-1, so -6 names point 5 of three.
    // "0,1,L,5" stops in the middle of a key, and "0,1,U,s,0" runs out before the cubic key is
    // complete. A reference count of 1 or 3 covers one key fewer or one more than the curve's two.
    const Case cases[] = {
        {"corner beyond the control points",
         fbx6(meshModel("Shape", "\t\tVertices: 0,0,0, 1,0,0, 0,1,0\n\t\tPolygonVertexIndex: 0,1,-6\n"),
              connect("Model::Shape", "Model::Scene"))},
        {"last polygon open",
         fbx6(meshModel("Shape", "\t\tVertices: 0,0,0, 1,0,0, 0,1,0\n\t\tPolygonVertexIndex: 0,1,2\n"),
              connect("Model::Shape", "Model::Scene"))},
        {"points not triples",
         fbx6(meshModel("Shape", "\t\tVertices: 0,0,0, 1\n\t\tPolygonVertexIndex: 0,-1\n"),
              connect("Model::Shape", "Model::Scene"))},
        {"normals too short",
         oneMesh(element("Normal", "ByPolygonVertex", "Direct", "Normals", "0,0,1, 0,0,1") +
                 layer({"Normal"}))},
        {"normal index beyond its array",
         oneMesh(element("Normal", "ByPolygon", "IndexToDirect", "Normals", "0,0,1", "0,1") +
                 layer({"Normal"}))},
        {"UV index beyond its array",
         oneMesh(element("UV", "ByPolygonVertex", "IndexToDirect", "UV", "0,0, 1,1", "0,1,2,0,0,0,0") +
                 layer({"UV"}))},
        {"UV index list too short",
         oneMesh(element("UV", "ByPolygonVertex", "IndexToDirect", "UV", "0,0, 1,1", "0,1") + layer({"UV"}))},
        {"unknown reference mode",
         oneMesh(element("Normal", "AllSame", "Sideways", "Normals", "0,0,1") + layer({"Normal"}))},
        {"normals by edge",
         oneMesh(element("Normal", "ByEdge", "Direct", "Normals", "0,0,1") + layer({"Normal"}))},
        {"cluster index outside the control points", skinned("\t\tIndexes: 0,5\n\t\tWeights: 1,1\n")},
        {"cluster index negative", skinned("\t\tIndexes: -1\n\t\tWeights: 1\n")},
        {"cluster with fewer weights than indices", skinned("\t\tIndexes: 0,1\n\t\tWeights: 1\n")},
        {"cluster matrix of 15 numbers",
         skinned("\t\tIndexes: 0\n\t\tWeights: 1\n\t\tTransform: " + identity15 + "\n")},
        {"models parented in a cycle",
         fbx6(model("A", "Null") + model("B", "Null"),
              connect("Model::A", "Model::B") + connect("Model::B", "Model::A"))},
        {"model parented to itself", fbx6(model("A", "Null"), connect("Model::A", "Model::A"))},
        {"model hierarchy too deep", chain(fbxscene::SceneBuilder::kMaxHierarchyDepth + 1)},
        {"key list out of step", curveTake("0,1,L,5")},
        {"key list cut short", curveTake("0,1,U,s,0")},
        {"key times going backwards", curveTake("100,1,L,50,2,L")},
        {"unknown interpolation", curveTake("0,1,Q")},
        {"key count above the keys", curveTake("0,1,L,5,2,L", 3)},
        {"key count below the keys", curveTake("0,1,L,5,2,L", 1)},
        {"7.x curve arrays of different lengths",
         curve7(array7("KeyTime", "0,100") + array7("KeyValueFloat", "1"))},
        {"7.x key attributes serving fewer keys than the curve has", twoKeysSharingOneAttribute("1")},
        {"7.x key attributes serving more keys than the curve has", twoKeysSharingOneAttribute("3")},
        {"7.x key attribute with a negative reference count", twoKeysSharingOneAttribute("-1")},
        {"7.x connection by name",
         fbx7("\tModel: 1, \"Model::Thing\", \"Null\" {\n\t}\n", "\tC: \"OO\", \"Thing\",0\n")},
    };
    // Every refusal must leave an empty root and only the one take the scene always lists, as well
    // as an error message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader reader;
        EXPECT_FALSE(reader.importText(c.text));
        EXPECT_STRNE(reader.importer().GetLastErrorString(), "");
        EXPECT_EQ(reader.root()->GetChildCount(), 0);
        KArrayTemplate<KString*> takes;
        reader.scene().FillTakeNameArray(takes);
        EXPECT_EQ(takes.GetCount(), 1);
    }
}

TEST(FbxSceneRefusal, CurvesWhoseCountsCoverTheirKeysImport) {
    // Counts that match the two keys import without error.
    for (const std::string& text : {curveTake("0,1,L,5,2,L", 2), twoKeysSharingOneAttribute("2")}) {
        Reader reader;
        EXPECT_TRUE(reader.importText(text)) << reader.importer().GetLastErrorString();
    }
}

TEST(FbxSceneRefusal, HierarchyAtTheDepthLimitImports) {
    Reader reader;
    // A chain exactly at the limit must import, and its recursive child count must equal the
    // depth.
    ASSERT_TRUE(reader.importText(chain(fbxscene::SceneBuilder::kMaxHierarchyDepth)));
    EXPECT_EQ(reader.root()->GetChildCount(true), fbxscene::SceneBuilder::kMaxHierarchyDepth);
}

// Covers a missing file, text that is not FBX, Import without an Initialize, a null Initialize,
// and Create with a null manager.
TEST(FbxSceneRefusal, InitializeRefusesMissingAndForeignFiles) {
    Reader reader;
    EXPECT_FALSE(reader.importFile("/nonexistent/model.fbx"));
    EXPECT_FALSE(reader.importText("just some text\n"));
    EXPECT_FALSE(reader.importer().Import(&reader.scene()));
    EXPECT_FALSE(reader.importer().Initialize(nullptr));
    EXPECT_EQ(KFbxImporter::Create(nullptr, ""), nullptr);
    EXPECT_EQ(KFbxScene::Create(nullptr, ""), nullptr);
}

// The importer lets the file's bytes go once they are imported, so a second import needs the file again.
TEST(FbxSceneRefusal, EachImportUsesUpItsInitialize) {
    Reader reader;
    ASSERT_TRUE(reader.importText(oneMesh("")));
    // After one import has consumed the file, the same importer refuses a second Import and
    // reports why.
    EXPECT_FALSE(reader.importer().Import(&reader.scene()));
    EXPECT_STRNE(reader.importer().GetLastErrorString(), "");
    EXPECT_TRUE(reader.importText(oneMesh(""))) << reader.importer().GetLastErrorString();
    EXPECT_NE(reader.mesh("Shape"), nullptr);
}

TEST(FbxSceneNodes, TreeFollowsTheConnectionsAndAttributesTheirTypes) {
    Reader reader;
    // Loose is never connected, so it must not reach the scene.
    const std::string objects = meshModel("M", kGeometry) + model("N", "Null") + model("L", "LimbNode") +
                                model("C", "Camera") + model("Li", "Light") + model("Mk", "Marker") +
                                model("U", "Mystery") + model("Loose", "Null");
    const std::string connections =
        connect("Model::M", "Model::Scene") + connect("Model::N", "Model::Scene") +
        connect("Model::L", "Model::N") + connect("Model::C", "Model::Scene") +
        connect("Model::Li", "Model::Scene") + connect("Model::Mk", "Model::Scene") +
        connect("Model::U", "Model::Scene");
    ASSERT_TRUE(reader.importText(fbx6(objects, connections))) << reader.importer().GetLastErrorString();
    KFbxNode* root = reader.root();
    const char* names[] = {"M", "N", "C", "Li", "Mk", "U"};
    // Each raw type number is compared with GetAttributeType, matched to the model in names at the
    // same position. The unknown type "Mystery" still gets an attribute.
    const int types[] = {4, 1, 7, 9, 2, 0};
    // The non-recursive count is 6 because L sits under N.
    ASSERT_EQ(root->GetChildCount(false), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(root->GetChild(i)->GetName(), names[i]);
        ASSERT_NE(root->GetChild(i)->GetNodeAttribute(), nullptr);
        EXPECT_EQ(root->GetChild(i)->GetNodeAttribute()->GetAttributeType(), types[i]);
        // Each attribute points back to the node that holds it.
        EXPECT_EQ(root->GetChild(i)->GetNodeAttribute()->GetNode(), root->GetChild(i));
    }
    // The recursive count adds L to the root's six direct children, giving 7.
    EXPECT_EQ(root->GetChildCount(true), 7);
    EXPECT_EQ(root->GetChild(6), nullptr);
    KFbxNode* limb = root->GetChild(1)->GetChild(0);
    EXPECT_STREQ(limb->GetName(), "L");
    EXPECT_EQ(limb->GetNodeAttribute()->GetAttributeType(), KFbxNodeAttribute::eSKELETON);
    EXPECT_EQ(limb->GetParent(), root->GetChild(1));
    EXPECT_EQ(limb->GetMesh(), nullptr);
    EXPECT_EQ(reader.node("Loose"), nullptr);
    // The mesh found through the node must point back to that same node.
    EXPECT_EQ(root->GetChild(0)->GetMesh()->GetNode(), root->GetChild(0));
}

TEST(FbxSceneNodes, Version7AttributesComeFromConnectedObjects) {
    Reader reader;
    const std::string objects =
        "\tGeometry: 10, \"Geometry::\", \"Mesh\" {\n\t\tVertices: *9 {\n\t\t\ta: 0,0,0,1,0,0,0,1,0\n\t\t}\n"
        "\t\tPolygonVertexIndex: *3 {\n\t\t\ta: 0,1,-3\n\t\t}\n\t}\n"
        "\tNodeAttribute: 20, \"NodeAttribute::\", \"LimbNode\" {\n\t}\n"
        "\tModel: 1, \"Model::Shape\", \"Mesh\" {\n\t}\n"
        "\tModel: 2, \"Model::Bone\", \"LimbNode\" {\n\t}\n"
        "\tModel: 3, \"Model::Empty\", \"Null\" {\n\t}\n";
    // Model 1 and model 3 go under the root (id 0), and model 2 goes under model 1. Geometry 10
    // becomes model 1's mesh, and attribute 20 becomes model 2's.
    const std::string connections = "\tC: \"OO\",1,0\n\tC: \"OO\",2,1\n\tC: \"OO\",3,0\n\tC: \"OO\",10,1\n"
                                    "\tC: \"OO\",20,2\n";
    ASSERT_TRUE(reader.importText(fbx7(objects, connections))) << reader.importer().GetLastErrorString();
    // Bone sits under Shape, so the root has only Shape and Empty.
    ASSERT_EQ(reader.root()->GetChildCount(), 2);
    KFbxMesh* mesh = reader.mesh("Shape");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetPolygonCount(), 1);
    EXPECT_EQ(reader.node("Bone")->GetNodeAttribute()->GetAttributeType(), KFbxNodeAttribute::eSKELETON);
    // In 7.x a model's attribute comes only from a connected object, so Empty has none. The 6.x
    // Null model N in the previous test did get one.
    EXPECT_EQ(reader.node("Empty")->GetNodeAttribute(), nullptr);
}

// The file's RotationOrder turns the node's Lcl Rotation in that order; values that name no order, however
// large, give the default XYZ.
TEST(FbxSceneNodes, LocalRotationFollowsTheFilesRotationOrder) {
    struct Case {
        const char* value;
        fbxscene::RotationOrder order;
    };
    // 0, 4 and 5 map to XYZ, ZXY and ZYX. 9 names no order, and ±1e300 are far outside the range;
    // all three give XYZ.
    const Case cases[] = {{"0", fbxscene::RotationOrder::XYZ},     {"4", fbxscene::RotationOrder::ZXY},
                          {"5", fbxscene::RotationOrder::ZYX},     {"9", fbxscene::RotationOrder::XYZ},
                          {"1e300", fbxscene::RotationOrder::XYZ}, {"-1e300", fbxscene::RotationOrder::XYZ}};
    const KFbxVector4 degrees(30, 60, 90);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Reader reader;
        ASSERT_TRUE(reader.importText(fbx6(
            model("Turned", "Null",
                  "\t\tProperties60:  {\n\t\t\tProperty: \"Lcl Rotation\", \"Lcl Rotation\", \"A\",30,60,90\n"
                  "\t\t\tProperty: \"RotationOrder\", \"enum\", \"\"," +
                      std::string(c.value) + "\n\t\t}\n"),
            connect("Model::Turned", "Model::Scene"))))
            << reader.importer().GetLastErrorString();
        const KFbxVector4 point(1, 2, 3);
        // The expected position comes from eulerRotation with the case's order applied to (1,2,3).
        // The imported global transform must match it to within 1e-12.
        const KFbxVector4 expected = fbxscene::eulerRotation(degrees, c.order).MultT(point);
        const KFbxVector4 actual = reader.node("Turned")->GetGlobalFromCurrentTake(KTime(0)).MultT(point);
        expectVector(actual, expected[0], expected[1], expected[2], 1e-12);
    }
}

// Sets only the translation of a default-constructed matrix.
KFbxXMatrix translationMatrix(double x, double y, double z) {
    KFbxXMatrix matrix;
    matrix.SetT(KFbxVector4(x, y, z));
    return matrix;
}

// Sets only the rotation, using the same angle units the file's Lcl Rotation uses, such as 90 for
// a quarter turn.
KFbxXMatrix rotationMatrix(double x, double y, double z) {
    KFbxXMatrix matrix;
    matrix.SetR(KFbxVector4(x, y, z));
    return matrix;
}

KFbxXMatrix scalingMatrix(double x, double y, double z) {
    KFbxXMatrix matrix;
    matrix.SetS(KFbxVector4(x, y, z));
    return matrix;
}

// Compares two transforms by where they send three points, so two matrices match if they move
// points alike. The origin checks the translation, and the other two points check the linear part.
void expectSameTransform(const KFbxXMatrix& actual, const KFbxXMatrix& expected) {
    for (const KFbxVector4& point : {KFbxVector4(0, 0, 0), KFbxVector4(1, 2, 3), KFbxVector4(-2, 0.5, 1)}) {
        const KFbxVector4 want = expected.MultT(point);
        expectVector(actual.MultT(point), want[0], want[1], want[2], 1e-9);
    }
}

// Wraps property lines in a 6.x Properties60 block.
std::string properties60(const std::string& lines) {
    return "\t\tProperties60:  {\n" + lines + "\t\t}\n";
}

// Writes one property line of the given name and type, with the "A" flag and the values as
// written.
std::string property60(const std::string& name, const std::string& type, const std::string& values) {
    return "\t\t\tProperty: \"" + name + "\", \"" + type + "\", \"A\"," + values + "\n";
}

// A child under a parent scaled by 2: its translation is scaled either way, but with InheritType 2 its
// own extent is not, so a point one unit above it stays one unit above it.
TEST(FbxSceneNodes, InheritTypeTwoKeepsTheParentsScaleOutOfTheChild) {
    struct Case {
        const char* inheritType;
        double expectedY;
    };
    // For every inherit type, the parent's scale of 2 doubles the child's translation to x = 2.
    // Types 0 and 1 also scale the child's own extent, so (0,1,0) lands at y = 2. Type 2 leaves it
    // at y = 1.
    for (const Case& c : {Case{"0", 2.0}, Case{"1", 2.0}, Case{"2", 1.0}}) {
        SCOPED_TRACE(c.inheritType);
        Reader reader;
        ASSERT_TRUE(reader.importText(
            fbx6(model("Parent", "Null",
                       "\t\tProperties60:  {\n\t\t\tProperty: \"Lcl Scaling\", \"Lcl Scaling\", "
                       "\"A\",2,2,2\n\t\t}\n") +
                     model("Child", "Null",
                           "\t\tProperties60:  {\n\t\t\tProperty: \"Lcl Translation\", \"Lcl Translation\", "
                           "\"A\",1,0,0\n"
                           "\t\t\tProperty: \"InheritType\", \"enum\", \"\"," +
                               std::string(c.inheritType) + "\n\t\t}\n"),
                 connect("Model::Parent", "Model::Scene") + connect("Model::Child", "Model::Parent"))))
            << reader.importer().GetLastErrorString();
        const KFbxVector4 actual =
            reader.node("Child")->GetGlobalFromCurrentTake(KTime(0)).MultT(KFbxVector4(0, 1, 0));
        expectVector(actual, 2.0, c.expectedY, 0.0);
    }
}

// A parent turned and scaled unevenly, and a child that is moved, turned and stretched under it: the
// inherit types differ in where the parent's scale acts.
TEST(FbxSceneNodes, GlobalTransformFollowsTheInheritType) {
    const KFbxXMatrix parentTranslation = translationMatrix(1, 2, 3);
    const KFbxXMatrix parentRotation = rotationMatrix(0, 0, 90);
    const KFbxXMatrix parentScaling = scalingMatrix(2, 3, 4);
    // The parent's own matrix is T*R*S with T = (1,2,3), a 90-degree turn about z, and S =
    // (2,3,4).
    const KFbxXMatrix parent = parentTranslation * parentRotation * parentScaling;
    const KFbxVector4 offset(1, 1, 0);
    const KFbxXMatrix translation = translationMatrix(offset[0], offset[1], offset[2]);
    const KFbxXMatrix rotation = rotationMatrix(30, 0, 0);
    const KFbxXMatrix scaling = scalingMatrix(1, 2, 1);
    struct Case {
        const char* inheritType;
        KFbxXMatrix expected;
    };
    // An empty InheritType is expected to behave like 1, the plain product of the parent's and
    // child's matrices. For type 0, the translation is the parent's image of the offset (1,1,0).
    const Case cases[] = {
        {"", parent * translation * rotation * scaling},
        {"1", parent * translation * rotation * scaling},
        // RrSs: the parent's rotation, the child's, then the parent's scale and the child's.
        {"0", translationMatrix(parent.MultT(offset)[0], parent.MultT(offset)[1], parent.MultT(offset)[2]) *
                  parentRotation * rotation * parentScaling * scaling},
        // Rrs: the parent's own scale is undone under the child's translation.
        {"2", parent * translation * scalingMatrix(0.5, 1.0 / 3.0, 0.25) * rotation * scaling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("InheritType ") + c.inheritType);
        // An empty case writes no InheritType property at all, which tests the default.
        const std::string inherit =
            *c.inheritType != '\0' ? property60("InheritType", "enum", c.inheritType) : "";
        Reader reader;
        ASSERT_TRUE(reader.importText(
            fbx6(model("Parent", "Null",
                       properties60(property60("Lcl Translation", "Lcl Translation", "1,2,3") +
                                    property60("Lcl Rotation", "Lcl Rotation", "0,0,90") +
                                    property60("Lcl Scaling", "Lcl Scaling", "2,3,4"))) +
                     model("Child", "Null",
                           properties60(property60("Lcl Translation", "Lcl Translation", "1,1,0") +
                                        property60("Lcl Rotation", "Lcl Rotation", "30,0,0") +
                                        property60("Lcl Scaling", "Lcl Scaling", "1,2,1") + inherit)),
                 connect("Model::Parent", "Model::Scene") + connect("Model::Child", "Model::Parent"))))
            << reader.importer().GetLastErrorString();
        expectSameTransform(reader.node("Child")->GetGlobalFromCurrentTake(KTime(0)), c.expected);
    }
}

// With its rotation inactive a node turns by its Euler angles in XYZ order, whatever its rotation order,
// pre- and post-rotation say.
TEST(FbxSceneNodes, InactiveRotationIsAPlainXyzEulerRotation) {
    const KFbxVector4 degrees(30, 60, 90);
    // RotationOrder 5 is ZYX, as the rotation order test maps it. Active rotation is PreRotation
    // (10,0,0), then the ZYX turn, then the inverse of PostRotation (0,20,0).
    const KFbxXMatrix active =
        fbxscene::eulerRotation(KFbxVector4(10, 0, 0), fbxscene::RotationOrder::XYZ) *
        fbxscene::eulerRotation(degrees, fbxscene::RotationOrder::ZYX) *
        fbxscene::eulerRotation(KFbxVector4(0, 20, 0), fbxscene::RotationOrder::XYZ).Inverse();
    const KFbxXMatrix inactive = fbxscene::eulerRotation(degrees, fbxscene::RotationOrder::XYZ);
    struct Case {
        const char* properties;
        KFbxXMatrix expected;
    };
    // Without the property, and with RotationActive 1, rotation is active. RotationActive 0 makes
    // it inactive. RotationSpaceForLimitOnly 1 also gives the plain XYZ turn, even with
    // RotationActive 1.
    const Case cases[] = {
        {"", active},
        {"\t\t\tProperty: \"RotationActive\", \"bool\", \"\",1\n", active},
        {"\t\t\tProperty: \"RotationActive\", \"bool\", \"\",0\n", inactive},
        {"\t\t\tProperty: \"RotationActive\", \"bool\", \"\",1\n"
         "\t\t\tProperty: \"RotationSpaceForLimitOnly\", \"bool\", \"\",1\n",
         inactive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        Reader reader;
        ASSERT_TRUE(reader.importText(
            fbx6(model("Turned", "Null",
                       properties60(property60("Lcl Rotation", "Lcl Rotation", "30,60,90") +
                                    property60("RotationOrder", "enum", "5") +
                                    property60("PreRotation", "Vector3D", "10,0,0") +
                                    property60("PostRotation", "Vector3D", "0,20,0") + c.properties)),
                 connect("Model::Turned", "Model::Scene"))))
            << reader.importer().GetLastErrorString();
        expectSameTransform(reader.node("Turned")->GetGlobalFromCurrentTake(KTime(0)), c.expected);
    }
}

// Writes a 6.x material with its ShadingModel string and a Properties60 block holding the given
// lines.
std::string material(const std::string& name, const std::string& shading, const std::string& properties) {
    return "\tMaterial: \"Material::" + name + "\", \"\" {\n\t\tShadingModel: \"" + shading +
           "\"\n\t\tProperties60:  {\n" + properties + "\t\t}\n\t}\n";
}

// Writes every value with type ColorRGB, including the scalar shininess entries.
std::string property(const std::string& name, const std::string& values) {
    return "\t\t\tProperty: \"" + name + "\", \"ColorRGB\", \"\"," + values + "\n";
}

TEST(FbxSceneMaterials, PhongAndLambertWithTheirColoursAndShininess) {
    Reader reader;
    // The mesh's material element maps all polygons to index 0. Shiny sets Shininess 7 and
    // ShininessExponent 3, Exponent sets only the exponent and spells its model "Phong", and Matte
    // is lambert.
    const std::string objects =
        meshModel("Shape", kGeometry + element("Material", "AllSame", "IndexToDirect", "Materials", "0") +
                               layer({"Material"})) +
        material("Shiny", "phong",
                 property("AmbientColor", "0.1,0.2,0.3") + property("DiffuseColor", "0.4,0.5,0.6") +
                     property("SpecularColor", "0.7,0.8,0.9") + property("Shininess", "7") +
                     property("ShininessExponent", "3")) +
        material("Exponent", "Phong", property("ShininessExponent", "3")) +
        material("Matte", "lambert", property("DiffuseColor", "1,0,0"));
    // The connection order Shiny, Exponent, Matte gives direct array positions 0, 1 and 2.
    const std::string connections =
        connect("Model::Shape", "Model::Scene") + connect("Material::Shiny", "Model::Shape") +
        connect("Material::Exponent", "Model::Shape") + connect("Material::Matte", "Model::Shape");
    ASSERT_TRUE(reader.importText(fbx6(objects, connections))) << reader.importer().GetLastErrorString();
    const KFbxLayerElementMaterial* materials = reader.mesh("Shape")->GetLayer(0)->GetMaterials();
    ASSERT_NE(materials, nullptr);
    ASSERT_EQ(materials->GetDirectArray().GetCount(), 3);

    KFbxSurfaceMaterial* shiny = materials->GetDirectArray().GetAt(0);
    ASSERT_TRUE(shiny->GetClassId().Is(KFbxSurfacePhong::ClassId));
    // A Phong material also counts as a Lambert in the class-id check.
    EXPECT_TRUE(shiny->GetClassId().Is(KFbxSurfaceLambert::ClassId));
    KFbxSurfacePhong* phong = static_cast<KFbxSurfacePhong*>(shiny);
    EXPECT_EQ(phong->GetAmbientColor().Get()[2], 0.3);
    EXPECT_EQ(phong->GetDiffuseColor().Get()[0], 0.4);
    EXPECT_EQ(phong->GetSpecularColor().Get()[1], 0.8);
    // When both are given, Shininess 7 is used over ShininessExponent 3.
    EXPECT_EQ(phong->GetShininess().Get(), 7.0);

    KFbxSurfaceMaterial* exponent = materials->GetDirectArray().GetAt(1);
    ASSERT_TRUE(exponent->GetClassId().Is(KFbxSurfacePhong::ClassId));
    // With only ShininessExponent 3 given, Shininess reads 3. The capitalised "Phong" also gives
    // the Phong class.
    EXPECT_EQ(static_cast<KFbxSurfacePhong*>(exponent)->GetShininess().Get(), 3.0);

    KFbxSurfaceMaterial* matte = materials->GetDirectArray().GetAt(2);
    // A lambert material must not count as Phong.
    EXPECT_FALSE(matte->GetClassId().Is(KFbxSurfacePhong::ClassId));
    EXPECT_TRUE(matte->GetClassId().Is(KFbxSurfaceLambert::ClassId));
    EXPECT_EQ(static_cast<KFbxSurfaceLambert*>(matte)->GetDiffuseColor().Get()[0], 1.0);
    EXPECT_STREQ(matte->GetName(), "Matte");
}

TEST(FbxSceneMaterials, Version7ValuesFallBackToTheTypeTemplate) {
    Reader reader;
    // The Phong template supplies DiffuseColor 0.8 and Shininess 20 for any material that leaves
    // them out.
    const std::string definitions =
        "\tObjectType: \"Material\" {\n\t\tPropertyTemplate: \"FbxSurfacePhong\" {\n\t\t\tProperties70:  {\n"
        "\t\t\t\tP: \"DiffuseColor\", \"Color\", \"\", \"A\",0.8,0.8,0.8\n"
        "\t\t\t\tP: \"Shininess\", \"double\", \"Number\", \"\",20\n\t\t\t}\n\t\t}\n\t}\n";
    const std::string objects =
        "\tMaterial: 5, \"Material::Skin\", \"\" {\n\t\tShadingModel: \"phong\"\n"
        "\t\tProperties70:  {\n\t\t\tP: \"AmbientColor\", \"Color\", \"\", \"A\",0.5,0.25,0\n"
        "\t\t\tP: \"ShininessExponent\", \"double\", \"Number\", \"\",12\n\t\t}\n\t}\n"
        "\tGeometry: 10, \"Geometry::\", \"Mesh\" {\n\t\tLayerElementMaterial: 0 {\n"
        "\t\t\tMappingInformationType: \"AllSame\"\n"
        "\t\t\tReferenceInformationType: \"IndexToDirect\"\n\t\t}\n\t}\n"
        "\tModel: 1, \"Model::Shape\", \"Mesh\" {\n\t}\n";
    // Model 1 goes under the root, with geometry 10 and material 5 both connected to it.
    const std::string connections = "\tC: \"OO\",1,0\n\tC: \"OO\",10,1\n\tC: \"OO\",5,1\n";
    ASSERT_TRUE(reader.importText(fbx7(objects, connections, definitions)))
        << reader.importer().GetLastErrorString();
    const KFbxLayerElementMaterial* materials = reader.mesh("Shape")->GetLayer(0)->GetMaterials();
    ASSERT_NE(materials, nullptr);
    auto* phong = static_cast<KFbxSurfacePhong*>(materials->GetDirectArray().GetAt(0));
    ASSERT_TRUE(phong->GetClassId().Is(KFbxSurfacePhong::ClassId));
    // AmbientColor comes from the material itself, while DiffuseColor, which the material does not
    // set, comes from the template.
    EXPECT_EQ(phong->GetAmbientColor().Get()[1], 0.25);
    EXPECT_EQ(phong->GetDiffuseColor().Get()[0], 0.8);
    // The material's own exponent wins over the template's Shininess.
    EXPECT_EQ(phong->GetShininess().Get(), 12.0);
}

std::string texture(const std::string& name, const std::string& file) {
    return "\tTexture: \"Texture::" + name + "\", \"\" {\n\t\tFileName: \"" + file + "\"\n\t}\n";
}

TEST(FbxSceneTextures, ElementListsTheFileElementsTexturesOrElseTheMaterials) {
    // The texture element maps every polygon to texture 0.
    const std::string textureElement =
        "\t\tLayerElementTexture: 0 {\n\t\t\tMappingInformationType: \"AllSame\"\n"
        "\t\t\tReferenceInformationType: \"IndexToDirect\"\n\t\t\tTextureId: 0\n\t\t}\n";
    // Paint is linked to Shape, and Painted is linked to Paint's DiffuseColor property. No texture
    // is connected to the mesh itself.
    const std::string materialLinks =
        connect("Model::Shape", "Model::Scene") + connect("Material::Paint", "Model::Shape") +
        "\tConnect: \"OP\", \"Texture::Painted\", \"Material::Paint\", \"DiffuseColor\"\n";
    const std::string objects =
        material("Paint", "phong", "") + texture("Painted", "paint.png") + texture("Direct", "direct.tga");

    Reader withElement;
    ASSERT_TRUE(withElement.importText(
        fbx6(meshModel("Shape", kGeometry + textureElement + layer({"Texture"})) + objects,
             materialLinks + connect("Texture::Direct", "Model::Shape"))))
        << withElement.importer().GetLastErrorString();
    const KFbxLayerElementTexture* own = withElement.mesh("Shape")->GetLayer(0)->GetTextures();
    ASSERT_NE(own, nullptr);
    // With the mesh's own texture element present, the layer lists only Direct, the texture
    // connected to the mesh, not Painted, which is reached through the material.
    ASSERT_EQ(own->GetDirectArray().GetCount(), 1);
    EXPECT_STREQ(own->GetDirectArray().GetAt(0)->GetName(), "Direct");
    EXPECT_STREQ(own->GetDirectArray().GetAt(0)->GetFileName(), "direct.tga");
    // Asked for by channel, as the game asks: the file's element is the diffuse channel's.
    EXPECT_EQ(withElement.mesh("Shape")->GetLayer(0)->GetTextures(KFbxLayerElement::eDIFFUSE_TEXTURES), own);
    // The file's element answers for the diffuse channel only; the normal channel has none.
    EXPECT_EQ(withElement.mesh("Shape")->GetLayer(0)->GetTextures(KFbxLayerElement::eNORMAL), nullptr);

    Reader fromMaterial;
    ASSERT_TRUE(fromMaterial.importText(fbx6(meshModel("Shape", kGeometry) + objects, materialLinks)));
    KFbxMesh* mesh = fromMaterial.mesh("Shape");
    // Without a texture element, a layer is still created to hold the material's texture. By
    // contrast, kGeometry alone gives a layer count of 0.
    ASSERT_EQ(mesh->GetLayerCount(), 1);
    const KFbxLayerElementTexture* viaMaterial = mesh->GetLayer(0)->GetTextures();
    ASSERT_NE(viaMaterial, nullptr);
    ASSERT_EQ(viaMaterial->GetDirectArray().GetCount(), 1);
    KFbxTexture* painted = viaMaterial->GetDirectArray().GetAt(0);
    EXPECT_STREQ(painted->GetFileName(), "paint.png");
    // Setting the file name on the texture is read back at once.
    painted->SetFileName("Tarvelin.tga");
    EXPECT_STREQ(painted->GetFileName(), "Tarvelin.tga");

    Reader without;
    ASSERT_TRUE(without.importText(
        oneMesh(element("Normal", "AllSame", "Direct", "Normals", "0,1,0") + layer({"Normal"}))));
    // A layer that holds only normals has no textures.
    EXPECT_EQ(without.mesh("Shape")->GetLayer(0)->GetTextures(), nullptr);
}

TEST(FbxSceneSkins, ClustersGiveTheirLinkModeLinksWeightsAndMatrices) {
    struct Case {
        const char* mode;
        KFbxCluster::ELinkMode expected;
    };
    // A cluster with no Mode line falls back to eNORMALIZE; each other spelling maps to its own
    // mode.
    const Case cases[] = {{"", KFbxCluster::eNORMALIZE},
                          {"\t\tMode: \"Normalize\"\n", KFbxCluster::eNORMALIZE},
                          {"\t\tMode: \"Additive\"\n", KFbxCluster::eADDITIVE},
                          {"\t\tMode: \"Total1\"\n", KFbxCluster::eTOTAL1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Reader reader;
        // The weights 0.25 and 1 go to control points 4 and 0, in that order.
        ASSERT_TRUE(
            reader.importText(skinned("\t\tIndexes: 4,0\n\t\tWeights: 0.25,1\n" + std::string(c.mode))))
            << reader.importer().GetLastErrorString();
        KFbxMesh* mesh = reader.mesh("Shape");
        ASSERT_EQ(mesh->GetDeformerCount(KFbxDeformer::eSKIN), 1);
        EXPECT_EQ(mesh->GetDeformerCount(KFbxDeformer::eUNIDENTIFIED), 0);
        // There is only one skin, so skin index 1 is null.
        EXPECT_EQ(mesh->GetDeformer(1, KFbxDeformer::eSKIN), nullptr);
        auto* skin = static_cast<KFbxSkin*>(mesh->GetDeformer(0, KFbxDeformer::eSKIN));
        ASSERT_EQ(skin->GetClusterCount(), 1);
        KFbxCluster* cluster = skin->GetCluster(0);
        EXPECT_EQ(cluster->GetLinkMode(), c.expected);
        EXPECT_EQ(cluster->GetLink(), reader.node("Bone"));
        // The associate model stays null until the "OP" SrcModelReference link is added below.
        EXPECT_EQ(cluster->GetAssociateModel(), nullptr);
        ASSERT_EQ(cluster->GetControlPointIndicesCount(), 2);
        EXPECT_EQ(cluster->GetControlPointIndices()[0], 4);
        EXPECT_EQ(cluster->GetControlPointWeights()[0], 0.25);
    }

    // The mesh's bind matrix is stored relative to the link's and given as a global transform; the
    // associate model is connected to a property of the cluster.
    const std::string matrices = "\t\tIndexes: 0\n\t\tWeights: 1\n"
                                 "\t\tTransform: 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,-2,1\n"
                                 "\t\tTransformLink: 0,1,0,0, -1,0,0,0, 0,0,1,0, 5,0,0,1\n";
    std::string text = skinned(matrices);
    // Inserts after the 16 characters of "Connections:  {\n", so the line lands first in that
    // section. This depends on fbx6 writing exactly that header.
    text.replace(text.find("Connections:  {\n") + 16, 0,
                 "\tConnect: \"OP\", \"Model::Shape\", \"SubDeformer::Cluster\", \"SrcModelReference\"\n");
    Reader reader;
    ASSERT_TRUE(reader.importText(text)) << reader.importer().GetLastErrorString();
    KFbxCluster* cluster =
        static_cast<KFbxSkin*>(reader.mesh("Shape")->GetDeformer(0, KFbxDeformer::eSKIN))->GetCluster(0);
    EXPECT_EQ(cluster->GetAssociateModel(), reader.node("Shape"));
    KFbxXMatrix link, reference;
    cluster->GetTransformLinkMatrix(link);
    cluster->GetTransformMatrix(reference);
    expectVector(link.GetT(), 5, 0, 0);
    // The link turns x onto y and moves by (5,0,0), so (1,0,0) goes to (5,1,0).
    expectVector(link.MultT(KFbxVector4(1, 0, 0)), 5, 1, 0);
    expectVector(reference.GetT(), 5, 0, -2);
    // The reference is link times stored, (5,0,0) + (0,0,-2) = (5,0,-2), because a turn about z
    // keeps z. Undoing the link gives back the stored (0,0,-2).
    expectVector((link.Inverse() * reference).GetT(), 0, 0, -2);
}

// Child's x is keyed linearly from 0 to 4 over 46186158000 ticks under Parent, which sits at
// (0,10,0) turned 90 degrees about z. Still has only a local span, and a second, empty Move block
// comes last.
std::string takesFile(const std::string& childBody) {
    const std::string channel =
        "\t\t\t\tChannel: \"T\" {\n\t\t\t\t\tChannel: \"X\" {\n\t\t\t\t\t\tDefault: 1\n"
        "\t\t\t\t\t\tKey: 0,0,L,46186158000,4,L\n\t\t\t\t\t}\n\t\t\t\t}\n";
    return fbx6(
        model("Parent", "Null",
              "\t\tProperties60:  {\n\t\t\tProperty: \"Lcl Translation\", \"Lcl Translation\", \"A\",0,10,0\n"
              "\t\t\tProperty: \"Lcl Rotation\", \"Lcl Rotation\", \"A\",0,0,90\n\t\t}\n") +
            model("Child", "Null", childBody),
        connect("Model::Parent", "Model::Scene") + connect("Model::Child", "Model::Parent"),
        "\tTake: \"Move\" {\n\t\tLocalTime: 10,46186158000\n\t\tReferenceTime: 0,92372316000\n"
        "\t\tModel: \"Model::Child\" {\n\t\t\tChannel: \"Transform\" {\n" +
            channel +
            "\t\t\t}\n\t\t}\n\t}\n\tTake: \"Still\" {\n\t\tLocalTime: 0,5\n\t}\n\tTake: \"Move\" {\n\t}\n");
}

TEST(FbxSceneTakes, DefaultComesFirstThenTheFileTakesInOrder) {
    Reader reader;
    ASSERT_TRUE(reader.importText(takesFile(""))) << reader.importer().GetLastErrorString();
    KArrayTemplate<KString*> names;
    KString stale("stale");
    names.Add(&stale);
    // The pre-filled "stale" entry is gone and the repeated Move appears once, so the result has
    // three names.
    reader.scene().FillTakeNameArray(names);
    ASSERT_EQ(names.GetCount(), 3);
    EXPECT_STREQ(names[0]->Buffer(), "Default");
    EXPECT_STREQ(names[1]->Buffer(), "Move");
    EXPECT_STREQ(*names[2], "Still");

    KFbxTakeInfo* move = reader.scene().GetTakeInfo(*names[1]);
    ASSERT_NE(move, nullptr);
    // These are the first Move block's spans; the later empty Move block does not replace them.
    EXPECT_EQ(move->mLocalTimeSpan.GetStart().Get(), 10);
    EXPECT_EQ(move->mLocalTimeSpan.GetStop().Get(), 46186158000LL);
    EXPECT_EQ(move->mReferenceTimeSpan.GetStop().Get(), 92372316000LL);
    // Still has no ReferenceTime, so its reference stop is 0.
    EXPECT_EQ(reader.scene().GetTakeInfo("Still")->mReferenceTimeSpan.GetStop().Get(), 0);
    EXPECT_NE(reader.scene().GetTakeInfo("Default"), nullptr);
    EXPECT_EQ(reader.scene().GetTakeInfo("Walk"), nullptr);
    EXPECT_FALSE(reader.scene().SetCurrentTake("Walk"));
    EXPECT_TRUE(reader.scene().SetCurrentTake("Still"));
}

TEST(FbxSceneTakes, GlobalTransformsFollowTheCurrentTakesCurves) {
    Reader reader;
    ASSERT_TRUE(reader.importText(takesFile(
        "\t\tProperties60:  {\n\t\t\tProperty: \"Lcl Translation\", \"Lcl Translation\", \"A\",1,0,3\n"
        "\t\t\tProperty: \"GeometricTranslation\", \"Vector3D\", \"\",5,6,7\n\t\t}\n")))
        << reader.importer().GetLastErrorString();
    KFbxNode* child = reader.node("Child");
    // Half of the span between Move's two keys, where x is 2.
    const KTime half(23093079000LL);
    // Default: the static pose; the parent turns the child's offset (1,0,3) by 90 degrees about z.
    expectVector(child->GetGlobalFromCurrentTake(half).GetT(), 0, 11, 3, 1e-9);
    // The node holds the geometric offset, but the expected global above does not include it.
    expectVector(child->GetGeometricTranslation(KFbxNode::eSOURCE_SET), 5, 6, 7);

    ASSERT_TRUE(reader.scene().SetCurrentTake("Move"));
    // Local (2,0,3) turned about z gives (0,2,3), and adding (0,10,0) gives (0,12,3).
    expectVector(child->GetGlobalFromCurrentTake(half).GetT(), 0, 12, 3, 1e-9);
    // Before the first key x holds 0, giving (0,10,3).
    expectVector(child->GetGlobalFromCurrentTake(KTime(-5)).GetT(), 0, 10, 3, 1e-9);
    // Past the last key x holds 4, giving (0,14,3).
    expectVector(child->GetGlobalFromCurrentTake(KTime(1) * KTime(100000000000LL)).GetT(), 0, 14, 3, 1e-9);
    expectVector(child->GetLocalFromCurrentTake(half).GetT(), 2, 0, 3, 1e-9);

    ASSERT_TRUE(reader.scene().SetCurrentTake("Still"));
    // Still animates nothing, so the static offset gives 11 again.
    expectVector(child->GetGlobalFromCurrentTake(half).GetT(), 0, 11, 3, 1e-9);
}

// Stack times are tick counts: exact beyond the 53 bits of a double; a double too large saturates.
TEST(FbxSceneTakes, Version7StackTimesAreExactTicks) {
    // 2^53 + 1 must stay exact, the largest int64 must pass unchanged, and 1e300 must clamp to
    // that largest value.
    const std::string stack = "\tAnimationStack: 2, \"AnimStack::Long\", \"\" {\n\t\tProperties70:  {\n"
                              "\t\t\tP: \"LocalStart\", \"KTime\", \"Time\", \"\",9007199254740993\n"
                              "\t\t\tP: \"LocalStop\", \"KTime\", \"Time\", \"\",9223372036854775807\n"
                              "\t\t\tP: \"ReferenceStop\", \"KTime\", \"Time\", \"\",1e300\n\t\t}\n\t}\n";
    Reader reader;
    ASSERT_TRUE(reader.importText(fbx7(stack, ""))) << reader.importer().GetLastErrorString();
    const KFbxTakeInfo* take = reader.scene().GetTakeInfo("Long");
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(take->mLocalTimeSpan.GetStart().Get(), 9007199254740993LL);
    EXPECT_EQ(take->mLocalTimeSpan.GetStop().Get(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(take->mReferenceTimeSpan.GetStop().Get(), std::numeric_limits<int64_t>::max());
}

// A 7.x file whose model "Thing" has its x translation animated, in the stack "Swing", by a curve with
// the given body; further objects follow the stack.
std::string swingingThing(const std::string& curveBody, const std::string& swingBody,
                          const std::string& moreObjects = "") {
    // The caller's objects go between the Swing stack and the model, so a second stack keeps a
    // later id without being connected to anything.
    const std::string objects = "\tAnimationCurve: 5, \"AnimCurve::\", \"\" {\n" + curveBody +
                                "\t}\n"
                                "\tAnimationCurveNode: 4, \"AnimCurveNode::T\", \"\" {\n\t}\n"
                                "\tAnimationLayer: 3, \"AnimLayer::Base\", \"\" {\n\t}\n"
                                "\tAnimationStack: 2, \"AnimStack::Swing\", \"\" {\n" +
                                swingBody + "\t}\n" + moreObjects +
                                "\tModel: 1, \"Model::Thing\", \"Null\" {\n\t}\n";
    // Connects Thing to the root and the layer into Swing. The curve node drives Lcl Translation,
    // and curve 5 drives its X channel.
    const std::string connections = "\tC: \"OO\",1,0\n\tC: \"OO\",3,2\n\tC: \"OO\",4,3\n"
                                    "\tC: \"OP\",4,1, \"Lcl Translation\"\n\tC: \"OP\",5,4, \"d|X\"\n";
    return fbx7(objects, connections);
}

TEST(FbxSceneTakes, Version7CurvesFollowTheirKeyFlagsAndStacks) {
    const int64_t s = KTime::kTicksPerSecond;
    // Attributes: constant, constant-next, linear for two keys, then cubic weighted 0.9999 on both sides.
    const long long weighted = (9999LL << 16) | 9999LL;
    // KeyAttrRefCount 1,1,2,2 covers the six keys. Slot 14 is the weights slot of the fourth
    // attribute.
    const std::string curve =
        "\t\tKeyTime: *6 {\n\t\t\ta: 0," + std::to_string(s) + "," + std::to_string(2 * s) + "," +
        std::to_string(3 * s) + "," + std::to_string(4 * s) + "," + std::to_string(5 * s) +
        "\n\t\t}\n\t\tKeyValueFloat: *6 {\n\t\t\ta: 0,10,20,30,40,50\n\t\t}\n"
        "\t\tKeyAttrFlags: *4 {\n\t\t\ta: 2,258,4,50331656\n\t\t}\n"
        "\t\tKeyAttrDataFloat: *16 {\n\t\t\ta: 0,0,0,0,0,0,0,0,0,0,0,0,0,0," +
        std::to_string(weighted) + ",0\n\t\t}\n\t\tKeyAttrRefCount: *4 {\n\t\t\ta: 1,1,2,2\n\t\t}\n";
    const std::string swing = "\t\tProperties70:  {\n\t\t\tP: \"LocalStop\", \"KTime\", \"Time\", \"\"," +
                              std::to_string(5 * s) + "\n\t\t}\n";
    Reader reader;
    ASSERT_TRUE(reader.importText(
        swingingThing(curve, swing, "\tAnimationStack: 6, \"AnimStack::Idle\", \"\" {\n\t}\n")))
        << reader.importer().GetLastErrorString();
    KArrayTemplate<KString*> names;
    reader.scene().FillTakeNameArray(names);
    ASSERT_EQ(names.GetCount(), 3);
    EXPECT_STREQ(*names[1], "Swing");
    EXPECT_STREQ(*names[2], "Idle");
    EXPECT_EQ(reader.scene().GetTakeInfo("Swing")->mLocalTimeSpan.GetStop().Get(), 5 * s);

    ASSERT_TRUE(reader.scene().SetCurrentTake("Swing"));
    KFbxNode* thing = reader.node("Thing");
    const auto x = [thing](double seconds) {
        KTime time;
        time.SetSecondDouble(seconds);
        return thing->GetLocalFromCurrentTake(time).GetT()[0];
    };
    // Keys 0 and 1 hold their segments at 0 and 20: the first holds its own value, and the
    // constant-next key holds the next key's value.
    EXPECT_EQ(x(0.5), 0);
    EXPECT_EQ(x(1.5), 20);
    EXPECT_NEAR(x(2.5), 25, 1e-6);
    EXPECT_NEAR(x(3.5), 35, 1e-6);
    // Flat tangents with weights near 1 ease in far more than the default third.
    EXPECT_LT(x(4.25), 40 + 10 * (3 * 0.0625 - 2 * 0.015625) - 0.5);
    // With weights this close to 1 the time of the Bezier stands still at mid-segment, so the parameter
    // found there is only good to the cube root of double precision.
    EXPECT_NEAR(x(4.5), 45, 1e-3);
    ASSERT_TRUE(reader.scene().SetCurrentTake("Idle"));
    // Idle has no curve, so Thing stays at 0.
    EXPECT_EQ(x(1.5), 0);
}

// Keys every second: constant, linear, cubic with flat slopes, linear; the cubic segment's middle is 35.
constexpr const char* kVersion6Keys = "0,0,C,s,46186158000,10,L,92372316000,20,L,138558474000,30,U,s,0,0,n,"
                                      "184744632000,40,L";

// Traces kVersion6Keys: 0 at 0.5 s, 15 halfway from 10 to 20, 35 at the cubic's middle, and 40
// held after the last key.
void expectVersion6Keys(KFbxNode& node) {
    const auto x = [&node](double seconds) {
        KTime time;
        time.SetSecondDouble(seconds);
        return node.GetLocalFromCurrentTake(time).GetT()[0];
    };
    EXPECT_EQ(x(0.5), 0);
    EXPECT_NEAR(x(1.5), 15, 1e-9);
    EXPECT_NEAR(x(3.5), 35, 1e-9);
    EXPECT_EQ(x(9), 40);
}

// Binary 6.1 files store a key list's letters as one-byte 'C' properties between its numbers.
TEST(FbxSceneTakes, Version6KeyLettersReadAlikeFromAsciiAndBinary) {
    Reader ascii;
    // This is the same file curveTake would build, written out in full.
    ASSERT_TRUE(ascii.importText(
        fbx6(model("Thing", "Null"), connect("Model::Thing", "Model::Scene"),
             "\tTake: \"Move\" {\n\t\tModel: \"Model::Thing\" {\n\t\t\tChannel: \"Transform\" {\n"
             "\t\t\t\tChannel: \"T\" {\n\t\t\t\t\tChannel: \"X\" {\n\t\t\t\t\t\tKey: " +
                 std::string(kVersion6Keys) + "\n\t\t\t\t\t}\n\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n")))
        << ascii.importer().GetLastErrorString();
    ASSERT_TRUE(ascii.scene().SetCurrentTake("Move"));
    expectVersion6Keys(*ascii.node("Thing"));

    std::vector<std::string> keys;
    const std::string list = kVersion6Keys;
    // The last token runs to the end of the string, and a trailing comma would hand an empty token
    // to std::stod, which throws.
    for (size_t start = 0; start <= list.size();) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string token = list.substr(start, comma - start);
        // Letters become one-byte 'C' values, and numbers become 'D' doubles.
        if (std::isalpha(static_cast<unsigned char>(token[0]))) {
            keys.push_back(testfbx::scalar<uint8_t>('C', static_cast<uint8_t>(token[0])));
        } else {
            keys.push_back(testfbx::scalar<double>('D', std::stod(token)));
        }
        start = comma + 1;
    }
    using testfbx::BinaryNode;
    const auto channel = [](const std::string& name, std::vector<BinaryNode> children) {
        return BinaryNode{"Channel", {testfbx::text('S', name)}, std::move(children)};
    };
    // The version 6100 binary tree mirrors the ASCII file node for node.
    const std::vector<uint8_t> bytes = testfbx::binaryFbx(
        6100,
        {BinaryNode{
             "Objects",
             {},
             {BinaryNode{"Model", {testfbx::text('S', "Model::Thing"), testfbx::text('S', "Null")}, {}}}},
         BinaryNode{"Connections",
                    {},
                    {BinaryNode{"Connect",
                                {testfbx::text('S', "OO"), testfbx::text('S', "Model::Thing"),
                                 testfbx::text('S', "Model::Scene")},
                                {}}}},
         BinaryNode{
             "Takes",
             {},
             {BinaryNode{
                 "Take",
                 {testfbx::text('S', "Move")},
                 {BinaryNode{"Model",
                             {testfbx::text('S', "Model::Thing")},
                             {channel("Transform",
                                      {channel("T", {channel("X", {BinaryNode{"Key", keys, {}}})})})}}}}}}});
    Reader binary;
    ASSERT_TRUE(binary.importText(std::string(bytes.begin(), bytes.end())))
        << binary.importer().GetLastErrorString();
    ASSERT_TRUE(binary.scene().SetCurrentTake("Move"));
    expectVersion6Keys(*binary.node("Thing"));
}

// ASCII 7.x key attributes hold the bits of each float slot written as an integer; a file that writes
// them as decimal numbers means the numbers.
TEST(FbxSceneTakes, Version7AsciiKeyAttributesAreFloatBitPatterns) {
    const float rightSlope = -44.27f;
    const float nextLeftSlope = -6.0f;
    // Reinterprets the float's bits as an int32 and prints that integer.
    const auto bits = [](float value) {
        int32_t pattern = 0;
        std::memcpy(&pattern, &value, sizeof(pattern));
        return std::to_string(pattern);
    };
    const std::string spellings[] = {bits(rightSlope) + "," + bits(nextLeftSlope) + ",0,0", "-44.27,-6,0,0"};
    for (const std::string& data : spellings) {
        SCOPED_TRACE(data);
        const std::string curve =
            "\t\tKeyTime: *2 {\n\t\t\ta: 0,46186158000\n\t\t}\n"
            "\t\tKeyValueFloat: *2 {\n\t\t\ta: 0,10\n\t\t}\n\t\tKeyAttrFlags: *1 {\n\t\t\ta: 8\n\t\t}\n"
            "\t\tKeyAttrDataFloat: *4 {\n\t\t\ta: " +
            data + "\n\t\t}\n\t\tKeyAttrRefCount: *1 {\n\t\t\ta: 2\n\t\t}\n";
        Reader reader;
        ASSERT_TRUE(reader.importText(swingingThing(curve, ""))) << reader.importer().GetLastErrorString();
        ASSERT_TRUE(reader.scene().SetCurrentTake("Swing"));
        KTime half;
        // Expected (-44.27 + 40 + 6) / 8 = 0.21625 for both spellings.
        half.SetSecondDouble(0.5);
        // With the default weights of a third the Bezier's time runs evenly, so halfway its value is
        // (0 + 3 (0 + r/3) + 3 (10 - l/3) + 10) / 8.
        EXPECT_NEAR(reader.node("Thing")->GetLocalFromCurrentTake(half).GetT()[0],
                    (rightSlope + 40.0 - nextLeftSlope) / 8.0, 1e-6);
    }
}

} // namespace
