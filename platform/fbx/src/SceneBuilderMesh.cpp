// Meshes with their layers, materials and textures, and the skins that deform them.
#include "SceneBuilder.h"

#include "KFbxMesh.h"
#include "Refusal.h"

#include <algorithm>
#include <cctype>

namespace fbxscene {

namespace {

bool equalsIgnoringCase(const std::string& a, const char* b) {
    const std::string other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

fbxDouble3 colour(const PropertyTable& properties, const char* name) {
    const KFbxVector4 value = properties.vector3(name, KFbxVector4(0, 0, 0, 1));
    fbxDouble3 result;
    for (int i = 0; i < 3; ++i) {
        result[i] = value[i];
    }
    return result;
}

template <typename T>
void addUnique(std::vector<T*>& list, T* item) {
    if (item != nullptr && std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

KFbxXMatrix matrixOf(const fbxdoc::Record& cluster, const char* name) {
    KFbxXMatrix matrix;
    const fbxdoc::Record* record = cluster.child(name);
    if (record == nullptr) {
        return matrix;
    }
    const std::vector<double> values = record->numbers();
    if (values.size() != 16) {
        throw Refusal(std::string("a cluster's ") + name + " is not 16 numbers");
    }
    std::copy(values.begin(), values.end(), matrix.Buffer());
    return matrix;
}

KFbxCluster::ELinkMode linkMode(const std::string& text) {
    if (text == "Additive") {
        return KFbxCluster::eADDITIVE;
    }
    return text == "Total1" ? KFbxCluster::eTOTAL1 : KFbxCluster::eNORMALIZE;
}

// A mesh's users read a UV at every corner's index, so a corner the file leaves unmapped (index -1) takes
// the first UV; a UV element without UVs counts as none at all, every index -1.
std::vector<int> uvIndexPerCorner(const LayerElementData& uvs, const MeshGeometry& geometry) {
    if (uvs.directCount() == 0) {
        return {};
    }
    std::vector<int> indices = entriesPerCorner(uvs, geometry);
    for (int& index : indices) {
        index = std::max(index, 0);
    }
    return indices;
}

} // namespace

void SceneBuilder::createMaterialsAndTextures() {
    const std::vector<Object>& objects = mGraph.objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        const fbxdoc::Record& record = *objects[i].record;
        if (record.name == "Material") {
            mMaterialOf[i] = &buildMaterial(static_cast<int>(i));
        } else if (record.name == "Texture") {
            mContent->textures.emplace_back(new KFbxTexture());
            KFbxTexture& texture = *mContent->textures.back();
            texture.mName = objects[i].name;
            texture.mFileName = record.childText("FileName");
            if (texture.mFileName.empty()) {
                texture.mFileName = record.childText("RelativeFilename");
            }
            mTextureOf[i] = &texture;
        }
    }
}

// Shininess comes from "Shininess" and, where a file gives only the exponent, from "ShininessExponent";
// the object's own values win over its type's template.
KFbxSurfaceMaterial& SceneBuilder::buildMaterial(int object) {
    const Object& material = mGraph.objects()[static_cast<size_t>(object)];
    const PropertyTable properties = mGraph.properties(object);
    std::string shading = material.record->childText("ShadingModel");
    if (shading.empty()) {
        shading = properties.text("ShadingModel");
    }
    KFbxSurfaceLambert* lambert = nullptr;
    if (equalsIgnoringCase(shading, "phong")) {
        KFbxSurfacePhong* phong = new KFbxSurfacePhong();
        mContent->materials.emplace_back(phong);
        phong->mSpecular = colour(properties, "SpecularColor");
        const PropertyTable own = mGraph.ownProperties(object);
        const PropertyTable& source = own.has("Shininess") || own.has("ShininessExponent") ? own : properties;
        phong->mShininess = source.has("Shininess") ? source.number("Shininess", 0.0)
                                                    : source.number("ShininessExponent", 0.0);
        lambert = phong;
    } else {
        lambert = new KFbxSurfaceLambert();
        mContent->materials.emplace_back(lambert);
    }
    lambert->mName = material.name;
    lambert->mAmbient = colour(properties, "AmbientColor");
    lambert->mDiffuse = colour(properties, "DiffuseColor");
    return *lambert;
}

KFbxMesh& SceneBuilder::buildMesh(int model, int geometryObject) {
    mContent->attributes.emplace_back(new KFbxMesh());
    KFbxMesh& mesh = static_cast<KFbxMesh&>(*mContent->attributes.back());
    MeshGeometry geometry = readGeometry(*mGraph.objects()[static_cast<size_t>(geometryObject)].record);
    buildLayers(mesh, geometry, model, geometryObject);
    mesh.mControlPoints = std::move(geometry.controlPoints);
    mesh.mPolygonVertices = std::move(geometry.polygonVertices);
    mesh.mPolygonStarts = std::move(geometry.polygonStarts);
    buildSkins(mesh, geometryObject);
    return mesh;
}

void SceneBuilder::buildLayers(KFbxMesh& mesh, const MeshGeometry& geometry, int model, int geometryObject) {
    const fbxdoc::Record& record = *mGraph.objects()[static_cast<size_t>(geometryObject)].record;
    const std::vector<LayerRecords> layerRecords = readLayerRecords(record);
    bool hasTextureElement = false;
    for (size_t index = 0; index < layerRecords.size(); ++index) {
        const LayerRecords& records = layerRecords[index];
        mesh.mLayers.emplace_back(new KFbxLayer());
        KFbxLayer& layer = *mesh.mLayers.back();
        if (index == 0) {
            readLayerZero(mesh, records, geometry);
        }
        if (records.materials != nullptr) {
            layer.mMaterials.reset(new KFbxLayerElementMaterial());
            layer.mMaterials->mDirect.mItems = materialsOf(model);
        }
        if (records.textures != nullptr) {
            buildTextureElement(layer, model, geometryObject);
            hasTextureElement = true;
        }
    }
    if (mesh.mNormals.empty()) {
        mesh.mNormals = normalsPerControlPoint(nullptr, geometry);
    }
    if (!hasTextureElement && !materialTexturesOf(model).empty()) {
        if (mesh.mLayers.empty()) {
            mesh.mLayers.emplace_back(new KFbxLayer());
        }
        buildTextureElement(*mesh.mLayers.front(), model, geometryObject);
    }
}

// Layer 0's normals become one per control point and its UVs get an index per polygon corner; the
// normals and UVs of other layers are not read.
void SceneBuilder::readLayerZero(KFbxMesh& mesh, const LayerRecords& records, const MeshGeometry& geometry) {
    if (records.normals != nullptr) {
        const LayerElementData normals =
            readElement(*records.normals, "Normals", "NormalsIndex", 3, geometry);
        mesh.mNormals = normalsPerControlPoint(&normals, geometry);
    }
    if (records.uvs != nullptr) {
        const LayerElementData uvs = readElement(*records.uvs, "UV", "UVIndex", 2, geometry);
        const std::vector<double>& values = uvs.direct.values();
        mesh.mUVs.reserve(uvs.directCount());
        for (size_t i = 0; i < uvs.directCount(); ++i) {
            mesh.mUVs.emplace_back(values[2 * i], values[2 * i + 1]);
        }
        mesh.mUVIndexPerCorner = uvIndexPerCorner(uvs, geometry);
    }
}

// The file's texture element lists the textures connected to the model (6.x) or to its geometry; where
// there are none, and where the file has no texture element, the textures of the model's materials.
void SceneBuilder::buildTextureElement(KFbxLayer& layer, int model, int geometryObject) {
    layer.mTextures.reset(new KFbxLayerElementTexture());
    KFbxLayerElementTexture& textures = *layer.mTextures;
    std::vector<KFbxTexture*> list = texturesConnectedTo(model);
    for (KFbxTexture* texture : texturesConnectedTo(geometryObject)) {
        addUnique(list, texture);
    }
    if (list.empty()) {
        list = materialTexturesOf(model);
    }
    textures.mDirect.mItems = list;
}

std::vector<KFbxSurfaceMaterial*> SceneBuilder::materialsOf(int model) const {
    std::vector<KFbxSurfaceMaterial*> materials;
    for (const Connection* connection : mGraph.connectionsTo(model)) {
        addUnique(materials, mMaterialOf[static_cast<size_t>(connection->child)]);
    }
    return materials;
}

std::vector<KFbxTexture*> SceneBuilder::texturesConnectedTo(int object) const {
    std::vector<KFbxTexture*> textures;
    for (const Connection* connection : mGraph.connectionsTo(object)) {
        addUnique(textures, mTextureOf[static_cast<size_t>(connection->child)]);
    }
    return textures;
}

std::vector<KFbxTexture*> SceneBuilder::materialTexturesOf(int model) const {
    std::vector<KFbxTexture*> textures;
    for (const Connection* connection : mGraph.connectionsTo(model)) {
        if (mMaterialOf[static_cast<size_t>(connection->child)] != nullptr) {
            for (KFbxTexture* texture : texturesConnectedTo(connection->child)) {
                addUnique(textures, texture);
            }
        }
    }
    return textures;
}

// Skins hang from the 6.x model or the 7.x geometry; clusters from their skin in connection order.
void SceneBuilder::buildSkins(KFbxMesh& mesh, int geometryObject) {
    for (const Connection* skinLink : mGraph.connectionsTo(geometryObject)) {
        const Object& skinObject = mGraph.objects()[static_cast<size_t>(skinLink->child)];
        if (skinObject.record->name != "Deformer" || skinObject.subtype != "Skin") {
            continue;
        }
        KFbxSkin* skin = new KFbxSkin();
        mContent->deformers.emplace_back(skin);
        for (const Connection* clusterLink : mGraph.connectionsTo(skinLink->child)) {
            const Object& cluster = mGraph.objects()[static_cast<size_t>(clusterLink->child)];
            if (cluster.record->name == "Deformer" && cluster.subtype == "Cluster") {
                skin->mClusters.push_back(buildCluster(clusterLink->child, mesh));
            }
        }
        mesh.mDeformers.push_back(skin);
    }
}

std::unique_ptr<KFbxCluster> SceneBuilder::buildCluster(int object, const KFbxMesh& mesh) const {
    const fbxdoc::Record& record = *mGraph.objects()[static_cast<size_t>(object)].record;
    std::unique_ptr<KFbxCluster> cluster(new KFbxCluster());
    const fbxdoc::Record* indexes = record.child("Indexes");
    const fbxdoc::Record* weights = record.child("Weights");
    const std::vector<int64_t> indices = indexes != nullptr ? indexes->integers() : std::vector<int64_t>();
    cluster->mWeights = weights != nullptr ? weights->numbers() : std::vector<double>();
    if (cluster->mWeights.size() != indices.size()) {
        throw Refusal("a cluster has not as many weights as indices");
    }
    for (int64_t index : indices) {
        if (index < 0 || index >= mesh.GetControlPointsCount()) {
            throw Refusal("a cluster index outside the control points");
        }
        cluster->mIndices.push_back(static_cast<int>(index));
    }
    // Files store the mesh's and the associate model's bind matrices relative to the link's; the
    // reader gives them as global transforms, like the link's own.
    cluster->mTransformLink = matrixOf(record, "TransformLink");
    cluster->mTransform = cluster->mTransformLink * matrixOf(record, "Transform");
    cluster->mTransformAssociateModel = cluster->mTransformLink * matrixOf(record, "TransformAssociateModel");
    cluster->mLinkMode = linkMode(record.childText("Mode"));
    // The link is connected object to object; the associate model to a property of the cluster.
    for (const Connection* connection : mGraph.connectionsTo(object)) {
        KFbxNode* node = mNodeOf[static_cast<size_t>(connection->child)];
        KFbxNode*& slot = connection->toProperty ? cluster->mAssociateModel : cluster->mLink;
        if (node != nullptr && slot == nullptr) {
            slot = node;
        }
    }
    return cluster;
}

} // namespace fbxscene
