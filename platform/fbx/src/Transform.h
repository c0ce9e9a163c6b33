// Euler rotations in the orders a node may ask for, and the local transform of a node.
#pragma once

#include "KFbxMath.h"

namespace fbxscene {

// The first letter is the axis applied first: XYZ rotates about X, then Y, then Z.
enum class RotationOrder { XYZ = 0, XZY, YZX, YXZ, ZXY, ZYX };

// Maps the file's RotationOrder value; spheric XYZ (6) and unknown values give XYZ.
RotationOrder rotationOrderFromFile(long long value);

KFbxXMatrix eulerRotation(const KFbxVector4& degrees, RotationOrder order);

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
};

// T * Roff * Rp * Rpre * R * Rpost^-1 * Rp^-1 * Soff * Sp * S * Sp^-1; pre- and post-rotation are XYZ.
KFbxXMatrix localTransform(const TransformParts& parts);

} // namespace fbxscene
