/*
 * A plane held as a normal and an intercept, with normal · p + intercept = 0 for every point p on
 * it. Once the normal has unit length, getDistance gives a signed distance that is positive on the
 * side the normal points to.
 */
#include "MathPlane.h"

MathPlane::MathPlane() : normal(0.0f, 0.0f, 0.0f), intercept(0.0f) {}

void MathPlane::setFromPoints(const Vec3& p0, const Vec3& p1, const Vec3& p2) {
    // Points in counter-clockwise order seen from the front give a normal pointing towards that
    // side. Collinear points give a zero normal, which normalize leaves at zero.
    normal = (p1 - p0).cross(p2 - p0);
    normal.normalize();
    calculateIntercept(p0);
}

void MathPlane::calculateIntercept(const Vec3& p) {
    intercept = -normal.dot(p);
}

void MathPlane::normalize() {
    const float l = normal.getLength();
    normal /= l;
    intercept = intercept / l;
}

float MathPlane::getDistance(const Vec3& p) const {
    return p.dot(normal) + intercept;
}

int MathPlane::classifyPoint(const Vec3& p) const {
    // Points within 0.01 on either side count as on the plane.
    const float tolerance = 0.01f;
    const float d = getDistance(p);
    if (d > tolerance) {
        return POINT_IN_FRONT_OF_PLANE;
    }
    if (d < -tolerance) {
        return POINT_BEHIND_PLANE;
    }
    return POINT_ON_PLANE;
}

bool MathPlane::intersect3(const MathPlane& p2, const MathPlane& p3, Vec3& result) const {
    // This is zero when the three normals lie in one plane, as with any two parallel planes; no
    // single common point exists then.
    const float denominator = normal.dot(p2.normal.cross(p3.normal));
    if (denominator == 0.0f) {
        return false;
    }
    const Vec3 temp1 = p2.normal.cross(p3.normal) * intercept;
    const Vec3 temp2 = p3.normal.cross(normal) * p2.intercept;
    const Vec3 temp3 = normal.cross(p2.normal) * p3.intercept;
    result = (temp1 + temp2 + temp3) / -denominator;
    return true;
}

MathPlane MathPlane::lerp(const MathPlane& p2, float factor) const {
    MathPlane result;
    result.normal = normal * (1.0f - factor) + p2.normal * factor;
    result.normal.normalize();
    result.intercept = (1.0f - factor) * intercept + factor * p2.intercept;
    return result;
}

bool MathPlane::operator==(const MathPlane& p) const {
    return normal == p.normal && intercept == p.intercept;
}
