// Conversions between the SDK's maths types and Bullet's.
#pragma once

#include "NxFoundation.h"

#include <LinearMath/btTransform.h>

namespace nxbt {

inline btVector3 toBt(const NxVec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline NxVec3 toNx(const btVector3& v) {
    return NxVec3(v.x(), v.y(), v.z());
}

inline btMatrix3x3 toBt(const NxMat33& m) {
    const NxVec3 &r0 = m.getRow(0), &r1 = m.getRow(1), &r2 = m.getRow(2);
    return btMatrix3x3(r0.x, r0.y, r0.z, r1.x, r1.y, r1.z, r2.x, r2.y, r2.z);
}
inline NxMat33 toNx(const btMatrix3x3& m) {
    return NxMat33(toNx(m[0]), toNx(m[1]), toNx(m[2]));
}

// A pose with no rotation at the given point, as sweeps and rays take their ends.
inline btTransform at(const btVector3& p) {
    return btTransform(btMatrix3x3::getIdentity(), p);
}

inline btTransform toBt(const NxMat34& m) {
    return btTransform(toBt(m.M), toBt(m.t));
}
inline NxMat34 toNx(const btTransform& t) {
    return NxMat34(toNx(t.getBasis()), toNx(t.getOrigin()));
}

} // namespace nxbt
