#include "Transform.h"

#include <cmath>

namespace fbxscene {

namespace {

constexpr double kPi = 3.14159265358979323846;

KFbxXMatrix axisRotation(int axis, double degrees) {
    const double radians = degrees * kPi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    KFbxXMatrix rotation;
    rotation[a][a] = c;
    rotation[a][b] = s;
    rotation[b][a] = -s;
    rotation[b][b] = c;
    return rotation;
}

KFbxXMatrix translation(const KFbxVector4& offset) {
    KFbxXMatrix matrix;
    matrix.SetT(offset);
    return matrix;
}

KFbxXMatrix inverseTranslation(const KFbxVector4& offset) {
    return translation(KFbxVector4(-offset[0], -offset[1], -offset[2]));
}

} // namespace

RotationOrder rotationOrderFromFile(long long value) {
    return value >= 0 && value <= 5 ? static_cast<RotationOrder>(value) : RotationOrder::XYZ;
}

KFbxXMatrix eulerRotation(const KFbxVector4& degrees, RotationOrder order) {
    static const int kAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
    const int* axes = kAxes[static_cast<int>(order)];
    KFbxXMatrix rotation;
    for (int i = 0; i < 3; ++i) {
        rotation = axisRotation(axes[i], degrees[axes[i]]) * rotation;
    }
    return rotation;
}

KFbxXMatrix localTransform(const TransformParts& parts) {
    KFbxXMatrix scaling;
    scaling.SetS(parts.scaling);
    const KFbxXMatrix preRotation = eulerRotation(parts.preRotation, RotationOrder::XYZ);
    const KFbxXMatrix postRotation = eulerRotation(parts.postRotation, RotationOrder::XYZ);
    return translation(parts.translation) * translation(parts.rotationOffset) *
           translation(parts.rotationPivot) * preRotation * eulerRotation(parts.rotation, parts.order) *
           postRotation.Inverse() * inverseTranslation(parts.rotationPivot) *
           translation(parts.scalingOffset) * translation(parts.scalingPivot) * scaling *
           inverseTranslation(parts.scalingPivot);
}

} // namespace fbxscene
