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

KFbxXMatrix scalingMatrix(const KFbxVector4& scale) {
    KFbxXMatrix matrix;
    for (int axis = 0; axis < 3; ++axis) {
        matrix[axis][axis] = scale[axis];
    }
    return matrix;
}

// A zero scale has no inverse; it stays zero, so that what it collapsed stays collapsed.
KFbxVector4 reciprocalScale(const KFbxVector4& scale) {
    KFbxVector4 reciprocal(0, 0, 0);
    for (int axis = 0; axis < 3; ++axis) {
        reciprocal[axis] = scale[axis] != 0.0 ? 1.0 / scale[axis] : 0.0;
    }
    return reciprocal;
}

double dot3(const KFbxVector4& a, const KFbxVector4& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Scales the first three components to unit length; false for a (near) zero vector.
bool normalise3(KFbxVector4& v) {
    const double length = std::sqrt(dot3(v, v));
    if (!(length > 1e-300)) {
        return false;
    }
    for (int axis = 0; axis < 3; ++axis) {
        v[axis] /= length;
    }
    return true;
}

// The rotation R of a matrix's linear part L = R * U, U upper triangular (its scale and shear), by
// Gram-Schmidt on the columns; identity when the columns do not span a plane.
KFbxXMatrix rotationOf(const KFbxXMatrix& matrix) {
    KFbxVector4 x(matrix[0][0], matrix[0][1], matrix[0][2], 0);
    KFbxVector4 y(matrix[1][0], matrix[1][1], matrix[1][2], 0);
    if (!normalise3(x)) {
        return KFbxXMatrix();
    }
    y += x * -dot3(x, y);
    if (!normalise3(y)) {
        return KFbxXMatrix();
    }
    const KFbxVector4 z(x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0], 0);
    KFbxXMatrix rotation;
    const KFbxVector4* axes[3] = {&x, &y, &z};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            rotation[column][row] = (*axes[column])[row];
        }
    }
    return rotation;
}

KFbxXMatrix withoutTranslation(KFbxXMatrix matrix) {
    matrix.SetT(KFbxVector4(0, 0, 0));
    return matrix;
}

// Rpre * R * Rpost^-1: the node's own rotation; pre- and post-rotation are XYZ.
KFbxXMatrix ownRotation(const TransformParts& parts) {
    const KFbxXMatrix preRotation = eulerRotation(parts.preRotation, RotationOrder::XYZ);
    const KFbxXMatrix postRotation = eulerRotation(parts.postRotation, RotationOrder::XYZ);
    return preRotation * eulerRotation(parts.rotation, parts.order) * postRotation.Inverse();
}

// The local transform after its translation: Roff * Rp * Rpre * R * Rpost^-1 * Rp^-1 * Soff * Sp * S * Sp^-1.
KFbxXMatrix localAfterTranslation(const TransformParts& parts) {
    return translation(parts.rotationOffset) * translation(parts.rotationPivot) * ownRotation(parts) *
           inverseTranslation(parts.rotationPivot) * translation(parts.scalingOffset) *
           translation(parts.scalingPivot) * scalingMatrix(parts.scaling) *
           inverseTranslation(parts.scalingPivot);
}

// The parent's rotation R and the rest of its linear part U, then the node's r and s: R * r * U * s,
// placed where the parent puts the node's local origin.
KFbxXMatrix globalRrSs(const KFbxXMatrix& parentGlobal, const TransformParts& parts) {
    const KFbxXMatrix parentRotation = rotationOf(parentGlobal);
    const KFbxXMatrix parentScaleShear = parentRotation.Inverse() * withoutTranslation(parentGlobal);
    KFbxXMatrix global =
        parentRotation * ownRotation(parts) * parentScaleShear * scalingMatrix(parts.scaling);
    global.SetT(parentGlobal.MultT(localTransform(parts).GetT()));
    return global;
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

InheritType inheritTypeFromFile(long long value) {
    return value >= 0 && value <= 2 ? static_cast<InheritType>(value) : InheritType::RSrs;
}

KFbxXMatrix localTransform(const TransformParts& parts) {
    return translation(parts.translation) * localAfterTranslation(parts);
}

KFbxXMatrix globalTransform(const KFbxXMatrix& parentGlobal, const KFbxVector4& parentScaling,
                            const TransformParts& parts) {
    switch (parts.inheritType) {
    case InheritType::RrSs:
        return globalRrSs(parentGlobal, parts);
    case InheritType::Rrs:
        // The parent's own scale is undone right after the node's translation, which it still scales.
        return parentGlobal * translation(parts.translation) * scalingMatrix(reciprocalScale(parentScaling)) *
               localAfterTranslation(parts);
    case InheritType::RSrs:
        break;
    }
    return parentGlobal * localTransform(parts);
}

} // namespace fbxscene
