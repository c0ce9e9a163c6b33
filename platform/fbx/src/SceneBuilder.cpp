/*
 * Builds a scene's nodes, their tree and their attributes from a parsed document, in a fixed
 * series of passes that build runs. The per-object tables nodeOf, parentOf, materialOf and
 * textureOf are indexed by an object's position in graph.objects() and carry each pass's results
 * to the next. createNodes fills nodeOf, linkParents fills parentOf and the tree, checkHierarchy
 * reads parentOf, and createAttributes needs the material and texture tables already set. A
 * Refusal thrown by any pass leaves build without returning content.
 */
#include "SceneBuilder.h"

#include "KFbxMesh.h"
#include "Refusal.h"
#include "Transform.h"

namespace fbxscene {

namespace {

// Stays in parentOf for non-models and for models with no object connection to a model or the
// root; being negative, it ends the parent walk in checkHierarchy.
constexpr int kNoParent = -2;

// Exact, case-sensitive match through a linear table. Several names share a type, so "Limb",
// "LimbNode" and "Root" all give eSKELETON, while an unlisted or differently cased subtype such as
// "mesh" gives eUNIDENTIFIED.
KFbxNodeAttribute::EAttributeType attributeType(const std::string& subtype) {
    struct Name {
        const char* text;
        KFbxNodeAttribute::EAttributeType type;
    };
    static const Name kNames[] = {
        {"Mesh", KFbxNodeAttribute::eMESH},         {"Null", KFbxNodeAttribute::eNULL},
        {"Marker", KFbxNodeAttribute::eMARKER},     {"Limb", KFbxNodeAttribute::eSKELETON},
        {"LimbNode", KFbxNodeAttribute::eSKELETON}, {"Root", KFbxNodeAttribute::eSKELETON},
        {"Nurb", KFbxNodeAttribute::eNURB},         {"NurbsSurface", KFbxNodeAttribute::eNURB},
        {"Patch", KFbxNodeAttribute::ePATCH},       {"Camera", KFbxNodeAttribute::eCAMERA},
        {"Light", KFbxNodeAttribute::eLIGHT}};
    for (const Name& name : kNames) {
        if (subtype == name.text) {
            return name.type;
        }
    }
    return KFbxNodeAttribute::eUNIDENTIFIED;
}

// An inactive rotation is a plain XYZ Euler rotation: the node's rotation order, pre- and post-rotation
// only take effect while it is active. A node that does not say is active.
bool rotationActive(const PropertyTable& properties) {
    // RotationSpaceForLimitOnly set to anything but 0 also makes the rotation inactive, even when
    // RotationActive is 1.
    return properties.integer("RotationActive", 1) != 0 &&
           properties.integer("RotationSpaceForLimitOnly", 0) == 0;
}

} // namespace

// The root is owned by content->root and kept out of content->nodes. takes and takeNames grow
// together so that the same index names the same take, which is why addTake pushes to both.
std::unique_ptr<SceneContent> SceneBuilder::emptyScene() {
    auto content = std::make_unique<SceneContent>();
    content->root.reset(new KFbxNode());
    content->root->name = "RootNode";
    content->root->scene = content.get();
    content->takes.push_back(std::make_unique<KFbxTakeInfo>());
    content->takes.back()->mName = "Default";
    content->takeNames.push_back(std::make_unique<KString>("Default"));
    return content;
}

// The order is required: linkParents and checkHierarchy need the nodes from createNodes,
// createAttributes needs materialOf and textureOf filled for meshes, and the takes need nodeOf to
// find the nodes they animate.
std::unique_ptr<SceneContent> SceneBuilder::build(const fbxdoc::Document& document) {
    SceneBuilder builder(document);
    builder.createNodes();
    builder.linkParents();
    builder.checkHierarchy();
    builder.createMaterialsAndTextures();
    builder.createAttributes();
    if (builder.graph.isVersion7()) {
        builder.readTakes7();
    } else {
        builder.readTakes6();
    }
    return std::move(builder.content);
}

// Each per-object table is sized to the object count up front, so an object index taken from a
// connection can index it directly; parentOf starts as kNoParent everywhere.
SceneBuilder::SceneBuilder(const fbxdoc::Document& document)
    : document(document), graph(document), content(emptyScene()) {
    const size_t objectCount = graph.objects().size();
    nodeOf.assign(objectCount, nullptr);
    materialOf.assign(objectCount, nullptr);
    textureOf.assign(objectCount, nullptr);
    parentOf.assign(objectCount, kNoParent);
    curveOf.assign(objectCount, nullptr);
}

bool SceneBuilder::isA(int object, const char* recordName) const {
    return object >= 0 && graph.objects()[static_cast<size_t>(object)].record->name == recordName;
}

KFbxNode& SceneBuilder::addNode(const std::string& name) {
    content->nodes.emplace_back(new KFbxNode());
    KFbxNode& node = *content->nodes.back();
    node.name = name;
    node.scene = content.get();
    return node;
}

void SceneBuilder::createNodes() {
    const std::vector<Object>& objects = graph.objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].record->name == "Model") {
            KFbxNode& node = addNode(objects[i].name);
            readNodeProperties(node, graph.properties(static_cast<int>(i)));
            nodeOf[i] = &node;
        }
    }
}

// Positions, rotations, offsets and pivots default to zero and scaling to one. The
// inactive-rotation override runs after the reads, so the file's order, pre- and post-rotation are
// discarded; e.g. PreRotation (90,0,0) with RotationActive 0 yields a zero pre-rotation.
void SceneBuilder::readNodeProperties(KFbxNode& node, const PropertyTable& properties) const {
    const KFbxVector4 zero(0, 0, 0, 1);
    const KFbxVector4 one(1, 1, 1, 1);
    node.transform.translation = properties.vector3("Lcl Translation", zero);
    node.transform.rotation = properties.vector3("Lcl Rotation", zero);
    node.transform.scaling = properties.vector3("Lcl Scaling", one);
    node.transform.rotationOffset = properties.vector3("RotationOffset", zero);
    node.transform.rotationPivot = properties.vector3("RotationPivot", zero);
    node.transform.preRotation = properties.vector3("PreRotation", zero);
    node.transform.postRotation = properties.vector3("PostRotation", zero);
    node.transform.scalingOffset = properties.vector3("ScalingOffset", zero);
    node.transform.scalingPivot = properties.vector3("ScalingPivot", zero);
    node.transform.order = rotationOrderFromFile(properties.integer("RotationOrder", 0));
    node.transform.inheritType =
        inheritTypeFromFile(properties.integer("InheritType", static_cast<int64_t>(InheritType::RSrs)));
    if (!rotationActive(properties)) {
        node.transform.order = RotationOrder::XYZ;
        node.transform.preRotation = zero;
        node.transform.postRotation = zero;
    }
    node.geometricTranslation = properties.vector3("GeometricTranslation", zero);
    node.geometricRotation = properties.vector3("GeometricRotation", zero);
    node.geometricScaling = properties.vector3("GeometricScaling", one);
}

// A model's parent is the first model (or the scene root) it is connected to; children are listed in
// the order of their connections.
void SceneBuilder::linkParents() {
    // First pass: each model takes the first object-to-object connection that points at a Model or
    // the root, in connectionsFrom order. Property connections are skipped, and a model with none
    // keeps kNoParent and joins no tree.
    const int objectCount = static_cast<int>(graph.objects().size());
    for (int object = 0; object < objectCount; ++object) {
        if (nodeOf[static_cast<size_t>(object)] == nullptr) {
            continue;
        }
        for (const Connection* connection : graph.connectionsFrom(object)) {
            if (!connection->toProperty &&
                (connection->parent == Connection::kRoot || isA(connection->parent, "Model"))) {
                parentOf[static_cast<size_t>(object)] = connection->parent;
                break;
            }
        }
    }
    // Second pass, root first: children attach in the order of their parent's incoming
    // connections. Matching parentOf means a model connected to both A and B joins only the parent
    // chosen above, and the null-parent check keeps a repeated connection from adding a child
    // twice.
    for (int parent = Connection::kRoot; parent < objectCount; ++parent) {
        KFbxNode* parentNode =
            parent == Connection::kRoot ? content->root.get() : nodeOf[static_cast<size_t>(parent)];
        if (parentNode == nullptr) {
            continue;
        }
        for (const Connection* connection : graph.connectionsTo(parent)) {
            KFbxNode* child = nodeOf[static_cast<size_t>(connection->child)];
            if (child != nullptr && child->parent == nullptr &&
                parentOf[static_cast<size_t>(connection->child)] == parent) {
                child->parent = parentNode;
                parentNode->children.push_back(child);
            }
        }
    }
}

// Walks every model's parent chain once, remembering depths, so that cycles and absurdly deep
// hierarchies are refused before anything recurses or loops over them.
void SceneBuilder::checkHierarchy() const {
    // Depth -1 means not yet seen, -2 means on the walk now in progress, and any other value is
    // the distance to the chain's end, so each object's depth is set once and the check stays
    // linear.
    constexpr int kUnknownDepth = -1;
    constexpr int kOnPath = -2;
    std::vector<int> depth(parentOf.size(), kUnknownDepth);
    std::vector<int> path;
    for (size_t start = 0; start < parentOf.size(); ++start) {
        int object = static_cast<int>(start);
        path.clear();
        while (object >= 0 && depth[static_cast<size_t>(object)] == kUnknownDepth) {
            depth[static_cast<size_t>(object)] = kOnPath;
            path.push_back(object);
            object = parentOf[static_cast<size_t>(object)];
        }
        // Stopping on an object still marked on-path means the chain led back into itself, e.g. A
        // whose parent is B whose parent is A.
        if (object >= 0 && depth[static_cast<size_t>(object)] == kOnPath) {
            throw Refusal("models are connected in a cycle");
        }
        // Depths are handed out from the stop point back down the path: for C→B→A→root, A gets 1,
        // B 2 and C 3; a later start D under C stops at C and gets 4.
        int below = object >= 0 ? depth[static_cast<size_t>(object)] : 0;
        for (auto visited = path.rbegin(); visited != path.rend(); ++visited) {
            if (++below > kMaxHierarchyDepth) {
                throw Refusal("the model hierarchy is too deep");
            }
            depth[static_cast<size_t>(*visited)] = below;
        }
    }
}

// 6.x models carry their type and geometry themselves; 7.x models get them from a connected Geometry
// or NodeAttribute object.
void SceneBuilder::createAttributes() {
    // Models whose source is not a mesh get a bare KFbxNodeAttribute carrying only the mapped
    // type, eUNIDENTIFIED included; the attribute and the node then point at each other.
    const std::vector<Object>& objects = graph.objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        KFbxNode* node = nodeOf[i];
        if (node == nullptr) {
            continue;
        }
        const int model = static_cast<int>(i);
        const int source = attributeSourceOf(model);
        if (source < 0) {
            continue;
        }
        const KFbxNodeAttribute::EAttributeType type =
            attributeType(objects[static_cast<size_t>(source)].subtype);
        KFbxNodeAttribute* attribute = nullptr;
        if (type == KFbxNodeAttribute::eMESH) {
            attribute = &buildMesh(model, source);
        } else {
            content->attributes.emplace_back(new KFbxNodeAttribute(type));
            attribute = content->attributes.back().get();
        }
        attribute->node = node;
        node->attribute = attribute;
    }
}

// For 6.x the model is its own source when its subtype is non-empty; for 7.x it is the first
// object-to-object connection coming from a Geometry or NodeAttribute, property links ignored. -1
// means no attribute.
int SceneBuilder::attributeSourceOf(int model) const {
    if (!graph.isVersion7()) {
        return graph.objects()[static_cast<size_t>(model)].subtype.empty() ? -1 : model;
    }
    for (const Connection* connection : graph.connectionsTo(model)) {
        if (!connection->toProperty &&
            (isA(connection->child, "Geometry") || isA(connection->child, "NodeAttribute"))) {
            return connection->child;
        }
    }
    return -1;
}

} // namespace fbxscene
