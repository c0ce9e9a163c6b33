#pragma once

#include "Vector3D.h"

// A plane through the points p with dot(normal, p) + d = 0.
class Plane {
public:
    Vector3D normal;
    Vector3D point;
    float d;

    Plane() {}

    // The normal faces the side from which p1, p2, p3 appear counter-clockwise.
    void setFromPoints(const Vector3D& p1, const Vector3D& p2, const Vector3D& p3);
    void setFromNormalAndPoint(const Vector3D& n, const Vector3D& p);
    void setFromEquation(float a, float b, float c, float d);
    // Signed: positive on the side the normal faces.
    float distanceTo(const Vector3D& p) const;
};

// The camera's view frustum; every plane's normal points into it. setCamInternals must run before
// setCamDef, and setCamDef again whenever the camera moves or the lens changes.
class Frustum {
public:
    enum { OUTSIDE = 0, INTERSECT = 1, INSIDE = 2 };
    enum { TOP = 0, BOTTOM, LEFT, RIGHT, NEARP, FARP, PLANE_COUNT };

    Plane planes[PLANE_COUNT];
    Vector3D ntl, ntr, nbl, nbr;
    Vector3D ftl, ftr, fbl, fbr;
    float nearD, farD;
    float ratio;
    float angle;
    float tang;
    float nw, nh;
    float fw, fh;

    Frustum() {}

    // angle: vertical angle of view in degrees; ratio: width to height.
    void setCamInternals(float angle, float ratio, float nearD, float farD);
    // p: eye point, l: look-at point, u: up vector.
    void setCamDef(const Vector3D& p, const Vector3D& l, const Vector3D& u);
    // OUTSIDE or INSIDE.
    int pointInFrustum(const Vector3D& p) const;
    // OUTSIDE, INTERSECT or INSIDE; a sphere touching a plane from either side is not outside it.
    int sphereInFrustum(const Vector3D& p, float radius) const;
};
