#include "Matrix4x4.h"

#include <cmath>

Matrix4x4::Matrix4x4() {
    loadIdentity();
}

void Matrix4x4::loadIdentity() {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            m[c * 4 + r] = (r == c) ? 1.0f : 0.0f;
        }
    }
}

// A rotation in the plane of axes i and j (turning i towards j), from the identity, so that any earlier
// content, a translation included, is dropped.
Matrix4x4& Matrix4x4::setPlaneRotation(float radians, int i, int j) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    loadIdentity();
    m[i * 4 + i] = c;
    m[i * 4 + j] = s;
    m[j * 4 + i] = -s;
    m[j * 4 + j] = c;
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
    const float vx = v.x, vy = v.y, vz = v.z, vw = v.w;
    out.x = m[0] * vx + m[4] * vy + m[8] * vz + m[12] * vw;
    out.y = m[1] * vx + m[5] * vy + m[9] * vz + m[13] * vw;
    out.z = m[2] * vx + m[6] * vy + m[10] * vz + m[14] * vw;
    out.w = m[3] * vx + m[7] * vy + m[11] * vz + m[15] * vw;
}
