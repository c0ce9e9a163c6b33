// Euler rotations in the orders a node may ask for, and the local transform of a node.
#pragma once

#include "FbxTransformParts.h"
#include "KFbxMath.h"

namespace fbxscene {

// Maps the file's RotationOrder value; spheric XYZ (6) and unknown values give XYZ.
RotationOrder rotationOrderFromFile(long long value);
// Maps the file's InheritType value; unknown values give RSrs.
InheritType inheritTypeFromFile(long long value);

KFbxXMatrix eulerRotation(const KFbxVector4& degrees, RotationOrder order);

// T * Roff * Rp * Rpre * R * Rpost^-1 * Rp^-1 * Soff * Sp * S * Sp^-1; pre- and post-rotation are XYZ.
KFbxXMatrix localTransform(const TransformParts& parts);

// The node's global transform from its parent's global transform, the parent's own scaling (its
// TransformParts::scaling) and the node's parts, as the node's inherit type says.
KFbxXMatrix globalTransform(const KFbxXMatrix& parentGlobal, const KFbxVector4& parentScaling,
                            const TransformParts& parts);

} // namespace fbxscene
