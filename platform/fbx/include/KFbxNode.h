// A node of the scene tree with its local transform properties and, per take, its animation curves.
#pragma once

#include "FbxTransformParts.h"
#include "KFbxMath.h"
#include "KTime.h"

#include <array>
#include <string>
#include <vector>

class KFbxNodeAttribute;
class KFbxMesh;
namespace fbxscene {
class Curve;
class SceneBuilder;
struct SceneContent;
} // namespace fbxscene

class KFbxNode {
public:
    enum EPivotSet { eSOURCE_SET = 0, eDESTINATION_SET = 1 };

    const char* GetName() const { return name.c_str(); }
    KFbxNode* GetParent() const { return parent; }
    // Direct children, or every descendant when recursive.
    int GetChildCount(bool recursive = false) const;
    KFbxNode* GetChild(int index) const;

    // Null when the node has none.
    KFbxNodeAttribute* GetNodeAttribute() const { return attribute; }
    // The attribute when it is a mesh, else null.
    KFbxMesh* GetMesh() const;

    // The local T * Roff * Rp * Rpre * R * Rpost^-1 * Rp^-1 * Soff * Sp * S * Sp^-1 with the current take's
    // curves at the time, under the parent's global transform as the node's inherit type says (RSrs: the
    // plain product); the geometric transform is not part of it.
    KFbxXMatrix GetGlobalFromCurrentTake(KTime time, EPivotSet pivotSet = eSOURCE_SET) const;
    KFbxXMatrix GetLocalFromCurrentTake(KTime time) const;

    // The offset of the attribute against the node, outside the node's own transform.
    KFbxVector4 GetGeometricTranslation(EPivotSet pivotSet) const;
    KFbxVector4 GetGeometricRotation(EPivotSet pivotSet) const;
    KFbxVector4 GetGeometricScaling(EPivotSet pivotSet) const;

    KFbxNode(const KFbxNode&) = delete;
    KFbxNode& operator=(const KFbxNode&) = delete;
    ~KFbxNode();

private:
    friend class fbxscene::SceneBuilder;
    KFbxNode() = default;

    // The static transform with the current take's curves applied at the time.
    fbxscene::TransformParts partsAt(KTime time) const;

    // A take's curves by fbxscene::transformChannel; null where the channel is not animated.
    using TakeCurves = std::array<const fbxscene::Curve*, fbxscene::kTransformChannelCount>;

    std::string name;
    const fbxscene::SceneContent* scene = nullptr;
    KFbxNode* parent = nullptr;
    std::vector<KFbxNode*> children;
    KFbxNodeAttribute* attribute = nullptr;

    fbxscene::TransformParts transform;
    KFbxVector4 geometricTranslation{0, 0, 0, 1};
    KFbxVector4 geometricRotation{0, 0, 0, 1};
    KFbxVector4 geometricScaling{1, 1, 1, 1};

    // Indexed by take; the "Default" take at 0 and takes without curves for this node have no entry.
    std::vector<TakeCurves> takeCurves;
};
