#include "Frustum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Plane, FromPointsFacesTheCounterClockwiseSide) {
    Plane plane;
    plane.setFromPoints(Vector3D(0, 0, 2), Vector3D(1, 0, 2), Vector3D(0, 1, 2));
    // Seen from +z the three points run counter-clockwise.
    EXPECT_FLOAT_EQ(plane.normal.x, 0);
    EXPECT_FLOAT_EQ(plane.normal.y, 0);
    EXPECT_FLOAT_EQ(plane.normal.z, 1);
    EXPECT_FLOAT_EQ(plane.d, -2);
    EXPECT_FLOAT_EQ(plane.point.x, 1);
    EXPECT_FLOAT_EQ(plane.distanceTo(Vector3D(5, 5, 0)), -2);
    EXPECT_FLOAT_EQ(plane.distanceTo(Vector3D(-3, 7, 3)), 1);
}

TEST(Plane, FromNormalAndPointAndFromEquationNormalize) {
    Plane plane;
    plane.setFromNormalAndPoint(Vector3D(0, 3, 4), Vector3D(0, 0, 5));
    EXPECT_FLOAT_EQ(plane.normal.y, 0.6f);
    EXPECT_FLOAT_EQ(plane.normal.z, 0.8f);
    EXPECT_FLOAT_EQ(plane.d, -4);
    plane.setFromEquation(0, 3, 4, -10);
    EXPECT_FLOAT_EQ(plane.normal.y, 0.6f);
    EXPECT_FLOAT_EQ(plane.normal.z, 0.8f);
    EXPECT_FLOAT_EQ(plane.normal.w, 1);
    EXPECT_FLOAT_EQ(plane.d, -2);
    EXPECT_FLOAT_EQ(plane.distanceTo(Vector3D(0, 0, 5)), 2);
}

TEST(Frustum, CamInternalsDeriveTheRectangles) {
    Frustum frustum;
    frustum.setCamInternals(45, 2, 1, 10000);
    const float tang = static_cast<float>(std::tan(45 * 3.141592653589793 / 360));
    EXPECT_FLOAT_EQ(frustum.tang, tang);
    EXPECT_FLOAT_EQ(frustum.nh, tang);
    EXPECT_FLOAT_EQ(frustum.nw, 2 * tang);
    EXPECT_FLOAT_EQ(frustum.fh, 10000 * tang);
    EXPECT_FLOAT_EQ(frustum.fw, 20000 * tang);
}

// A 90 degree square lens at the origin looking down -z: near at z = -1, far at z = -100, the side
// planes through the origin at 45 degrees.
class FrustumClassification : public testing::Test {
protected:
    FrustumClassification() {
        frustum.setCamInternals(90, 1, 1, 100);
        frustum.setCamDef(Vector3D(0, 0, 0), Vector3D(0, 0, -1), Vector3D(0, 1, 0));
    }
    Frustum frustum;
};

TEST_F(FrustumClassification, CornersAndPlanes) {
    EXPECT_FLOAT_EQ(frustum.ntl.x, -1);
    EXPECT_FLOAT_EQ(frustum.ntl.y, 1);
    EXPECT_FLOAT_EQ(frustum.ntl.z, -1);
    EXPECT_FLOAT_EQ(frustum.fbr.x, 100);
    EXPECT_FLOAT_EQ(frustum.fbr.y, -100);
    EXPECT_FLOAT_EQ(frustum.fbr.z, -100);
    const Vector3D centre(0, 0, -50);
    for (const Plane& plane : frustum.planes) {
        EXPECT_GT(plane.distanceTo(centre), 0) << "every normal points into the frustum";
        EXPECT_NEAR(plane.normal.length(), 1, 1e-6f);
    }
    EXPECT_FLOAT_EQ(frustum.planes[Frustum::NEARP].normal.z, -1);
    EXPECT_FLOAT_EQ(frustum.planes[Frustum::NEARP].d, -1);
    EXPECT_FLOAT_EQ(frustum.planes[Frustum::FARP].normal.z, 1);
    EXPECT_FLOAT_EQ(frustum.planes[Frustum::FARP].d, 100);
    EXPECT_LT(frustum.planes[Frustum::TOP].normal.y, 0.0f);
    EXPECT_GT(frustum.planes[Frustum::BOTTOM].normal.y, 0.0f);
    EXPECT_GT(frustum.planes[Frustum::LEFT].normal.x, 0.0f);
    EXPECT_LT(frustum.planes[Frustum::RIGHT].normal.x, 0.0f);
}

TEST_F(FrustumClassification, Spheres) {
    struct Case {
        Vector3D centre;
        float radius;
        int expected;
    };
    const Case cases[] = {
        {Vector3D(0, 0, -50), 1, Frustum::INSIDE},
        {Vector3D(0, 0, 5), 1, Frustum::OUTSIDE},       // behind the eye
        {Vector3D(0, 0, -200), 1, Frustum::OUTSIDE},    // beyond the far plane
        {Vector3D(0, 60, -50), 1, Frustum::OUTSIDE},    // above
        {Vector3D(0, -60, -50), 1, Frustum::OUTSIDE},   // below
        {Vector3D(-60, 0, -50), 1, Frustum::OUTSIDE},   // left
        {Vector3D(60, 0, -50), 1, Frustum::OUTSIDE},    // right
        {Vector3D(60, 0, -50), 20, Frustum::INTERSECT}, // reaches in from the right
        {Vector3D(0, 0, -100), 1, Frustum::INTERSECT},  // on the far plane
        {Vector3D(0, 0, -50), 500, Frustum::INTERSECT}, // holds the whole frustum
        // Both comparisons are strict: exactly the radius behind the near plane is not outside, exactly
        // the radius in front of it is inside.
        {Vector3D(0, 0, -0.5f), 0.5f, Frustum::INTERSECT},
        {Vector3D(0, 0, -0.4f), 0.5f, Frustum::OUTSIDE},
        {Vector3D(0, 0, -1.5f), 0.5f, Frustum::INSIDE},
        // A later plane still rejects a sphere that an earlier one found intersecting.
        {Vector3D(0, 55, -50), 10, Frustum::INTERSECT},
        {Vector3D(0, 115, -115), 10, Frustum::OUTSIDE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.sphereInFrustum(c.centre, c.radius), c.expected)
            << "(" << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << ") r " << c.radius;
    }
}

TEST_F(FrustumClassification, PointsAreInsideOrOutsideOnly) {
    EXPECT_EQ(frustum.pointInFrustum(Vector3D(0, 0, -50)), Frustum::INSIDE);
    EXPECT_EQ(frustum.pointInFrustum(Vector3D(0, 0, -1)), Frustum::INSIDE);
    EXPECT_EQ(frustum.pointInFrustum(Vector3D(0, 0, -0.99f)), Frustum::OUTSIDE);
    EXPECT_EQ(frustum.pointInFrustum(Vector3D(49, 0, -50)), Frustum::INSIDE);
    EXPECT_EQ(frustum.pointInFrustum(Vector3D(51, 0, -50)), Frustum::OUTSIDE);
}

TEST(Frustum, FollowsTheCameraPlacement) {
    Frustum frustum;
    frustum.setCamInternals(45, 4.0f / 3.0f, 1, 10000);
    // Eye at (10, 5, 3) looking along +x.
    frustum.setCamDef(Vector3D(10, 5, 3), Vector3D(20, 5, 3), Vector3D(0, 1, 0));
    EXPECT_EQ(frustum.sphereInFrustum(Vector3D(30, 5, 3), 1), Frustum::INSIDE);
    EXPECT_EQ(frustum.sphereInFrustum(Vector3D(0, 5, 3), 1), Frustum::OUTSIDE);
    // Seen along +x with y up, +z is on the right; the half width at distance 20 is 20 * tan(22.5) * 4/3.
    EXPECT_EQ(frustum.sphereInFrustum(Vector3D(30, 5, 3 + 10), 0.5f), Frustum::INSIDE);
    EXPECT_EQ(frustum.sphereInFrustum(Vector3D(30, 5, 3 + 12), 0.5f), Frustum::OUTSIDE);
    EXPECT_EQ(frustum.sphereInFrustum(Vector3D(30, 5 + 9, 3), 0.5f), Frustum::OUTSIDE);
    EXPECT_EQ(frustum.sphereInFrustum(Vector3D(30, 5 + 7, 3), 0.5f), Frustum::INSIDE);
    // Right and left planes face each other: the right plane's normal points towards -z.
    EXPECT_LT(frustum.planes[Frustum::RIGHT].normal.z, 0);
    EXPECT_GT(frustum.planes[Frustum::LEFT].normal.z, 0);
}

} // namespace
