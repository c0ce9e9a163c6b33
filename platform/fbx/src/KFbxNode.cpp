#include "KFbxNode.h"

#include "KFbxMesh.h"
#include "SceneContent.h"
#include "Transform.h"

#include <vector>

namespace {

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
    return attribute != nullptr && attribute->GetAttributeType() == KFbxNodeAttribute::eMESH
               ? static_cast<KFbxMesh*>(attribute)
               : nullptr;
}

KFbxXMatrix KFbxNode::GetLocalFromCurrentTake(KTime time) const {
    fbxscene::TransformParts parts = transform;
    const size_t take = scene != nullptr ? static_cast<size_t>(scene->currentTake) : 0;
    if (take < takeCurves.size()) {
        KFbxVector4* animated[fbxscene::kTransformPartCount] = {&parts.translation, &parts.rotation,
                                                                &parts.scaling};
        for (int part = 0; part < fbxscene::kTransformPartCount; ++part) {
            for (int axis = 0; axis < fbxscene::kAxisCount; ++axis) {
                const int channel = fbxscene::transformChannel(part, axis);
                if (const fbxscene::Curve* curve = takeCurves[take][static_cast<size_t>(channel)]) {
                    (*animated[part])[axis] = curve->evaluate(time.Get());
                }
            }
        }
    }
    return fbxscene::localTransform(parts);
}

// The builder refuses parent cycles, so the walk up ends at the root.
KFbxXMatrix KFbxNode::GetGlobalFromCurrentTake(KTime time, EPivotSet /*pivotSet*/) const {
    KFbxXMatrix global = GetLocalFromCurrentTake(time);
    for (const KFbxNode* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
        global = ancestor->GetLocalFromCurrentTake(time) * global;
    }
    return global;
}

KFbxVector4 KFbxNode::GetGeometricTranslation(EPivotSet /*pivotSet*/) const {
    return geometricTranslation;
}
KFbxVector4 KFbxNode::GetGeometricRotation(EPivotSet /*pivotSet*/) const {
    return geometricRotation;
}
KFbxVector4 KFbxNode::GetGeometricScaling(EPivotSet /*pivotSet*/) const {
    return geometricScaling;
}
