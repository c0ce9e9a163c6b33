// The node tree on small hand-made files: the connections, the attributes and their types, and the
// local and global transforms with their rotation orders and inherit types.
#include "FbxSceneTestSupport.h"
#include "Transform.h"

#include <string>

namespace {

using scenetest::connect;
using scenetest::expectVector;
using scenetest::fbx6;
using scenetest::fbx7;
using scenetest::kGeometry;
using scenetest::meshModel;
using scenetest::model;
using scenetest::Reader;

TEST(FbxSceneNodes, TreeFollowsTheConnectionsAndAttributesTheirTypes) {
    Reader reader;
    // Loose is never connected, so it must not appear in the tree.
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
    // Attribute types expected for the root's children, in the same order as names. The unknown
    // "Mystery" type still yields an attribute, of type 0.
    const int types[] = {4, 1, 7, 9, 2, 0};
    // Passing false counts direct children only: L sits under N and Loose is unattached, leaving
    // 6.
    ASSERT_EQ(root->GetChildCount(false), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(root->GetChild(i)->GetName(), names[i]);
        ASSERT_NE(root->GetChild(i)->GetNodeAttribute(), nullptr);
        EXPECT_EQ(root->GetChild(i)->GetNodeAttribute()->GetAttributeType(), types[i]);
        // Each attribute points back at the node it belongs to.
        EXPECT_EQ(root->GetChild(i)->GetNodeAttribute()->GetNode(), root->GetChild(i));
    }
    // The recursive count adds L under N, making 7.
    EXPECT_EQ(root->GetChildCount(true), 7);
    // An index past the last child gives null.
    EXPECT_EQ(root->GetChild(6), nullptr);
    KFbxNode* limb = root->GetChild(1)->GetChild(0);
    EXPECT_STREQ(limb->GetName(), "L");
    EXPECT_EQ(limb->GetNodeAttribute()->GetAttributeType(), KFbxNodeAttribute::eSKELETON);
    EXPECT_EQ(limb->GetParent(), root->GetChild(1));
    EXPECT_EQ(limb->GetMesh(), nullptr);
    // node() finds only nodes that are in the tree.
    EXPECT_EQ(reader.node("Loose"), nullptr);
    // A mesh node's GetMesh returns a mesh linked back to that node.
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
    // Models 1 and 3 go under the root and model 2 under model 1. Geometry 10 goes onto model 1
    // and attribute 20 onto model 2.
    const std::string connections = "\tC: \"OO\",1,0\n\tC: \"OO\",2,1\n\tC: \"OO\",3,0\n\tC: \"OO\",10,1\n"
                                    "\tC: \"OO\",20,2\n";
    ASSERT_TRUE(reader.importText(fbx7(objects, connections))) << reader.importer().GetLastErrorString();
    // The root's direct children are Shape and Empty. Bone sits under Shape.
    ASSERT_EQ(reader.root()->GetChildCount(), 2);
    KFbxMesh* mesh = reader.mesh("Shape");
    ASSERT_NE(mesh, nullptr);
    // The index list 0,1,-3 closes the polygon at vertex 2 (the negative value is its complement),
    // giving one triangle.
    EXPECT_EQ(mesh->GetPolygonCount(), 1);
    EXPECT_EQ(reader.node("Bone")->GetNodeAttribute()->GetAttributeType(), KFbxNodeAttribute::eSKELETON);
    // In version 7 a Null model with nothing connected has no attribute at all.
    EXPECT_EQ(reader.node("Empty")->GetNodeAttribute(), nullptr);
}

// The file's RotationOrder turns the node's Lcl Rotation in that order; values that name no order, however
// large, give the default XYZ.
TEST(FbxSceneNodes, LocalRotationFollowsTheFilesRotationOrder) {
    struct Case {
        const char* value;
        fbxscene::RotationOrder order;
    };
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
        // The node sits at the root with no other transform, so its global matrix at time 0 is
        // just the Euler rotation.
        const KFbxVector4 expected = fbxscene::eulerRotation(degrees, c.order).MultT(point);
        const KFbxVector4 actual = reader.node("Turned")->GetGlobalFromCurrentTake(KTime(0)).MultT(point);
        expectVector(actual, expected[0], expected[1], expected[2], 1e-12);
    }
}

KFbxXMatrix translationMatrix(double x, double y, double z) {
    KFbxXMatrix matrix;
    matrix.SetT(KFbxVector4(x, y, z));
    return matrix;
}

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

// Compares the two matrices as transforms, by where three points land. The origin checks the
// translation.
void expectSameTransform(const KFbxXMatrix& actual, const KFbxXMatrix& expected) {
    for (const KFbxVector4& point : {KFbxVector4(0, 0, 0), KFbxVector4(1, 2, 3), KFbxVector4(-2, 0.5, 1)}) {
        const KFbxVector4 want = expected.MultT(point);
        expectVector(actual.MultT(point), want[0], want[1], want[2], 1e-9);
    }
}

std::string properties60(const std::string& lines) {
    return "\t\tProperties60:  {\n" + lines + "\t\t}\n";
}

// Builds one Properties60 line with the "A" flag, the given type name and its values.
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
    // The child's x = 1 becomes 2 under the parent's scale in every case. The point's y offset of
    // 1 becomes 2 for types 0 and 1 and stays 1 for type 2.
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
    // The parent's matrix is T * R * S, so its scale acts first.
    const KFbxXMatrix parent = parentTranslation * parentRotation * parentScaling;
    const KFbxVector4 offset(1, 1, 0);
    const KFbxXMatrix translation = translationMatrix(offset[0], offset[1], offset[2]);
    const KFbxXMatrix rotation = rotationMatrix(30, 0, 0);
    const KFbxXMatrix scaling = scalingMatrix(1, 2, 1);
    struct Case {
        const char* inheritType;
        KFbxXMatrix expected;
    };
    // The case with no InheritType property expects the same matrix as type 1, so type 1 is the
    // default.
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
        // The InheritType line is written only when the case names a type.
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
    // Active rotation is PreRotation * Lcl Rotation in the file's order 5 (ZYX) * the inverse of
    // PostRotation.
    const KFbxXMatrix active =
        fbxscene::eulerRotation(KFbxVector4(10, 0, 0), fbxscene::RotationOrder::XYZ) *
        fbxscene::eulerRotation(degrees, fbxscene::RotationOrder::ZYX) *
        fbxscene::eulerRotation(KFbxVector4(0, 20, 0), fbxscene::RotationOrder::XYZ).Inverse();
    const KFbxXMatrix inactive = fbxscene::eulerRotation(degrees, fbxscene::RotationOrder::XYZ);
    struct Case {
        const char* properties;
        KFbxXMatrix expected;
    };
    // No RotationActive property behaves as active. RotationActive 0, or RotationSpaceForLimitOnly
    // 1, gives the plain XYZ rotation with no pre- or post-rotation.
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

} // namespace
