/*
 * Checks the scene's fixed sub-stepping, where time is gathered in 0.025 s sub-steps, at most
 * three per call, with excess dropped. It also checks that a one-off force changes velocity by
 * force times step over mass, that a capsule bounces at about half its impact speed and then
 * sleeps on a cooked mesh, and that a force wakes a sleeping body.
 */
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr NxReal kPi = 3.14159265358979f;

NxReal capsuleMass(NxReal height, NxReal radius, NxReal density) {
    return density * (kPi * radius * radius * height + 4.0f / 3.0f * kPi * radius * radius * radius);
}

using Stepping = PhysicsFixture;

// A body in free fall gains 9.8 x 0.025 of downward speed per sub-step, so its speed counts them.
NxReal subStepsSoFar(const NxActor* body) {
    // Dividing the downward speed by 0.245 counts the sub-steps; for example, a speed of -0.735
    // gives 3.
    return -body->getLinearVelocity().y / (9.8f * 0.025f);
}

TEST_F(Stepping, ShortStepRunsNothingAndKeepsItsTime) {
    NxActor* body = capsuleActor(0.1f, 0.2f, NxVec3(0, 100, 0));
    // 0.01 is under one 0.025 sub-step, so nothing runs and the time is kept.
    step(0.01f);
    EXPECT_NEAR(subStepsSoFar(body), 0, 1e-4);
    step(0.016f); // 0.026 gathered
    EXPECT_NEAR(subStepsSoFar(body), 1, 1e-4);
}

TEST_F(Stepping, LongStepRunsThreeSubStepsAndDropsTheRest) {
    NxActor* body = capsuleActor(0.1f, 0.2f, NxVec3(0, 100, 0));
    // 0.1 would be four sub-steps, but only three run and the remaining 0.025 is dropped.
    step(0.1f);
    EXPECT_NEAR(subStepsSoFar(body), 3, 1e-4);
    step(0.02f); // nothing of the 0.1 is left over; the 0.02 is kept
    EXPECT_NEAR(subStepsSoFar(body), 3, 1e-4);
    // The kept 0.02 plus 0.006 makes 0.026, enough for one more sub-step.
    step(0.006f);
    EXPECT_NEAR(subStepsSoFar(body), 4, 1e-4);
}

using RigidBody = PhysicsFixture;

TEST_F(RigidBody, ForceActsForOneSubStepOnDensityTimesVolume) {
    NxActor* body = capsuleActor(0.1f, 0.2f, NxVec3(0, 100, 0));
    const NxReal mass = capsuleMass(0.1f, 0.2f, 20);
    EXPECT_NEAR(body->getMass(), mass, mass * 1e-4);
    const NxVec3 force(30, 60, -90);
    body->addForce(force, NX_FORCE, true);
    step(kStep);
    // The force acts for one step's worth of time only, so the next step adds gravity alone.
    const NxVec3 expected = force * (kStep / mass) + gravity * kStep;
    NxVec3 v = body->getLinearVelocity();
    EXPECT_NEAR(v.x, expected.x, 1e-3);
    EXPECT_NEAR(v.y, expected.y, 1e-3);
    EXPECT_NEAR(v.z, expected.z, 1e-3);
    step(kStep);
    v = body->getLinearVelocity();
    EXPECT_NEAR(v.x, expected.x, 1e-3);
    EXPECT_NEAR(v.y, expected.y + gravity.y * kStep, 1e-3);
}

TEST_F(RigidBody, CapsuleBouncesOnCookedMeshAndComesToRestOnIt) {
    MeshGeometry geometry;
    geometry.ground(0);
    ASSERT_NE(meshActor(geometry), nullptr);
    NxActor* body = capsuleActor(0.1f, 0.2f, NxVec3(0, 3, 0));
    NxReal impactSpeed = 0, reboundSpeed = 0;
    // Stops at the first step where the vertical speed turns from down to up, giving up after 80
    // steps.
    for (int i = 0; i < 80 && reboundSpeed == 0; ++i) {
        const NxReal before = body->getLinearVelocity().y;
        step(kStep);
        const NxReal after = body->getLinearVelocity().y;
        if (before < 0 && after > 0) {
            impactSpeed = -before;
            reboundSpeed = after;
        }
    }
    // Free fall from y = 3 reaches about sqrt(2 × 9.8 × 3) = 7.7 units per second, so more than 6
    // shows a real impact.
    ASSERT_GT(impactSpeed, 6.0f);
    EXPECT_NEAR(reboundSpeed / impactSpeed, 0.5f, 0.1f);

    runFor(6);
    // The shape sits on the actor's origin, so a capsule at rest has its actor on the ground.
    EXPECT_NEAR(body->getGlobalPosition().y, 0, 0.02f);
    EXPECT_LT(body->getLinearVelocity().magnitude(), 0.05f);
    EXPECT_TRUE(body->isSleeping());
}

TEST_F(RigidBody, SleepingBodyWakesForAForce) {
    MeshGeometry geometry;
    geometry.ground(0);
    meshActor(geometry);
    // The capsule starts 0.01 above the ground, so it settles and sleeps within the four seconds.
    NxActor* body = capsuleActor(0.1f, 0.2f, NxVec3(0, 0.01f, 0));
    runFor(4);
    ASSERT_TRUE(body->isSleeping());
    // The final argument wakes the body, so the force acts on the very next step.
    body->addForce(NxVec3(0, 500, 0), NX_FORCE, true);
    step(kStep);
    EXPECT_GT(body->getLinearVelocity().y, 1.0f);
}

} // namespace
