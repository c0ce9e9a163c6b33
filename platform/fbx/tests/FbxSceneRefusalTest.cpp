// The files the scene layer must refuse, each leaving an empty scene, and the files just inside the limits.
#include "FbxSceneTestSupport.h"
#include "SceneBuilder.h"

#include <algorithm>
#include <string>

namespace {

using scenetest::connect;
using scenetest::curveTake;
using scenetest::element;
using scenetest::fbx6;
using scenetest::fbx7;
using scenetest::layer;
using scenetest::meshModel;
using scenetest::model;
using scenetest::oneMesh;
using scenetest::Reader;
using scenetest::skinned;
using scenetest::swingingThing;

// Builds a 7.x ASCII array node whose "*N" header is one more than the number of commas, so
// "0,100" gives *2 and "4" gives *1; an empty value string gives *0 rather than *1, so an empty
// array still has a matching count.
std::string array7(const std::string& name, const std::string& values) {
    const size_t count = values.empty() ? 0 : 1 + std::count(values.begin(), values.end(), ',');
    return "\t\t" + name + ": *" + std::to_string(count) + " {\n\t\t\ta: " + values + "\n\t\t}\n";
}

// Two keys with one linear attribute (flag 4) whose reference count is given.
std::string twoKeysSharingOneAttribute(const std::string& referenceCount) {
    // KeyAttrDataFloat holds the four data slots of the single attribute, and KeyAttrRefCount says
    // how many consecutive keys that attribute serves. With two keys, only "2" matches KeyTime;
    // "1", "3" and "-1" leave the attribute serving a different number of keys than the curve has.
    return swingingThing(array7("KeyTime", "0,100") + array7("KeyValueFloat", "1,2") +
                             array7("KeyAttrFlags", "4") + array7("KeyAttrDataFloat", "0,0,0,0") +
                             array7("KeyAttrRefCount", referenceCount),
                         "");
}

// A chain of nested models, `depth` deep below the scene root.
std::string chain(int depth) {
    // N0 is connected to the scene root whatever the depth, even for depth 0, where no N0 model is
    // written.
    std::string objects;
    std::string connections = connect("Model::N0", "Model::Scene");
    // Each N(i) is parented to N(i-1), so chain(3) gives Scene > N0 > N1 > N2, three levels below
    // the root.
    for (int i = 0; i < depth; ++i) {
        objects += model("N" + std::to_string(i), "Null");
        if (i > 0) {
            connections += connect("Model::N" + std::to_string(i), "Model::N" + std::to_string(i - 1));
        }
    }
    return fbx6(objects, connections);
}

// Every case breaks exactly one consistency rule in a file that is otherwise well formed.
TEST(FbxSceneRefusal, InconsistentFilesAreRefusedAndLeaveAnEmptyScene) {
    const std::string identity15 = "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0";
    struct Case {
        const char* name;
        std::string text;
    };
    // A closing corner index n stands for control point -n-1, so -6 names point 5 when only points
    // 0 to 2 exist. The "15 numbers" case leaves a 4x4 matrix one short. The two KeyCount cases
    // claim 3 and 1 keys for the two keys in "0,1,L,5,2,L".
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
         swingingThing(array7("KeyTime", "0,100") + array7("KeyValueFloat", "1"), "")},
        {"7.x key attributes serving fewer keys than the curve has", twoKeysSharingOneAttribute("1")},
        {"7.x key attributes serving more keys than the curve has", twoKeysSharingOneAttribute("3")},
        {"7.x key attribute with a negative reference count", twoKeysSharingOneAttribute("-1")},
        {"7.x connection by name",
         fbx7("\tModel: 1, \"Model::Thing\", \"Null\" {\n\t}\n", "\tC: \"OO\", \"Thing\",0\n")},
    };
    // SCOPED_TRACE tags any failure inside the loop with the case's name, because all cases share
    // these four checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader reader;
        EXPECT_FALSE(reader.importText(c.text));
        EXPECT_STRNE(reader.importer().GetLastErrorString(), "");
        // A refused file must leave nothing half built: the root has no children, not even the
        // models that were valid.
        EXPECT_EQ(reader.root()->GetChildCount(), 0);
        KArrayTemplate<KString*> takes;
        reader.scene().FillTakeNameArray(takes);
        // The only take left is the one the scene always lists first, so none of the file's takes
        // survive a refusal.
        EXPECT_EQ(takes.GetCount(), 1);
    }
}

TEST(FbxSceneRefusal, CurvesWhoseCountsCoverTheirKeysImport) {
    // These are the accepted counterparts of the count cases above: KeyCount 2 for two keys, and
    // an attribute reference count of 2 that covers both keys.
    for (const std::string& text : {curveTake("0,1,L,5,2,L", 2), twoKeysSharingOneAttribute("2")}) {
        Reader reader;
        EXPECT_TRUE(reader.importText(text)) << reader.importer().GetLastErrorString();
    }
}

TEST(FbxSceneRefusal, HierarchyAtTheDepthLimitImports) {
    Reader reader;
    // kMaxHierarchyDepth is inclusive. A chain exactly that deep imports, and one level more is
    // refused in the case list above.
    ASSERT_TRUE(reader.importText(chain(fbxscene::SceneBuilder::kMaxHierarchyDepth)));
    // The recursive child count equals the depth because each level of the chain holds exactly one
    // node.
    EXPECT_EQ(reader.root()->GetChildCount(true), fbxscene::SceneBuilder::kMaxHierarchyDepth);
}

TEST(FbxSceneRefusal, InitializeRefusesMissingAndForeignFiles) {
    Reader reader;
    // Five separate ways in must each fail cleanly: a missing path, text that is not FBX, Import
    // with no successful Initialize, Initialize with a null argument, and Create with a null
    // manager.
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
    // The first Import has already consumed the initialized bytes, so a second Import on the same
    // importer fails and sets an error message.
    EXPECT_FALSE(reader.importer().Import(&reader.scene()));
    EXPECT_STRNE(reader.importer().GetLastErrorString(), "");
    // A fresh importText starts over from the text, and the mesh is back afterwards.
    EXPECT_TRUE(reader.importText(oneMesh(""))) << reader.importer().GetLastErrorString();
    EXPECT_NE(reader.mesh("Shape"), nullptr);
}

} // namespace
