#pragma once

#include "MathVector.h"

// The maths library's plane: the points p with dot(normal, p) + intercept = 0.
class MathPlane {
public:
    enum { POINT_ON_PLANE = 0, POINT_IN_FRONT_OF_PLANE = 1, POINT_BEHIND_PLANE = 2 };

    Vec3 normal;
    float intercept;

    MathPlane();

    void setFromPoints(const Vec3& p0, const Vec3& p1, const Vec3& p2);
    void calculateIntercept(const Vec3& p);
    // Brings the normal to unit length, scaling the intercept with it; a zero normal is outside its contract.
    void normalize();
    float getDistance(const Vec3& p) const;
    // Points within 0.01 of the plane lie on it.
    int classifyPoint(const Vec3& p) const;
    // The common point of the three planes; false, with result untouched, when they have no single common
    // point.
    bool intersect3(const MathPlane& p2, const MathPlane& p3, Vec3& result) const;
    // The normals are blended and renormalized; the intercepts are blended only.
    MathPlane lerp(const MathPlane& p2, float factor) const;
    bool operator==(const MathPlane& p) const;
};
