#pragma once

#include "Vector3D.h"

// The game's 4x4 matrix in OpenGL's column-major order: row r, column c is m[c * 4 + r].
class Matrix4x4 {
public:
    float m[16];

    Matrix4x4();

    void loadIdentity();
    // Right-handed rotations about the axes, radians; each overwrites all sixteen entries.
    Matrix4x4& setRotationX(float radians);
    Matrix4x4& setRotationY(float radians);
    Matrix4x4& setRotationZ(float radians);

    // out = this * (v.x, v.y, v.z, v.w); v is read whole first, so v and out may be the same vector.
    void transform(const Vector3D& v, Vector3D& out) const;

private:
    Matrix4x4& setPlaneRotation(float radians, int i, int j);
};
