/*
 * Scene-graph node queries: children, mesh attribute, and transforms at a time in the scene's
 * current take. Static transform parts are overridden axis by axis by that take's animation
 * curves. The local matrix is built from those parts, and the global matrix is composed from the
 * root down. Geometric offsets are returned as stored, ignoring the pivot set.
 */
#include "KFbxNode.h"

#include "KFbxMesh.h"
#include "SceneContent.h"
#include "Transform.h"

#include <vector>

namespace {

// An explicit stack replaces recursion, so deep hierarchies cannot exhaust the call stack. Each
// pushed child is counted, but the node itself is not: a root with two children, one of which has
// three, gives 5.
int countDescendants(const KFbxNode& node) {
    int count = 0;
    std::vector<const KFbxNode*> pending{&node};
    while (!pending.empty()) {
        const KFbxNode* next = pending.back();
        pending.pop_back();
        for (int i = 0; i < next->GetChildCount(); ++i) {
            pending.push_back(next->GetChild(i));
            ++count;
        }
    }
    return count;
}

} // namespace

KFbxNode::~KFbxNode() = default;

int KFbxNode::GetChildCount(bool recursive) const {
    return recursive ? countDescendants(*this) : static_cast<int>(children.size());
}

KFbxNode* KFbxNode::GetChild(int index) const {
    return index >= 0 && index < static_cast<int>(children.size()) ? children[static_cast<size_t>(index)]
                                                                   : nullptr;
}

KFbxMesh* KFbxNode::GetMesh() const {
    // The static_cast relies on an attribute reporting eMESH being a KFbxMesh.
    return attribute != nullptr && attribute->GetAttributeType() == KFbxNodeAttribute::eMESH
               ? static_cast<KFbxMesh*>(attribute)
               : nullptr;
}

fbxscene::TransformParts KFbxNode::partsAt(KTime time) const {
    fbxscene::TransformParts parts = transform;
    // A node without a scene uses take 0. A negative currentTake becomes a huge size_t, fails the
    // next test, and leaves the static parts in place.
    const size_t take = scene != nullptr ? static_cast<size_t>(scene->currentTake) : 0;
    if (take < takeCurves.size()) {
        KFbxVector4* animated[fbxscene::kTransformPartCount] = {&parts.translation, &parts.rotation,
                                                                &parts.scaling};
        for (int part = 0; part < fbxscene::kTransformPartCount; ++part) {
            for (int axis = 0; axis < fbxscene::kAxisCount; ++axis) {
                const int channel = fbxscene::transformChannel(part, axis);
                // A null curve keeps the static value for that axis. So animating only rotation Y
                // leaves rotation X and Z as set in `transform`.
                if (const fbxscene::Curve* curve = takeCurves[take][static_cast<size_t>(channel)]) {
                    (*animated[part])[axis] = curve->evaluate(time.Get());
                }
            }
        }
    }
    return parts;
}

KFbxXMatrix KFbxNode::GetLocalFromCurrentTake(KTime time) const {
    return fbxscene::localTransform(partsAt(time));
}

// From the root down, as each node's inherit type needs its parent's global transform and own scaling.
// The builder refuses parent cycles, so the walk up ends at the root.
KFbxXMatrix KFbxNode::GetGlobalFromCurrentTake(KTime time, EPivotSet /*pivotSet*/) const {
    std::vector<const KFbxNode*> chain;
    // The chain runs from this node up to the root and is then walked in reverse.
    for (const KFbxNode* node = this; node != nullptr; node = node->parent) {
        chain.push_back(node);
    }
    KFbxXMatrix global;
    // The root sees unit parent scaling. After that, each node's animated scaling is passed on to
    // its child.
    KFbxVector4 parentScaling(1, 1, 1);
    for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
        const fbxscene::TransformParts parts = (*node)->partsAt(time);
        global = fbxscene::globalTransform(global, parentScaling, parts);
        parentScaling = parts.scaling;
    }
    return global;
}

// Geometric offsets are neither animated nor affected by the pivot set.
KFbxVector4 KFbxNode::GetGeometricTranslation(EPivotSet /*pivotSet*/) const {
    return geometricTranslation;
}
KFbxVector4 KFbxNode::GetGeometricRotation(EPivotSet /*pivotSet*/) const {
    return geometricRotation;
}
KFbxVector4 KFbxNode::GetGeometricScaling(EPivotSet /*pivotSet*/) const {
    return geometricScaling;
}
