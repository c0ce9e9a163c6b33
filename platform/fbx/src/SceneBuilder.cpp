#include "SceneBuilder.h"

#include "KFbxMesh.h"
#include "Refusal.h"
#include "Transform.h"

namespace fbxscene {

namespace {

constexpr int kNoParent = -2;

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

} // namespace

std::unique_ptr<SceneContent> SceneBuilder::emptyScene() {
    auto content = std::make_unique<SceneContent>();
    content->root.reset(new KFbxNode());
    content->root->mName = "RootNode";
    content->root->mScene = content.get();
    content->takes.push_back(std::make_unique<KFbxTakeInfo>());
    content->takes.back()->mName = "Default";
    content->takeNames.push_back(std::make_unique<KString>("Default"));
    return content;
}

std::unique_ptr<SceneContent> SceneBuilder::build(const fbxdoc::Document& document) {
    SceneBuilder builder(document);
    builder.createNodes();
    builder.linkParents();
    builder.checkHierarchy();
    builder.createMaterialsAndTextures();
    builder.createAttributes();
    if (builder.mGraph.isVersion7()) {
        builder.readTakes7();
    } else {
        builder.readTakes6();
    }
    return std::move(builder.mContent);
}

SceneBuilder::SceneBuilder(const fbxdoc::Document& document)
    : mDocument(document), mGraph(document), mContent(emptyScene()) {
    const size_t objectCount = mGraph.objects().size();
    mNodeOf.assign(objectCount, nullptr);
    mMaterialOf.assign(objectCount, nullptr);
    mTextureOf.assign(objectCount, nullptr);
    mParentOf.assign(objectCount, kNoParent);
    mCurveOf.assign(objectCount, nullptr);
}

bool SceneBuilder::isA(int object, const char* recordName) const {
    return object >= 0 && mGraph.objects()[static_cast<size_t>(object)].record->name == recordName;
}

KFbxNode& SceneBuilder::addNode(const std::string& name) {
    mContent->nodes.emplace_back(new KFbxNode());
    KFbxNode& node = *mContent->nodes.back();
    node.mName = name;
    node.mScene = mContent.get();
    return node;
}

void SceneBuilder::createNodes() {
    const std::vector<Object>& objects = mGraph.objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].record->name == "Model") {
            KFbxNode& node = addNode(objects[i].name);
            readNodeProperties(node, mGraph.properties(static_cast<int>(i)));
            mNodeOf[i] = &node;
        }
    }
}

void SceneBuilder::readNodeProperties(KFbxNode& node, const PropertyTable& properties) const {
    const KFbxVector4 zero(0, 0, 0, 1);
    const KFbxVector4 one(1, 1, 1, 1);
    node.mTransform.translation = properties.vector3("Lcl Translation", zero);
    node.mTransform.rotation = properties.vector3("Lcl Rotation", zero);
    node.mTransform.scaling = properties.vector3("Lcl Scaling", one);
    node.mTransform.rotationOffset = properties.vector3("RotationOffset", zero);
    node.mTransform.rotationPivot = properties.vector3("RotationPivot", zero);
    node.mTransform.preRotation = properties.vector3("PreRotation", zero);
    node.mTransform.postRotation = properties.vector3("PostRotation", zero);
    node.mTransform.scalingOffset = properties.vector3("ScalingOffset", zero);
    node.mTransform.scalingPivot = properties.vector3("ScalingPivot", zero);
    node.mTransform.order = rotationOrderFromFile(properties.integer("RotationOrder", 0));
    node.mTransform.ignoresParentScale = properties.integer("InheritType", 0) == 2;
    node.mGeometricTranslation = properties.vector3("GeometricTranslation", zero);
    node.mGeometricRotation = properties.vector3("GeometricRotation", zero);
    node.mGeometricScaling = properties.vector3("GeometricScaling", one);
}

// A model's parent is the first model (or the scene root) it is connected to; children are listed in
// the order of their connections.
void SceneBuilder::linkParents() {
    const int objectCount = static_cast<int>(mGraph.objects().size());
    for (int object = 0; object < objectCount; ++object) {
        if (mNodeOf[static_cast<size_t>(object)] == nullptr) {
            continue;
        }
        for (const Connection* connection : mGraph.connectionsFrom(object)) {
            if (!connection->toProperty &&
                (connection->parent == Connection::kRoot || isA(connection->parent, "Model"))) {
                mParentOf[static_cast<size_t>(object)] = connection->parent;
                break;
            }
        }
    }
    for (int parent = Connection::kRoot; parent < objectCount; ++parent) {
        KFbxNode* parentNode =
            parent == Connection::kRoot ? mContent->root.get() : mNodeOf[static_cast<size_t>(parent)];
        if (parentNode == nullptr) {
            continue;
        }
        for (const Connection* connection : mGraph.connectionsTo(parent)) {
            KFbxNode* child = mNodeOf[static_cast<size_t>(connection->child)];
            if (child != nullptr && child->mParent == nullptr &&
                mParentOf[static_cast<size_t>(connection->child)] == parent) {
                child->mParent = parentNode;
                parentNode->mChildren.push_back(child);
            }
        }
    }
}

// Walks every model's parent chain once, remembering depths, so that cycles and absurdly deep
// hierarchies are refused before anything recurses or loops over them.
void SceneBuilder::checkHierarchy() const {
    constexpr int kUnknownDepth = -1;
    constexpr int kOnPath = -2;
    std::vector<int> depth(mParentOf.size(), kUnknownDepth);
    std::vector<int> path;
    for (size_t start = 0; start < mParentOf.size(); ++start) {
        int object = static_cast<int>(start);
        path.clear();
        while (object >= 0 && depth[static_cast<size_t>(object)] == kUnknownDepth) {
            depth[static_cast<size_t>(object)] = kOnPath;
            path.push_back(object);
            object = mParentOf[static_cast<size_t>(object)];
        }
        if (object >= 0 && depth[static_cast<size_t>(object)] == kOnPath) {
            throw Refusal("models are connected in a cycle");
        }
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
    const std::vector<Object>& objects = mGraph.objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        KFbxNode* node = mNodeOf[i];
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
            mContent->attributes.emplace_back(new KFbxNodeAttribute(type));
            attribute = mContent->attributes.back().get();
        }
        attribute->mNode = node;
        node->mAttribute = attribute;
    }
}

int SceneBuilder::attributeSourceOf(int model) const {
    if (!mGraph.isVersion7()) {
        return mGraph.objects()[static_cast<size_t>(model)].subtype.empty() ? -1 : model;
    }
    for (const Connection* connection : mGraph.connectionsTo(model)) {
        if (!connection->toProperty &&
            (isA(connection->child, "Geometry") || isA(connection->child, "NodeAttribute"))) {
            return connection->child;
        }
    }
    return -1;
}

} // namespace fbxscene
