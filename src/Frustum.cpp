/*
 * Builds the six bounding planes of a viewing volume from the camera's shape and placement, then
 * classifies points and spheres against them. setCamInternals must run before setCamDef, because
 * the corners use the near and far half-sizes it stores. Each plane keeps a unit normal and an
 * offset d, so distanceTo gives a signed distance that is positive on the inner side.
 */
#include "Frustum.h"

#include <cmath>

void Plane::setFromPoints(const Vector3D& p1, const Vector3D& p2, const Vector3D& p3) {
    const Vector3D aux1 = p1 - p2;
    const Vector3D aux2 = p3 - p2;
    // The normal is cross(p3 - p2, p1 - p2), so the order of the points decides which side counts
    // as positive.
    normal = Vector3D::cross(aux2, aux1);
    normal.normalize();
    point = p2;
    // d = -n·p2 makes distanceTo(p2) zero: the plane passes through p2.
    d = -normal.dot(normal, point);
}

void Plane::setFromNormalAndPoint(const Vector3D& n, const Vector3D& p) {
    normal = n;
    normal.normalize();
    d = -normal.dot(normal, p);
}

void Plane::setFromEquation(float a, float b, float c, float d) {
    const float l = Vector3D(a, b, c).length();
    normal = Vector3D(a / l, b / l, c / l);
    // Dividing the equation by the length of (a, b, c) makes distanceTo return true distances.
    this->d = d / l;
}

float Plane::distanceTo(const Vector3D& p) const {
    return normal.dot(normal, p) + d;
}

void Frustum::setCamInternals(float angle, float ratio, float nearD, float farD) {
    this->angle = angle;
    this->ratio = ratio;
    this->nearD = nearD;
    this->farD = farD;
    tang = static_cast<float>(std::tan(angle * 0.017453292519943295 * 0.5));
    // nh and nw are the half-height and half-width of the near rectangle, and fh and fw those of
    // the far one. With nearD 1, tang 0.5 and ratio 2, nh is 0.5 and nw is 1.
    nh = nearD * tang;
    nw = nh * ratio;
    fh = farD * tang;
    fw = fh * ratio;
}

void Frustum::setCamDef(const Vector3D& p, const Vector3D& l, const Vector3D& u) {
    // Z points from the look-at point back to the eye, so both plane centers lie along -Z from p.
    Vector3D Z = p - l;
    Z.normalize();
    Vector3D X = Vector3D::cross(u, Z);
    X.normalize();
    const Vector3D Y = Vector3D::cross(Z, X);

    const Vector3D nc = p - Z * nearD;
    const Vector3D fc = p - Z * farD;

    ntl = nc + Y * nh - X * nw;
    ntr = nc + Y * nh + X * nw;
    nbl = nc - Y * nh - X * nw;
    nbr = nc - Y * nh + X * nw;
    ftl = fc + Y * fh - X * fw;
    ftr = fc + Y * fh + X * fw;
    fbl = fc - Y * fh - X * fw;
    fbr = fc - Y * fh + X * fw;

    // The corner order makes every normal point into the frustum.
    planes[TOP].setFromPoints(ntr, ntl, ftl);
    planes[BOTTOM].setFromPoints(nbl, nbr, fbr);
    planes[LEFT].setFromPoints(ntl, nbl, fbl);
    planes[RIGHT].setFromPoints(nbr, ntr, fbr);
    planes[NEARP].setFromPoints(ntl, ntr, nbr);
    planes[FARP].setFromPoints(ftr, ftl, fbl);
}

int Frustum::pointInFrustum(const Vector3D& p) const {
    for (const Plane& plane : planes) {
        // A point is outside as soon as it lies behind any one plane.
        if (plane.distanceTo(p) < 0.0f) {
            return OUTSIDE;
        }
    }
    return INSIDE;
}

int Frustum::sphereInFrustum(const Vector3D& p, float radius) const {
    int result = INSIDE;
    for (const Plane& plane : planes) {
        const float distance = plane.distanceTo(p);
        if (distance < -radius) {
            return OUTSIDE;
        }
        // A sphere whose center is within radius of any plane touches that plane, so it intersects
        // unless another plane puts it fully outside.
        if (distance < radius) {
            result = INTERSECT;
        }
    }
    return result;
}
