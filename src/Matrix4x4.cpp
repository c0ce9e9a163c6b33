/*
 * A 4x4 float matrix stored column-major: transform builds each output component from m[r],
 * m[r+4], m[r+8] and m[r+12]. The rotation setters pass the angle's sine and cosine with a pair of
 * axis indices to writePlaneRotation, then return the matrix so a call can feed straight into
 * transform.
 */
#include "Matrix4x4.h"

#include "ColumnMajor.h"

#include <cmath>

Matrix4x4::Matrix4x4() {
    loadIdentity();
}

void Matrix4x4::loadIdentity() {
    writeIdentity(m);
}

Matrix4x4& Matrix4x4::setPlaneRotation(float radians, int i, int j) {
    writePlaneRotation(m, i, j, std::sin(radians), std::cos(radians));
    return *this;
}

Matrix4x4& Matrix4x4::setRotationX(float radians) {
    return setPlaneRotation(radians, 1, 2);
}

Matrix4x4& Matrix4x4::setRotationY(float radians) {
    return setPlaneRotation(radians, 2, 0);
}

Matrix4x4& Matrix4x4::setRotationZ(float radians) {
    return setPlaneRotation(radians, 0, 1);
}

void Matrix4x4::transform(const Vector3D& v, Vector3D& out) const {
    // The components are copied first so that out may be the same object as v.
    const float vx = v.x, vy = v.y, vz = v.z, vw = v.w;
    out.x = m[0] * vx + m[4] * vy + m[8] * vz + m[12] * vw;
    out.y = m[1] * vx + m[5] * vy + m[9] * vz + m[13] * vw;
    out.z = m[2] * vx + m[6] * vy + m[10] * vz + m[14] * vw;
    out.w = m[3] * vx + m[7] * vy + m[11] * vz + m[15] * vw;
}
