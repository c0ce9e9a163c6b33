// Every written model comes back through the project's FBX reader with the structure the game's
// loader relies on, and the characters' skins and run takes evaluate as they were built.
#include "AssetSet.h"
#include "Models.h"

#include "AssetSetOnDisk.h"

#include <fbxsdk.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace assetgen;

class SetOnDisk : public AssetSetOnDisk {};

struct ManagerDeleter {
    void operator()(KFbxSdkManager* manager) const { manager->Destroy(); }
};

// A scene imported the way the game's model loader imports it.
struct Imported {
    explicit Imported(const std::string& path) : manager(KFbxSdkManager::CreateKFbxSdkManager()) {
        KFbxImporter* importer = KFbxImporter::Create(manager.get(), "");
        scene = KFbxScene::Create(manager.get(), "");
        initialized = importer->Initialize(path.c_str());
        imported = initialized && importer->Import(scene);
    }

    // The root's mesh children, as the loader walks them. It asks every child for its attribute's
    // type, so each must have one.
    std::vector<KFbxNode*> meshNodes() const {
        std::vector<KFbxNode*> nodes;
        KFbxNode* root = scene->GetRootNode();
        for (int i = 0; i < root->GetChildCount(false); ++i) {
            KFbxNodeAttribute* attribute = root->GetChild(i)->GetNodeAttribute();
            EXPECT_NE(attribute, nullptr) << "root child " << root->GetChild(i)->GetName();
            if (attribute && attribute->GetAttributeType() == KFbxNodeAttribute::eMESH) {
                nodes.push_back(root->GetChild(i));
            }
        }
        return nodes;
    }

    std::vector<std::string> takeNames() const {
        KArrayTemplate<KString*> names;
        scene->FillTakeNameArray(names);
        std::vector<std::string> result;
        for (int i = 0; i < names.GetCount(); ++i) {
            result.push_back(names[i]->Buffer());
        }
        return result;
    }

    std::unique_ptr<KFbxSdkManager, ManagerDeleter> manager;
    KFbxScene* scene = nullptr;
    bool initialized = false, imported = false;
};

TEST_F(SetOnDisk, EveryModelImportsAsOneTexturedPhongTriangleMesh) {
    for (const ModelAsset& asset : modelAssets()) {
        SCOPED_TRACE(asset.fbxFile);
        const Model built = asset.build();
        Imported file(directory->file(asset.fbxFile));
        ASSERT_TRUE(file.initialized);
        ASSERT_TRUE(file.imported);
        const std::vector<KFbxNode*> meshNodes = file.meshNodes();
        ASSERT_EQ(meshNodes.size(), 1u);
        KFbxMesh* mesh = meshNodes[0]->GetMesh();
        ASSERT_NE(mesh, nullptr);

        // Triangles only, over the control points as built.
        ASSERT_EQ(mesh->GetControlPointsCount(), static_cast<int>(built.mesh.points.size()));
        ASSERT_EQ(mesh->GetPolygonCount(), static_cast<int>(built.mesh.triangles.size()));
        for (int p = 0; p < mesh->GetPolygonCount(); ++p) {
            ASSERT_EQ(mesh->GetPolygonSize(p), 3);
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(mesh->GetPolygonVertex(p, c), built.mesh.triangles[p].corner[c]);
            }
        }
        const KFbxVector4* points = mesh->GetControlPoints();
        const KFbxVector4* normals = mesh->GetNormals();
        ASSERT_NE(normals, nullptr);
        for (std::size_t i = 0; i < built.mesh.points.size(); ++i) {
            const Vec3 p = built.mesh.points[i], n = built.mesh.normals[i];
            ASSERT_NEAR(points[i][0], p.x, 1e-6 * (1 + std::abs(p.x)));
            ASSERT_NEAR(points[i][1], p.y, 1e-6 * (1 + std::abs(p.y)));
            ASSERT_NEAR(points[i][2], p.z, 1e-6 * (1 + std::abs(p.z)));
            ASSERT_NEAR(points[i][3], 1.0, 0);
            ASSERT_NEAR(normals[i][0] * n.x + normals[i][1] * n.y + normals[i][2] * n.z, 1.0, 1e-6);
        }

        // Every corner has a texture coordinate, as built.
        const int uvCount = mesh->GetTextureUVCount(KFbxLayerElement::eTEXTURE);
        const KFbxVector2* uvs = mesh->GetTextureUV(KFbxLayerElement::eTEXTURE);
        for (int p = 0; p < mesh->GetPolygonCount(); ++p) {
            for (int c = 0; c < 3; ++c) {
                const int index = mesh->GetTextureUVIndex(p, c, KFbxLayerElement::eTEXTURE);
                ASSERT_TRUE(index >= 0 && index < uvCount);
                const Vec2 expected = built.mesh.uvs[built.mesh.triangles[p].corner[c]];
                ASSERT_NEAR(uvs[index][0], expected.u, 1e-6 * (1 + std::abs(expected.u)));
                ASSERT_NEAR(uvs[index][1], expected.v, 1e-6 * (1 + std::abs(expected.v)));
            }
        }

        // Layer 0: one Phong material whose colours the game applies, and one texture.
        ASSERT_GE(mesh->GetLayerCount(), 1);
        const KFbxLayer* layer = mesh->GetLayer(0);
        ASSERT_NE(layer->GetMaterials(), nullptr);
        ASSERT_EQ(layer->GetMaterials()->GetDirectArray().GetCount(), 1);
        KFbxSurfaceMaterial* material = layer->GetMaterials()->GetDirectArray().GetAt(0);
        ASSERT_TRUE(material->GetClassId().Is(KFbxSurfacePhong::ClassId));
        const auto* phong = static_cast<KFbxSurfacePhong*>(material);
        // The game applies a colour only when its red part is not 0, and a shininess only when it is
        // not 0; whatever it does not apply is left over from the object drawn before.
        const std::pair<double, double> readAndBuilt[] = {
            {phong->GetAmbientColor().Get()[0], built.material.ambient.x},
            {phong->GetDiffuseColor().Get()[0], built.material.diffuse.x},
            {phong->GetSpecularColor().Get()[0], built.material.specular.x},
            {phong->GetShininess().Get(), built.material.shininess}};
        for (const auto& [read, intended] : readAndBuilt) {
            EXPECT_DOUBLE_EQ(read, intended);
            EXPECT_NE(read, 0.0);
        }
        ASSERT_NE(layer->GetTextures(), nullptr);
        ASSERT_EQ(layer->GetTextures()->GetDirectArray().GetCount(), 1);
        EXPECT_STREQ(layer->GetTextures()->GetDirectArray().GetAt(0)->GetFileName(), asset.textureFile);

        const bool character = !built.skeleton.empty();
        EXPECT_EQ(mesh->GetDeformerCount(KFbxDeformer::eSKIN), character ? 1 : 0);
        const std::vector<std::string> takes =
            character ? std::vector<std::string>{"Default", "Run"} : std::vector<std::string>{"Default"};
        EXPECT_EQ(file.takeNames(), takes);
    }
}

// A control point skinned to its cluster as the game's bake deforms it at a time of the run take.
KFbxVector4 skinned(KFbxMesh* mesh, KFbxCluster* cluster, int point, KTime time) {
    KFbxXMatrix transform, transformLink;
    cluster->GetTransformMatrix(transform);
    cluster->GetTransformLinkMatrix(transformLink);
    const KFbxXMatrix meshGlobal = mesh->GetNode()->GetGlobalFromCurrentTake(time);
    const KFbxXMatrix linkGlobal = cluster->GetLink()->GetGlobalFromCurrentTake(time);
    const KFbxXMatrix relativeInit = transformLink.Inverse() * transform;
    const KFbxXMatrix relativeCurrent = linkGlobal.Inverse() * meshGlobal;
    return (relativeCurrent.Inverse() * relativeInit).MultT(mesh->GetControlPoints()[point]);
}

TEST_F(SetOnDisk, CharactersAreSkinnedAndTheirFeetSwingInTheRunTake) {
    const char* characters[] = {"AniSheepRun2.fbx", "AniWolfRun4.fbx", "AniTarvelinRun5.fbx"};
    for (const char* name : characters) {
        SCOPED_TRACE(name);
        Imported file(directory->file(name));
        ASSERT_TRUE(file.imported);
        KFbxMesh* mesh = file.meshNodes().at(0)->GetMesh();
        auto* skin = static_cast<KFbxSkin*>(mesh->GetDeformer(0, KFbxDeformer::eSKIN));
        ASSERT_NE(skin, nullptr);

        // Every control point belongs to exactly one cluster, with weight 1.
        std::vector<int> influences(mesh->GetControlPointsCount(), 0);
        for (int c = 0; c < skin->GetClusterCount(); ++c) {
            KFbxCluster* cluster = skin->GetCluster(c);
            ASSERT_NE(cluster->GetLink(), nullptr);
            EXPECT_EQ(cluster->GetLinkMode(), KFbxCluster::eNORMALIZE);
            for (int k = 0; k < cluster->GetControlPointIndicesCount(); ++k) {
                EXPECT_EQ(cluster->GetControlPointWeights()[k], 1.0);
                ++influences.at(cluster->GetControlPointIndices()[k]);
            }
        }
        for (int count : influences) {
            ASSERT_EQ(count, 1);
        }

        // The take spans one second; its first frame is the bind pose, and a quarter of the way
        // through, the lowest point of every leg has swung away from where it was bound.
        ASSERT_TRUE(file.scene->SetCurrentTake("Run"));
        KFbxTakeInfo* info = file.scene->GetTakeInfo("Run");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->mLocalTimeSpan.GetStart().Get(), 0);
        EXPECT_EQ(info->mLocalTimeSpan.GetStop().Get(), kTicksPerSecond);
        int legs = 0;
        for (int c = 0; c < skin->GetClusterCount(); ++c) {
            KFbxCluster* cluster = skin->GetCluster(c);
            if (std::string(cluster->GetLink()->GetName()).find("Leg") == std::string::npos) {
                continue;
            }
            ++legs;
            int foot = cluster->GetControlPointIndices()[0];
            for (int k = 0; k < cluster->GetControlPointIndicesCount(); ++k) {
                const int point = cluster->GetControlPointIndices()[k];
                if (mesh->GetControlPoints()[point][1] < mesh->GetControlPoints()[foot][1]) {
                    foot = point;
                }
            }
            const KFbxVector4 bound = mesh->GetControlPoints()[foot];
            const KFbxVector4 atStart = skinned(mesh, cluster, foot, KTime(0));
            const KFbxVector4 atQuarter = skinned(mesh, cluster, foot, KTime(kTicksPerSecond / 4));
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(atStart[axis], bound[axis], 1e-6);
            }
            EXPECT_GT(std::abs(atQuarter[2] - bound[2]), 10) << cluster->GetLink()->GetName();
        }
        EXPECT_GE(legs, 2);
    }
}

TEST_F(SetOnDisk, CharactersKeepTheirFeetOnTheGroundThroughTheStride) {
    // At every twelfth of the run cycle, the lowest skinned point stays where the bind pose's lowest
    // point stands: the body dips as the legs swing, so the character neither hovers nor sinks.
    const std::pair<const char*, CharacterBody> characters[] = {{"AniSheepRun2.fbx", kSheepBody},
                                                                {"AniWolfRun4.fbx", kWolfBody},
                                                                {"AniTarvelinRun5.fbx", kPlayerBody}};
    for (const auto& [name, body] : characters) {
        SCOPED_TRACE(name);
        Imported file(directory->file(name));
        ASSERT_TRUE(file.imported);
        ASSERT_TRUE(file.scene->SetCurrentTake("Run"));
        KFbxMesh* mesh = file.meshNodes().at(0)->GetMesh();
        auto* skin = static_cast<KFbxSkin*>(mesh->GetDeformer(0, KFbxDeformer::eSKIN));
        ASSERT_NE(skin, nullptr);
        const double feet = body.feetInModel();
        for (int k = 0; k <= 12; ++k) {
            const KTime time(kTicksPerSecond * k / 12);
            double lowest = 1e30;
            for (int c = 0; c < skin->GetClusterCount(); ++c) {
                KFbxCluster* cluster = skin->GetCluster(c);
                for (int i = 0; i < cluster->GetControlPointIndicesCount(); ++i) {
                    lowest = std::min(lowest,
                                      skinned(mesh, cluster, cluster->GetControlPointIndices()[i], time)[1]);
                }
            }
            // Two centimetres in the world, in model units.
            EXPECT_NEAR(lowest, feet, 0.02 / body.scale) << "at " << k << "/12 of the cycle";
        }
    }
}

} // namespace
