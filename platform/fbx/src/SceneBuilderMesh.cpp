// Meshes with their layers, materials and textures, and the skins that deform them.
#include "SceneBuilder.h"

#include "KFbxMesh.h"
#include "Refusal.h"

#include <algorithm>
#include <cctype>

namespace fbxscene {

namespace {

// ASCII case folding. The sizes are compared first so std::equal never reads past `other`, and the
// unsigned char cast keeps tolower defined for bytes above 127. "Phong" matches "phong", "phong2"
// does not.
bool equalsIgnoringCase(const std::string& a, const char* b) {
    const std::string other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A missing colour is black; the property's fourth component is dropped.
fbxDouble3 colour(const PropertyTable& properties, const char* name) {
    const KFbxVector4 value = properties.vector3(name, KFbxVector4(0, 0, 0, 1));
    fbxDouble3 result;
    for (int i = 0; i < 3; ++i) {
        result[i] = value[i];
    }
    return result;
}

// Drops nulls and repeats while keeping first-seen order. Callers pass materialOf or textureOf
// entries straight from connections, which are null for objects of other kinds, so the filtering
// happens here. The search is linear per insert.
template <typename T>
void addUnique(std::vector<T*>& list, T* item) {
    if (item != nullptr && std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

// A missing record gives a default-constructed matrix. A present one must hold exactly 16 numbers,
// which are copied in file order into the matrix buffer.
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

// Exact matches only: "Additive" and "Total1" pick their modes, and anything else, including a
// missing Mode, gives eNORMALIZE.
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
        // e.g. indices {2, -1, 0} become {2, 0, 0}.
        index = std::max(index, 0);
    }
    return indices;
}

} // namespace

// One pass over all objects fills materialOf and textureOf before any mesh looks them up; the
// materials and textures are owned by content. A texture whose FileName is empty falls back to
// RelativeFilename.
void SceneBuilder::createMaterialsAndTextures() {
    const std::vector<Object>& objects = graph.objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        const fbxdoc::Record& record = *objects[i].record;
        if (record.name == "Material") {
            materialOf[i] = &buildMaterial(static_cast<int>(i));
        } else if (record.name == "Texture") {
            content->textures.emplace_back(new KFbxTexture());
            KFbxTexture& texture = *content->textures.back();
            texture.name = objects[i].name;
            texture.fileName = record.childText("FileName");
            if (texture.fileName.empty()) {
                texture.fileName = record.childText("RelativeFilename");
            }
            textureOf[i] = &texture;
        }
    }
}

// Shininess comes from "Shininess" and, where a file gives only the exponent, from "ShininessExponent";
// the object's own values win over its type's template.
KFbxSurfaceMaterial& SceneBuilder::buildMaterial(int object) {
    const Object& material = graph.objects()[static_cast<size_t>(object)];
    const PropertyTable properties = graph.properties(object);
    // The ShadingModel child record wins over the property. A case-insensitive "phong" makes a
    // Phong material and anything else, including none, a Lambert; each material is handed to
    // content as soon as it is made.
    std::string shading = material.record->childText("ShadingModel");
    if (shading.empty()) {
        shading = properties.text("ShadingModel");
    }
    KFbxSurfaceLambert* lambert = nullptr;
    if (equalsIgnoringCase(shading, "phong")) {
        KFbxSurfacePhong* phong = new KFbxSurfacePhong();
        content->materials.emplace_back(phong);
        phong->specular = colour(properties, "SpecularColor");
        const PropertyTable own = graph.ownProperties(object);
        // e.g. a template Shininess of 20 and an own ShininessExponent of 8 pick the own table,
        // which lacks Shininess, so shininess is 8; with neither key anywhere it is 0.
        const PropertyTable& source = own.has("Shininess") || own.has("ShininessExponent") ? own : properties;
        phong->shininess = source.has("Shininess") ? source.number("Shininess", 0.0)
                                                   : source.number("ShininessExponent", 0.0);
        lambert = phong;
    } else {
        lambert = new KFbxSurfaceLambert();
        content->materials.emplace_back(lambert);
    }
    lambert->name = material.name;
    lambert->ambient = colour(properties, "AmbientColor");
    lambert->diffuse = colour(properties, "DiffuseColor");
    return *lambert;
}

// The mesh is owned by content->attributes from the start. Layers are built while geometry still
// holds its arrays, before those are moved into the mesh. Skins come last because buildCluster
// checks cluster indices against the mesh's control point count.
KFbxMesh& SceneBuilder::buildMesh(int model, int geometryObject) {
    content->attributes.emplace_back(new KFbxMesh());
    KFbxMesh& mesh = static_cast<KFbxMesh&>(*content->attributes.back());
    MeshGeometry geometry = readGeometry(*graph.objects()[static_cast<size_t>(geometryObject)].record);
    buildLayers(mesh, geometry, model, geometryObject);
    mesh.controlPoints = std::move(geometry.controlPoints);
    mesh.polygonVertices = std::move(geometry.polygonVertices);
    mesh.polygonStarts = std::move(geometry.polygonStarts);
    buildSkins(mesh, geometryObject);
    return mesh;
}

// One KFbxLayer per layer record set, in file order. Every layer with a material record gets the
// model's full material list, and every layer with a texture record gets the same texture list.
void SceneBuilder::buildLayers(KFbxMesh& mesh, const MeshGeometry& geometry, int model, int geometryObject) {
    const fbxdoc::Record& record = *graph.objects()[static_cast<size_t>(geometryObject)].record;
    const std::vector<LayerRecords> layerRecords = readLayerRecords(record);
    bool hasTextureElement = false;
    for (size_t index = 0; index < layerRecords.size(); ++index) {
        const LayerRecords& records = layerRecords[index];
        mesh.layers.emplace_back(new KFbxLayer());
        KFbxLayer& layer = *mesh.layers.back();
        if (index == 0) {
            readLayerZero(mesh, records, geometry);
        }
        if (records.materials != nullptr) {
            layer.materials.reset(new KFbxLayerElementMaterial());
            layer.materials->direct.items = materialsOf(model);
        }
        if (records.textures != nullptr) {
            buildTextureElement(layer, model, geometryObject);
            hasTextureElement = true;
        }
    }
    // When layer 0 gave no normals, normalsPerControlPoint is still called, with no element.
    if (mesh.normals.empty()) {
        mesh.normals = normalsPerControlPoint(nullptr, geometry);
    }
    // When no layer had a texture element but the model's materials carry textures, the first
    // layer gets one, created if the mesh has no layers.
    if (!hasTextureElement && !materialTexturesOf(model).empty()) {
        if (mesh.layers.empty()) {
            mesh.layers.emplace_back(new KFbxLayer());
        }
        buildTextureElement(*mesh.layers.front(), model, geometryObject);
    }
}

// Layer 0's normals become one per control point and its UVs get an index per polygon corner; the
// normals and UVs of other layers are not read.
void SceneBuilder::readLayerZero(KFbxMesh& mesh, const LayerRecords& records, const MeshGeometry& geometry) {
    if (records.normals != nullptr) {
        const LayerElementData normals =
            readElement(*records.normals, "Normals", "NormalsIndex", 3, geometry);
        mesh.normals = normalsPerControlPoint(&normals, geometry);
    }
    if (records.uvs != nullptr) {
        const LayerElementData uvs = readElement(*records.uvs, "UV", "UVIndex", 2, geometry);
        // UVs are read as consecutive pairs: values {0, 0, 1, 0.5} with a direct count of 2 give
        // (0, 0) and (1, 0.5).
        const std::vector<double>& values = uvs.direct.values();
        mesh.uvs.reserve(uvs.directCount());
        for (size_t i = 0; i < uvs.directCount(); ++i) {
            mesh.uvs.emplace_back(values[2 * i], values[2 * i + 1]);
        }
        mesh.uvIndexPerCorner = uvIndexPerCorner(uvs, geometry);
    }
}

// The file's texture element lists the textures connected to the model (6.x) or to its geometry; where
// there are none, and where the file has no texture element, the textures of the model's materials.
void SceneBuilder::buildTextureElement(KFbxLayer& layer, int model, int geometryObject) {
    // Textures on the model come first, then those on the geometry not already listed. For 6.x
    // both indices name the same object, so the second loop adds nothing new.
    layer.textures.reset(new KFbxLayerElementTexture());
    KFbxLayerElementTexture& textures = *layer.textures;
    std::vector<KFbxTexture*> list = texturesConnectedTo(model);
    for (KFbxTexture* texture : texturesConnectedTo(geometryObject)) {
        addUnique(list, texture);
    }
    if (list.empty()) {
        list = materialTexturesOf(model);
    }
    textures.direct.items = list;
}

// Any connection into the model from a material counts, property connections included; order
// follows the connections and repeats are dropped.
std::vector<KFbxSurfaceMaterial*> SceneBuilder::materialsOf(int model) const {
    std::vector<KFbxSurfaceMaterial*> materials;
    for (const Connection* connection : graph.connectionsTo(model)) {
        addUnique(materials, materialOf[static_cast<size_t>(connection->child)]);
    }
    return materials;
}

std::vector<KFbxTexture*> SceneBuilder::texturesConnectedTo(int object) const {
    std::vector<KFbxTexture*> textures;
    for (const Connection* connection : graph.connectionsTo(object)) {
        addUnique(textures, textureOf[static_cast<size_t>(connection->child)]);
    }
    return textures;
}

// Textures of each connected material in turn, deduplicated across materials, so a texture shared
// by two materials appears once, at its first position.
std::vector<KFbxTexture*> SceneBuilder::materialTexturesOf(int model) const {
    std::vector<KFbxTexture*> textures;
    for (const Connection* connection : graph.connectionsTo(model)) {
        if (materialOf[static_cast<size_t>(connection->child)] != nullptr) {
            for (KFbxTexture* texture : texturesConnectedTo(connection->child)) {
                addUnique(textures, texture);
            }
        }
    }
    return textures;
}

// Skins hang from the 6.x model or the 7.x geometry; clusters from their skin in connection order.
void SceneBuilder::buildSkins(KFbxMesh& mesh, int geometryObject) {
    // Only Deformer records with subtype Skin are used. Each skin is owned by content->deformers
    // and also listed in mesh.deformers, even when it has no clusters.
    for (const Connection* skinLink : graph.connectionsTo(geometryObject)) {
        const Object& skinObject = graph.objects()[static_cast<size_t>(skinLink->child)];
        if (skinObject.record->name != "Deformer" || skinObject.subtype != "Skin") {
            continue;
        }
        KFbxSkin* skin = new KFbxSkin();
        content->deformers.emplace_back(skin);
        for (const Connection* clusterLink : graph.connectionsTo(skinLink->child)) {
            const Object& cluster = graph.objects()[static_cast<size_t>(clusterLink->child)];
            if (cluster.record->name == "Deformer" && cluster.subtype == "Cluster") {
                skin->clusters.push_back(buildCluster(clusterLink->child, mesh));
            }
        }
        mesh.deformers.push_back(skin);
    }
}

std::unique_ptr<KFbxCluster> SceneBuilder::buildCluster(int object, const KFbxMesh& mesh) const {
    const fbxdoc::Record& record = *graph.objects()[static_cast<size_t>(object)].record;
    std::unique_ptr<KFbxCluster> cluster(new KFbxCluster());
    const fbxdoc::Record* indexes = record.child("Indexes");
    const fbxdoc::Record* weights = record.child("Weights");
    // A missing Indexes or Weights record counts as empty, so a cluster with neither is accepted
    // with no influences.
    const std::vector<int64_t> indices = indexes != nullptr ? indexes->integers() : std::vector<int64_t>();
    cluster->weights = weights != nullptr ? weights->numbers() : std::vector<double>();
    if (cluster->weights.size() != indices.size()) {
        throw Refusal("a cluster has not as many weights as indices");
    }
    // Each index must lie in [0, control point count) before it is narrowed to int; with 4 control
    // points, index 4 is refused.
    for (int64_t index : indices) {
        if (index < 0 || index >= mesh.GetControlPointsCount()) {
            throw Refusal("a cluster index outside the control points");
        }
        cluster->indices.push_back(static_cast<int>(index));
    }
    // Files store the mesh's and the associate model's bind matrices relative to the link's; the
    // reader gives them as global transforms, like the link's own.
    cluster->transformLink = matrixOf(record, "TransformLink");
    cluster->transform = cluster->transformLink * matrixOf(record, "Transform");
    cluster->transformAssociateModel = cluster->transformLink * matrixOf(record, "TransformAssociateModel");
    cluster->linkMode = linkMode(record.childText("Mode"));
    // The link is connected object to object; the associate model to a property of the cluster.
    for (const Connection* connection : graph.connectionsTo(object)) {
        // The first model of each kind wins, and connections from objects that are not models are
        // ignored; e.g. object links from models A then B make A the link.
        KFbxNode* node = nodeOf[static_cast<size_t>(connection->child)];
        KFbxNode*& slot = connection->toProperty ? cluster->associateModel : cluster->link;
        if (node != nullptr && slot == nullptr) {
            slot = node;
        }
    }
    return cluster;
}

} // namespace fbxscene
