#include "PhysicsFixture.h"

#include <cmath>

namespace {

constexpr NxReal kPi = 3.14159265358979f;
// The player's controller and walking speed: 3 x 0.8 units per second of velocity.
constexpr NxReal kHeight = 2.0f, kRadius = 0.5f, kSkin = 0.1f;
constexpr NxReal kWalk = 2.4f;
const NxReal kHalfHeight = kHeight / 2 + kRadius;

int player, wolf, sheep, rocket;

// A plane that rises in +x at the given angle from x = 0 on, with flat ground before it.
MeshGeometry slope(NxReal degrees) {
    MeshGeometry g;
    const NxReal length = 20, rise = length * std::tan(degrees * kPi / 180);
    g.quad(NxVec3(-30, 0, -30), NxVec3(-30, 0, 30), NxVec3(0, 0, 30), NxVec3(0, 0, -30));
    g.quad(NxVec3(0, 0, -30), NxVec3(0, 0, 30), NxVec3(length, rise, 30), NxVec3(length, rise, -30));
    return g;
}

// Flat ground with a block of the given height from x = 2 on.
MeshGeometry step(NxReal height) {
    MeshGeometry g;
    g.quad(NxVec3(-30, 0, -30), NxVec3(-30, 0, 30), NxVec3(2, 0, 30), NxVec3(2, 0, -30));
    g.quad(NxVec3(2, 0, -30), NxVec3(2, 0, 30), NxVec3(2, height, 30), NxVec3(2, height, -30));
    g.quad(NxVec3(2, height, -30), NxVec3(2, height, 30), NxVec3(30, height, 30), NxVec3(30, height, -30));
    return g;
}

using Controllers = PhysicsFixture;

TEST_F(Controllers, FallsOntoMeshAndRestsAtSkinWidth) {
    MeshGeometry geometry;
    geometry.ground(0);
    NxActor* groundActor = meshActor(geometry);
    RecordingHitReport hits;
    NxController* c = controller(kHeight, kRadius, NxVec3(0, 30, 0), &hits, &player);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getUserData(), &player);
    NxU32 flags = 0;
    for (int i = 0; i < 10; ++i)
        flags = moveLikeGame(c, NxVec3());
    EXPECT_EQ(flags, NxU32(NXCC_COLLISION_DOWN));
    EXPECT_NEAR(position(c).y - kHalfHeight, kSkin, 0.01f);
    ASSERT_FALSE(hits.shapeHits.empty());
    EXPECT_EQ(hits.shapeHits.back(), groundActor->getShapes()[0]);
    // The kinematic actor follows at the next update, centred on the controller.
    manager->updateControllers();
    EXPECT_NEAR(c->getActor()->getGlobalPosition().y, position(c).y, 1e-4);
}

struct StandCase {
    const char* name;
    NxReal degrees;
};

void PrintTo(const StandCase& c, std::ostream* os) {
    *os << c.name;
}

class StandingStill : public PhysicsFixture, public ::testing::WithParamInterface<StandCase> {};

// Gravity is added to every move; the down pass stops at the first contact, so nothing slides.
TEST_P(StandingStill, StaysPutOverThreeHundredMoves) {
    meshActor(slope(GetParam().degrees));
    NxController* c = controller(kHeight, kRadius, NxVec3(5, 10, 0));
    for (int i = 0; i < 5; ++i)
        moveLikeGame(c, NxVec3());
    const NxVec3 landed = position(c);
    for (int i = 0; i < 300; ++i)
        moveLikeGame(c, NxVec3());
    EXPECT_LT((position(c) - landed).magnitude(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Ground, StandingStill,
                         ::testing::Values(StandCase{"Flat", 0}, StandCase{"ThirtyDegrees", 30}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WalkCase {
    const char* name;
    MeshGeometry (*geometry)(NxReal);
    NxReal parameter;
    bool climbs;
    NxReal top; // the height of the feet when it has climbed
};

class WalkingUp : public PhysicsFixture, public ::testing::WithParamInterface<WalkCase> {};

void PrintTo(const WalkCase& w, std::ostream* os) {
    *os << w.name;
}

// One second of walking towards +x from x = -3, twelve units of displacement: ramps and steps that
// can be climbed are, the others stop the controller at their foot.
TEST_P(WalkingUp, ClimbsOnlyWhatItMay) {
    const WalkCase& w = GetParam();
    meshActor(w.geometry(w.parameter));
    NxController* c = controller(kHeight, kRadius, NxVec3(-3, 0.5f, 0));
    for (int i = 0; i < 60; ++i)
        moveLikeGame(c, NxVec3(kWalk, 0, 0));
    const NxVec3 p = position(c);
    const NxReal feet = p.y - kHalfHeight - kSkin;
    if (w.climbs) {
        EXPECT_GT(p.x, 5.0f);
        EXPECT_GT(feet, w.top - 0.05f);
    } else {
        EXPECT_LT(p.x, 2.0f);
        EXPECT_NEAR(feet, 0, 0.05f);
    }
    EXPECT_NEAR(p.z, 0, 1e-3);
}

MeshGeometry (*const kSlope)(NxReal) = slope;
MeshGeometry (*const kStep)(NxReal) = step;

INSTANTIATE_TEST_SUITE_P(Obstacles, WalkingUp,
                         ::testing::Values(WalkCase{"RampOfThirtyDegrees", kSlope, 30, true,
                                                    9 * std::tan(30 * kPi / 180) - 1},
                                           WalkCase{"SlopeOfSixtyDegrees", kSlope, 60, false, 0},
                                           WalkCase{"StepOfPointFour", kStep, 0.4f, true, 0.4f},
                                           WalkCase{"StepOfPointSeven", kStep, 0.7f, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controllers, SlidesAlongAWall) {
    MeshGeometry geometry;
    geometry.ground(0);
    geometry.quad(NxVec3(3, 0, -30), NxVec3(3, 5, -30), NxVec3(3, 5, 30), NxVec3(3, 0, 30));
    meshActor(geometry);
    NxController* c = controller(kHeight, kRadius, NxVec3(0, 0.2f, 0));
    NxU32 flags = 0;
    for (int i = 0; i < 120; ++i)
        flags = moveLikeGame(c, NxVec3(kWalk, 0, kWalk) * std::sqrt(0.5f));
    EXPECT_EQ(flags, NxU32(NXCC_COLLISION_SIDES | NXCC_COLLISION_DOWN));
    const NxVec3 p = position(c);
    EXPECT_NEAR(p.x, 3 - kRadius - kSkin, 0.01f);
    // Two seconds at 12 units a second's worth of displacement, half of it along the wall.
    EXPECT_GT(p.z, 2 * kWalk * 5 * std::sqrt(0.5f) * 0.9f);
}

TEST_F(Controllers, MovingControllerReportsHittingAnother) {
    MeshGeometry geometry;
    geometry.ground(0);
    meshActor(geometry);
    RecordingHitReport wolfHits, sheepHits;
    NxController* w = controller(1.0f, 2.0f, NxVec3(-6, 0.2f, 0), &wolfHits, &wolf);
    NxController* s = controller(0.5f, 1.0f, NxVec3(0, 0.2f, 0), &sheepHits, &sheep);
    for (int i = 0; i < 120; ++i) {
        moveLikeGame(w, NxVec3(5, 0, 0));
        moveLikeGame(s, NxVec3());
    }
    ASSERT_FALSE(wolfHits.controllerHits.empty());
    EXPECT_EQ(wolfHits.controllerHits[0].controller, w);
    EXPECT_EQ(wolfHits.controllerHits[0].other, s);
    EXPECT_EQ(wolfHits.controllerHits[0].controller->getUserData(), &wolf);
    EXPECT_TRUE(sheepHits.controllerHits.empty());
    // The wolf stops at the sheep, its skin apart.
    EXPECT_NEAR(position(s).x - position(w).x, 2.0f + 1.0f + kSkin, 0.02f);
}

TEST_F(Controllers, RocketHitsAControllersActorAndIsReportedByItsGroup) {
    MeshGeometry geometry;
    geometry.ground(0);
    meshActor(geometry, 6);
    NxController* w = controller(1.0f, 2.0f, NxVec3(0, 0.2f, 0), nullptr, &wolf);
    w->getActor()->setGroup(2);
    w->getActor()->userData = &wolf;
    manager->updateControllers();
    NxActor* shot = capsuleActor(0.1f, 0.2f, NxVec3(-10, 2.5f, 0), 4, &rocket);
    shot->addForce(NxVec3(1200, 0, 0), NX_FORCE, true);
    for (int i = 0; i < 40; ++i) {
        moveLikeGame(w, NxVec3());
        step(kStep);
    }
    ASSERT_FALSE(contacts.reports.empty());
    const auto& r = contacts.reports[0];
    EXPECT_TRUE((r.first == &wolf && r.second == &rocket) || (r.first == &rocket && r.second == &wolf));
    EXPECT_LT(shot->getGlobalPosition().x, -2.0f + 0.01f);
}

} // namespace
