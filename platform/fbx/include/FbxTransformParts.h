// The static transform properties of a node, from which its local transform is built.
#pragma once

#include "KFbxMath.h"

namespace fbxscene {

// The first letter is the axis applied first: XYZ rotates about X, then Y, then Z.
enum class RotationOrder { XYZ = 0, XZY, YZX, YXZ, ZXY, ZYX };

// How a node takes on its parent's transform, named after the order of the parent's rotation (R) and
// scale (S) and the node's own (r, s): RrSs keeps the parent's scale off the node's rotation, RSrs is the
// plain product of the matrices, Rrs passes on no scale of the parent's own (Maya's segment scale
// compensation).
enum class InheritType { RrSs = 0, RSrs = 1, Rrs = 2 };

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
    InheritType inheritType = InheritType::RSrs;
};

// The animatable parts of a node's transform. Each has three channels, one per axis, and a take keeps
// a node's curves as channels numbered part by part: translation x, y, z, rotation x, y, z, scaling x, y, z.
enum TransformPart { kTranslationPart = 0, kRotationPart, kScalingPart, kTransformPartCount };
constexpr int kAxisCount = 3;
constexpr int kTransformChannelCount = kTransformPartCount * kAxisCount;

constexpr int transformChannel(int part, int axis) {
    return part * kAxisCount + axis;
}

} // namespace fbxscene
