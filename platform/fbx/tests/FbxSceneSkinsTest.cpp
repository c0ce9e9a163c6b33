// Skins on a small hand-made file: the cluster's link mode, link, weights and bind matrices.
#include "FbxSceneTestSupport.h"

#include <string>

namespace {

using scenetest::expectVector;
using scenetest::Reader;
using scenetest::skinned;

// The same skinned file is imported once for each Mode spelling. When no Mode line is present, the
// cluster falls back to eNORMALIZE, the same as an explicit "Normalize".
TEST(FbxSceneSkins, ClustersGiveTheirLinkModeLinksWeightsAndMatrices) {
    struct Case {
        const char* mode;
        KFbxCluster::ELinkMode expected;
    };
    const Case cases[] = {{"", KFbxCluster::eNORMALIZE},
                          {"\t\tMode: \"Normalize\"\n", KFbxCluster::eNORMALIZE},
                          {"\t\tMode: \"Additive\"\n", KFbxCluster::eADDITIVE},
                          {"\t\tMode: \"Total1\"\n", KFbxCluster::eTOTAL1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Reader reader;
        ASSERT_TRUE(
            reader.importText(skinned("\t\tIndexes: 4,0\n\t\tWeights: 0.25,1\n" + std::string(c.mode))))
            << reader.importer().GetLastErrorString();
        KFbxMesh* mesh = reader.mesh("Shape");
        ASSERT_EQ(mesh->GetDeformerCount(KFbxDeformer::eSKIN), 1);
        EXPECT_EQ(mesh->GetDeformerCount(KFbxDeformer::eUNIDENTIFIED), 0);
        // The mesh has exactly one skin, so asking for skin index 1 gives null instead of reading
        // past the end.
        EXPECT_EQ(mesh->GetDeformer(1, KFbxDeformer::eSKIN), nullptr);
        auto* skin = static_cast<KFbxSkin*>(mesh->GetDeformer(0, KFbxDeformer::eSKIN));
        ASSERT_EQ(skin->GetClusterCount(), 1);
        KFbxCluster* cluster = skin->GetCluster(0);
        EXPECT_EQ(cluster->GetLinkMode(), c.expected);
        EXPECT_EQ(cluster->GetLink(), reader.node("Bone"));
        // Without the "OP" SrcModelReference connection added further down, the cluster has no
        // associate model.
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
    // Offset 16 is the length of "Connections:  {\n", so the new Connect line goes first inside
    // that section. This works only while fbx6 writes that exact header.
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
    // TransformLink turns x onto y and moves to (5,0,0), so the point (1,0,0) lands at (5,1,0).
    expectVector(link.GetT(), 5, 0, 0);
    expectVector(link.MultT(KFbxVector4(1, 0, 0)), 5, 1, 0);
    expectVector(reference.GetT(), 5, 0, -2);
    // The stored Transform moves by (0,0,-2) relative to the link, and the reference comes back as
    // link times stored. A turn about z leaves z alone, so its translation is (5,0,0) + (0,0,-2) =
    // (5,0,-2), and undoing the link gives back (0,0,-2).
    expectVector((link.Inverse() * reference).GetT(), 0, 0, -2);
}

} // namespace
