// The static transform properties of a node, from which its local transform is built.
#pragma once

#include "KFbxMath.h"

namespace fbxscene {

// The first letter is the axis applied first: XYZ rotates about X, then Y, then Z.
enum class RotationOrder { XYZ = 0, XZY, YZX, YXZ, ZXY, ZYX };

struct TransformParts {
    KFbxVector4 translation{0, 0, 0, 1};
    KFbxVector4 rotation{0, 0, 0, 1};
    KFbxVector4 scaling{1, 1, 1, 1};
    KFbxVector4 rotationOffset{0, 0, 0, 1};
    KFbxVector4 rotationPivot{0, 0, 0, 1};
    KFbxVector4 preRotation{0, 0, 0, 1};
    KFbxVector4 postRotation{0, 0, 0, 1};
    KFbxVector4 scalingOffset{0, 0, 0, 1};
    KFbxVector4 scalingPivot{0, 0, 0, 1};
    RotationOrder order = RotationOrder::XYZ;
    // InheritType 2 (Maya's segment scale compensation): the parent's scale reaches the node's
    // translation but not its rotation and scale. Types 0 and 1 take the parent's global as it is.
    bool ignoresParentScale = false;
};

} // namespace fbxscene
