// The hand-made files that several scene suites build, and the vector check they share.
#include "FbxSceneTestSupport.h"

namespace scenetest {

std::string meshModel(const std::string& name, const std::string& body) {
    // The body is inserted as given, so callers supply its lines already indented two tabs and
    // ending in newlines; the closing brace sits at one tab.
    return "\tModel: \"Model::" + name + "\", \"Mesh\" {\n" + body + "\t}\n";
}

std::string model(const std::string& name, const std::string& type, const std::string& body) {
    // Like meshModel but with any model type, so model("Bone", "LimbNode") writes a bone named
    // "Model::Bone".
    return "\tModel: \"Model::" + name + "\", \"" + type + "\" {\n" + body + "\t}\n";
}

std::string connect(const std::string& child, const std::string& parent) {
    // Connections take the child first and the parent second, both with their full prefixes, such
    // as "Model::Shape".
    return "\tConnect: \"OO\", \"" + child + "\", \"" + parent + "\"\n";
}

std::string element(const std::string& type, const std::string& mapping, const std::string& reference,
                    const std::string& directName, const std::string& direct, const std::string& index) {
    std::string text = "\t\tLayerElement" + type + ": 0 {\n\t\t\tMappingInformationType: \"" + mapping +
                       "\"\n\t\t\tReferenceInformationType: \"" + reference + "\"\n\t\t\t" + directName +
                       ": " + direct + "\n";
    // The index array is named after the direct array, so directName "Normals" gives
    // "NormalsIndex"; it is left out only when index is empty.
    if (!index.empty()) {
        text += "\t\t\t" + directName + "Index: " + index + "\n";
    }
    return text + "\t\t}\n";
}

std::string layer(const std::vector<std::string>& types) {
    std::string text = "\t\tLayer: 0 {\n";
    for (const std::string& type : types) {
        // Every listed type gets TypedIndex 0, which matches the single element number 0 that
        // element() writes.
        text += "\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElement" + type +
                "\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n";
    }
    return text + "\t\t}\n";
}

std::string oneMesh(const std::string& body) {
    // The body follows kGeometry inside the same mesh, and the mesh hangs under "Model::Scene".
    return fbx6(meshModel("Shape", kGeometry + body), connect("Model::Shape", "Model::Scene"));
}

void expectVector(const KFbxVector4& actual, double x, double y, double z, double tolerance) {
    // Only x, y and z are compared; the fourth component is not checked.
    EXPECT_NEAR(actual[0], x, tolerance);
    EXPECT_NEAR(actual[1], y, tolerance);
    EXPECT_NEAR(actual[2], z, tolerance);
}

std::string skinned(const std::string& clusterBody) {
    // The bone sits under the scene and also under the cluster, giving the chain mesh, skin,
    // cluster, bone.
    return fbx6(meshModel("Shape", kGeometry) + model("Bone", "LimbNode") +
                    "\tDeformer: \"Deformer::Skin\", \"Skin\" {\n\t}\n"
                    "\tDeformer: \"SubDeformer::Cluster\", \"Cluster\" {\n" +
                    clusterBody + "\t}\n",
                connect("Model::Shape", "Model::Scene") + connect("Model::Bone", "Model::Scene") +
                    connect("Deformer::Skin", "Model::Shape") +
                    connect("SubDeformer::Cluster", "Deformer::Skin") +
                    connect("Model::Bone", "SubDeformer::Cluster"));
}

std::string curveTake(const std::string& keys, int keyCount) {
    // A negative keyCount, which is the default -1, writes no KeyCount line at all.
    const std::string count = keyCount < 0 ? "" : "\t\t\t\t\t\tKeyCount: " + std::to_string(keyCount) + "\n";
    return fbx6(model("Thing", "Null"), connect("Model::Thing", "Model::Scene"),
                "\tTake: \"Move\" {\n\t\tModel: \"Model::Thing\" {\n\t\t\tChannel: \"Transform\" {\n"
                "\t\t\t\tChannel: \"T\" {\n\t\t\t\t\tChannel: \"X\" {\n" +
                    count + "\t\t\t\t\t\tKey: " + keys + "\n\t\t\t\t\t}\n\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n");
}

std::string swingingThing(const std::string& curveBody, const std::string& swingBody,
                          const std::string& moreObjects) {
    // Object ids 1 to 5 are fixed, and any extra objects go between the stack and the model.
    const std::string objects = "\tAnimationCurve: 5, \"AnimCurve::\", \"\" {\n" + curveBody +
                                "\t}\n"
                                "\tAnimationCurveNode: 4, \"AnimCurveNode::T\", \"\" {\n\t}\n"
                                "\tAnimationLayer: 3, \"AnimLayer::Base\", \"\" {\n\t}\n"
                                "\tAnimationStack: 2, \"AnimStack::Swing\", \"\" {\n" +
                                swingBody + "\t}\n" + moreObjects +
                                "\tModel: 1, \"Model::Thing\", \"Null\" {\n\t}\n";
    // Each line names the child id and then the parent id: the curve node 4 drives model 1's "Lcl
    // Translation", and curve 5 drives node 4's "d|X".
    const std::string connections = "\tC: \"OO\",1,0\n\tC: \"OO\",3,2\n\tC: \"OO\",4,3\n"
                                    "\tC: \"OP\",4,1, \"Lcl Translation\"\n\tC: \"OP\",5,4, \"d|X\"\n";
    return fbx7(objects, connections);
}

} // namespace scenetest
