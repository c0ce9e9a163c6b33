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
    return recursive ? countDescendants(*this) : static_cast<int>(mChildren.size());
}

KFbxNode* KFbxNode::GetChild(int index) const {
    return index >= 0 && index < static_cast<int>(mChildren.size()) ? mChildren[static_cast<size_t>(index)]
                                                                    : nullptr;
}

KFbxMesh* KFbxNode::GetMesh() const {
    return mAttribute != nullptr && mAttribute->GetAttributeType() == KFbxNodeAttribute::eMESH
               ? static_cast<KFbxMesh*>(mAttribute)
               : nullptr;
}

fbxscene::TransformParts KFbxNode::partsAt(KTime time) const {
    fbxscene::TransformParts parts = mTransform;
    const size_t take = mScene != nullptr ? static_cast<size_t>(mScene->currentTake) : 0;
    if (take < mTakeCurves.size()) {
        KFbxVector4* channels[3] = {&parts.translation, &parts.rotation, &parts.scaling};
        for (size_t channel = 0; channel < 9; ++channel) {
            if (const fbxscene::Curve* curve = mTakeCurves[take][channel]) {
                (*channels[channel / 3])[static_cast<int>(channel % 3)] = curve->evaluate(time.Get());
            }
        }
    }
    return parts;
}

KFbxXMatrix KFbxNode::GetLocalFromCurrentTake(KTime time) const {
    return fbxscene::localTransform(partsAt(time));
}

// The builder refuses parent cycles and deep hierarchies, so the recursion ends at the root. A node
// that ignores its parent's scale (InheritType 2, Maya's segment scale compensation) still has its
// translation scaled by the parent, but undoes the parent's own scale before its rotation and scale.
KFbxXMatrix KFbxNode::GetGlobalFromCurrentTake(KTime time, EPivotSet pivotSet) const {
    const KFbxXMatrix local = GetLocalFromCurrentTake(time);
    if (mParent == nullptr) {
        return local;
    }
    const KFbxXMatrix parentGlobal = mParent->GetGlobalFromCurrentTake(time, pivotSet);
    if (!mTransform.ignoresParentScale) {
        return parentGlobal * local;
    }
    KFbxXMatrix translation;
    translation.SetT(partsAt(time).translation);
    KFbxXMatrix parentScale;
    parentScale.SetS(mParent->partsAt(time).scaling);
    return parentGlobal * translation * parentScale.Inverse() * translation.Inverse() * local;
}

KFbxVector4 KFbxNode::GetGeometricTranslation(EPivotSet /*pivotSet*/) const {
    return mGeometricTranslation;
}
KFbxVector4 KFbxNode::GetGeometricRotation(EPivotSet /*pivotSet*/) const {
    return mGeometricRotation;
}
KFbxVector4 KFbxNode::GetGeometricScaling(EPivotSet /*pivotSet*/) const {
    return mGeometricScaling;
}
