// The 3D object's facing and free motion: plain maths, no window needed.
#include "Object3D.h"

#include <gtest/gtest.h>

namespace {

void expectVector(const Vector3D& actual, float x, float y, float z) {
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
    EXPECT_NEAR(actual.z, z, 1e-5f);
}

// The yaw is the heading of the direction in the XZ plane, counter-clockwise from +x seen from above,
// plus the object's yaw offset; the direction is kept as given.
TEST(ObjectFacing, YawFollowsTheDirectionPlusTheOffset) {
    struct Case {
        Vector3D direction;
        float offset;
        float yaw;
    };
    const Case cases[] = {
        {Vector3D(1, 0, 0), 0, 0},     {Vector3D(0, 0, -1), 0, 90}, {Vector3D(0, 0, -2), 0, 90},
        {Vector3D(-1, 0, -1), 0, 135}, {Vector3D(0, 0, 1), 0, -90}, {Vector3D(1, 0, 0), 90, 90},
        {Vector3D(0, 0, -1), 90, 180}, {Vector3D(1, 5, -1), 0, 45}, {Vector3D(-3, 0, 3), 90, -45},
    };
    for (const Case& c : cases) {
        Object3D object;
        object.yawOffset = c.offset;
        object.setDirection(c.direction);
        SCOPED_TRACE(testing::Message() << c.direction.x << "," << c.direction.y << "," << c.direction.z);
        EXPECT_NEAR(object.rotY, c.yaw, 1e-4f);
        expectVector(object.getDirection(), c.direction.x, c.direction.y, c.direction.z);
    }
}

// A zero direction gives no heading: the object keeps the yaw it had.
TEST(ObjectFacing, ZeroDirectionKeepsTheYaw) {
    Object3D object;
    object.setDirection(Vector3D(0, 0, -1));
    object.setDirection(Vector3D(0, 0, 0));
    EXPECT_FLOAT_EQ(object.rotY, 90.0f);
    expectVector(object.direction, 0, 0, 0);
}

// Turning by a positive angle is counter-clockwise seen from above, the way the yaw grows.
TEST(ObjectFacing, TurnRotatesTheDirectionAboutYAndSetsTheYaw) {
    Object3D object;
    object.yawOffset = 10;
    object.setDirection(Vector3D(0, 0, -1));
    object.turn(60);
    expectVector(object.direction, -0.8660254f, 0, -0.5f);
    EXPECT_NEAR(object.rotY, 160.0f, 1e-4f);
    object.turn(-45);
    expectVector(object.direction, -0.2588190f, 0, -0.9659258f);
    EXPECT_NEAR(object.rotY, 115.0f, 1e-4f);
}

TEST(ObjectFacing, OrbitTurnsThePositionAboutTheOriginAndPitchTiltsDirectionAndUp) {
    Object3D object;
    object.position = Vector3D(0, 2, -10);
    object.direction = Vector3D(0, 0, -1);
    object.orbit(90);
    expectVector(object.position, -10, 2, 0);
    EXPECT_FLOAT_EQ(object.rotY, 90.0f);
    expectVector(object.direction, 0, 0, -1);

    Object3D tilted;
    tilted.pitch(90);
    expectVector(tilted.direction, 0, 1, 0);
    expectVector(tilted.up, 0, 0, 1);
    EXPECT_FLOAT_EQ(tilted.rotX, 90.0f);
}

// Without a physics body an object moves by its own velocity, which its acceleration changes first.
TEST(ObjectFacing, FreeObjectsIntegrateVelocityThenPosition) {
    Object3D object;
    object.setPosition(Vector3D(1, 2, 3));
    object.setVelocity(Vector3D(1, 0, 0));
    object.setAcceleration(Vector3D(0, -10, 0));
    object.update(0.5f);
    expectVector(object.previousPosition, 1, 2, 3);
    expectVector(object.getVelocity(), 1, -5, 0);
    expectVector(object.position, 1.5f, -0.5f, 3);
    object.stop();
    EXPECT_TRUE(object.stopped);
    object.update(1.0f);
    expectVector(object.position, 1.5f, -0.5f, 3);
    object.clearStopped();
    EXPECT_FALSE(object.stopped);
}

// Without a controller the controller's velocity and moves change nothing.
TEST(ObjectFacing, ControllerCallsWithoutAControllerChangeNothing) {
    Object3D object;
    object.setControllerVelocity(Vector3D(1, 2, 3));
    expectVector(object.controllerVelocity, 0, 0, 0);
    object.moveController(1.0f);
    expectVector(object.position, 0, 0, 0);
}

} // namespace
