// Feeds arbitrary bytes to the FBX reader as a file and walks everything the game reads from a scene.
#include "TempFolder.h"
#include "fbxsdk.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Reads every value so that the sanitizers see any access out of bounds.
volatile double gSink = 0;

// Adds all four components, w included, to the volatile sink so that each read stays.
void touch(const KFbxVector4& v) {
    gSink = gSink + v[0] + v[1] + v[2] + v[3];
}
// Reads all sixteen values of the matrix buffer.
void touch(const KFbxXMatrix& m) {
    for (int i = 0; i < 16; ++i) {
        gSink = gSink + m.Buffer()[i];
    }
}

// Reads the colours and shininess of Phong materials only, and the length of each texture's file
// name before overwriting it with a fixed one.
void walkMaterials(const KFbxLayer& layer) {
    if (const KFbxLayerElementMaterial* materials = layer.GetMaterials()) {
        for (int i = 0; i < materials->GetDirectArray().GetCount(); ++i) {
            KFbxSurfaceMaterial* material = materials->GetDirectArray().GetAt(i);
            // The class check comes first, so the static cast below is only ever applied to a
            // Phong material.
            if (material->GetClassId().Is(KFbxSurfacePhong::ClassId)) {
                auto* phong = static_cast<KFbxSurfacePhong*>(material);
                gSink = gSink + phong->GetAmbientColor().Get()[0] + phong->GetDiffuseColor().Get()[1] +
                        phong->GetSpecularColor().Get()[2] + phong->GetShininess().Get();
            }
        }
    }
    if (const KFbxLayerElementTexture* textures = layer.GetTextures()) {
        for (int i = 0; i < textures->GetDirectArray().GetCount(); ++i) {
            KFbxTexture* texture = textures->GetDirectArray().GetAt(i);
            gSink = gSink + std::string(texture->GetFileName()).size();
            texture->SetFileName("texture.tga");
        }
    }
}

// For each skin and each of its clusters, reads the three stored matrices, the link mode, the
// inverted global transform of the link and of the associated model where present, and each
// weighted control point the cluster names. The cluster's indices go into the mesh's point array
// as the file gives them.
void walkSkins(KFbxMesh& mesh, KTime time) {
    for (int s = 0; s < mesh.GetDeformerCount(KFbxDeformer::eSKIN); ++s) {
        auto* skin = static_cast<KFbxSkin*>(mesh.GetDeformer(s, KFbxDeformer::eSKIN));
        for (int c = 0; c < skin->GetClusterCount(); ++c) {
            KFbxCluster* cluster = skin->GetCluster(c);
            // One matrix serves as the output of all three getters; each touch reads it before the
            // next getter refills it.
            KFbxXMatrix matrix;
            touch(cluster->GetTransformMatrix(matrix));
            touch(cluster->GetTransformLinkMatrix(matrix));
            touch(cluster->GetTransformAssociateModelMatrix(matrix));
            gSink = gSink + cluster->GetLinkMode();
            for (KFbxNode* node : {cluster->GetLink(), cluster->GetAssociateModel()}) {
                if (node != nullptr) {
                    touch(node->GetGlobalFromCurrentTake(time).Inverse());
                }
            }
            for (int k = 0; k < cluster->GetControlPointIndicesCount(); ++k) {
                touch(mesh.GetControlPoints()[cluster->GetControlPointIndices()[k]] *
                      cluster->GetControlPointWeights()[k]);
            }
        }
    }
}

// Normals are read with the control-point index and count. A UV index below zero means the vertex
// has none; any other value goes straight into the diffuse UV array.
void walkMesh(KFbxMesh& mesh, KTime time) {
    for (int i = 0; i < mesh.GetControlPointsCount(); ++i) {
        touch(mesh.GetControlPoints()[i]);
        touch(mesh.GetNormals()[i]);
    }
    // Fetched once and indexed per polygon vertex below.
    const KFbxVector2* uvs = mesh.GetTextureUV(KFbxLayerElement::eDIFFUSE_TEXTURES);
    for (int p = 0; p < mesh.GetPolygonCount(); ++p) {
        for (int v = 0; v < mesh.GetPolygonSize(p); ++v) {
            touch(mesh.GetControlPoints()[mesh.GetPolygonVertex(p, v)]);
            const int uv = mesh.GetTextureUVIndex(p, v, KFbxLayerElement::eDIFFUSE_TEXTURES);
            if (uv >= 0) {
                gSink = gSink + uvs[uv][0] + uvs[uv][1];
            }
        }
    }
    for (int l = 0; l < mesh.GetLayerCount(); ++l) {
        walkMaterials(*mesh.GetLayer(l));
    }
    walkSkins(mesh, time);
    // Ends with the owning node's global transform at this time and its three geometric offsets.
    KFbxNode* node = mesh.GetNode();
    touch(node->GetGlobalFromCurrentTake(time));
    touch(node->GetGeometricTranslation(KFbxNode::eSOURCE_SET));
    touch(node->GetGeometricRotation(KFbxNode::eSOURCE_SET));
    touch(node->GetGeometricScaling(KFbxNode::eSOURCE_SET));
}

// Global transforms are asked for where the game asks for them (the mesh node, the cluster links),
// local ones everywhere.
void walkNode(KFbxNode& node, KTime time) {
    touch(node.GetLocalFromCurrentTake(time));
    if (KFbxNodeAttribute* attribute = node.GetNodeAttribute()) {
        gSink = gSink + attribute->GetAttributeType();
    }
    if (KFbxMesh* mesh = node.GetMesh()) {
        walkMesh(*mesh, time);
    }
    // False counts direct children only; the recursion reaches deeper levels.
    for (int i = 0; i < node.GetChildCount(false); ++i) {
        walkNode(*node.GetChild(i), time);
    }
}

// Walks the whole tree four times per take, at start, one third, two thirds and stop: a span of 0
// to 3 s gives step 1 s and times 0, 1, 2 and 3 s. Without take info both ends are 0, so all four
// walks are at time 0.
void walkTakes(KFbxScene& scene) {
    KArrayTemplate<KString*> names;
    scene.FillTakeNameArray(names);
    for (int t = 0; t < names.GetCount(); ++t) {
        // Made current first, since the transform getters in the walk read from the current take.
        scene.SetCurrentTake(*names[t]);
        KFbxTakeInfo* info = scene.GetTakeInfo(*names[t]);
        const KTime start = info != nullptr ? info->mLocalTimeSpan.GetStart() : KTime(0);
        const KTime stop = info != nullptr ? info->mLocalTimeSpan.GetStop() : KTime(0);
        const KTime step = (stop - start) / 3;
        for (int i = 0; i <= 3; ++i) {
            walkNode(*scene.GetRootNode(), start + KTime(i) * step);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The importer takes a file name, so each input goes through a file in a folder of the run's own.
    static const TempFolder folder;
    static const std::string path = folder.file("input.fbx");
    writeFile(path, std::string(reinterpret_cast<const char*>(data), size));
    // A fresh manager per input; the importer and scene are made from it, and it is destroyed at
    // the end whether or not the import succeeded.
    KFbxSdkManager* manager = KFbxSdkManager::CreateKFbxSdkManager();
    KFbxImporter* importer = KFbxImporter::Create(manager, "");
    KFbxScene* scene = KFbxScene::Create(manager, "");
    // The walk runs only when the file both opens and imports.
    if (importer->Initialize(path.c_str()) && importer->Import(scene)) {
        walkTakes(*scene);
    }
    manager->Destroy();
    return 0;
}
