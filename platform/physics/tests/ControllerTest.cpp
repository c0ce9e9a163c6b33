#include "PhysicsFixture.h"

#include <cmath>
#include <string>
#include <tuple>

namespace {

constexpr NxReal kPi = 3.14159265358979f;
// The player's controller and walking speed: 3 x 0.8 units per second of velocity.
constexpr NxReal kHeight = 2.0f, kRadius = 0.5f, kSkin = 0.1f;
constexpr NxReal kWalk = 2.4f;
const NxReal kHalfHeight = kHeight / 2 + kRadius;

int player, wolf, sheep, rocket;

// Where a slope may turn steeper or flatter: its two faces meet in a crease along x = 3.
constexpr NxReal kCreaseX = 3;

NxReal radians(NxReal degrees) {
    return degrees * kPi / 180;
}

// Flat ground, then from x = 0 on a slope that rises in +x at the given angle, turned by the given
// degrees at the crease (a face of its own even where it does not turn).
MeshGeometry slope(NxReal degrees, NxReal turn = 0) {
    MeshGeometry g;
    const NxReal creaseY = kCreaseX * std::tan(radians(degrees));
    const NxReal length = 20, topY = creaseY + length * std::tan(radians(degrees + turn));
    g.quad(NxVec3(-30, 0, -30), NxVec3(-30, 0, 30), NxVec3(0, 0, 30), NxVec3(0, 0, -30));
    g.quad(NxVec3(0, 0, -30), NxVec3(0, 0, 30), NxVec3(kCreaseX, creaseY, 30),
           NxVec3(kCreaseX, creaseY, -30));
    g.quad(NxVec3(kCreaseX, creaseY, -30), NxVec3(kCreaseX, creaseY, 30), NxVec3(kCreaseX + length, topY, 30),
           NxVec3(kCreaseX + length, topY, -30));
    return g;
}

// Flat ground with a block of the given height from x = 0 on.
MeshGeometry step(NxReal height) {
    MeshGeometry g;
    g.quad(NxVec3(-30, 0, -30), NxVec3(-30, 0, 30), NxVec3(0, 0, 30), NxVec3(0, 0, -30));
    g.quad(NxVec3(0, 0, -30), NxVec3(0, 0, 30), NxVec3(0, height, 30), NxVec3(0, height, -30));
    g.quad(NxVec3(0, height, -30), NxVec3(0, height, 30), NxVec3(30, height, 30), NxVec3(30, height, -30));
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
    for (int i = 0; i < 10; ++i) {
        flags = moveLikeGame(c, NxVec3());
    }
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
    NxReal height;
    NxReal radius;
};

void PrintTo(const StandCase& c, std::ostream* os) {
    *os << c.name;
}

class StandingStill : public PhysicsFixture, public ::testing::WithParamInterface<StandCase> {};

// Gravity is added to every move; the down pass stops at the first contact, so nothing slides.
TEST_P(StandingStill, StaysPutOverThreeHundredMoves) {
    const StandCase& p = GetParam();
    meshActor(slope(p.degrees));
    NxController* c = controller(p.height, p.radius, NxVec3(5, 10, 0));
    for (int i = 0; i < 5; ++i) {
        moveLikeGame(c, NxVec3());
    }
    const NxVec3 landed = position(c);
    for (int i = 0; i < 300; ++i) {
        moveLikeGame(c, NxVec3());
    }
    EXPECT_LT((position(c) - landed).magnitude(), 0.01f);
}

// The player's, a sheep's and a wolf's capsules.
INSTANTIATE_TEST_SUITE_P(Ground, StandingStill,
                         ::testing::Values(StandCase{"PlayerOnFlat", 0, 2.0f, 0.5f},
                                           StandCase{"PlayerOnThirtyDegrees", 30, 2.0f, 0.5f},
                                           StandCase{"SheepOnThirtyDegrees", 30, 0.5f, 1.0f},
                                           StandCase{"WolfOnThirtyDegrees", 30, 1.0f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Obstacle {
    const char* name;
    bool isStep; // else a slope
    NxReal size; // the step's height or the slope's angle in degrees
    bool climbable;
    NxReal turn = 0; // a slope's turn at the crease, in degrees (negative: it flattens)

    MeshGeometry geometry() const { return isStep ? step(size) : slope(size, turn); }
    // Where a capsule of sweep radius r (its radius plus the skin) standing on the ground first
    // touches the obstacle: the face of a step, its edge, or the slope.
    NxReal touchingX(NxReal r) const {
        if (!isStep) {
            return -r * std::tan(radians(size) / 2);
        }
        return size >= r ? -r : -std::sqrt(r * r - (r - size) * (r - size));
    }
    // The height of the lowest point of a capsule of sweep radius r resting on the obstacle at x, past
    // a slope's crease.
    NxReal feetOnTop(NxReal x, NxReal r) const {
        if (isStep) {
            return size;
        }
        const NxReal upper = radians(size + turn);
        return kCreaseX * std::tan(radians(size)) + (x - kCreaseX) * std::tan(upper) +
               r * (1 / std::cos(upper) - 1);
    }
};

struct Capsule {
    const char* name;
    NxReal height;
    NxReal radius;
};

// The player's, a sheep's and a wolf's capsules.
const Capsule kCapsules[] = {{"Player", 2.0f, 0.5f}, {"Sheep", 0.5f, 1.0f}, {"Wolf", 1.0f, 2.0f}};
// Walkable faces that meet at a crease, convex or concave, climb no step there, however wide the
// capsule: the ramps that turn are climbed.
const Obstacle kObstacles[] = {{"RampOfThirtyDegrees", false, 30, true},
                               {"RampOfThirtyDegreesLevellingOut", false, 30, true, -30},
                               {"RampOfFortyFourDegreesLevellingOut", false, 44, true, -44},
                               {"RampOfFortyDegreesEasingToTwenty", false, 40, true, -20},
                               {"RampOfTwentyDegreesSteepeningToForty", false, 20, true, 20},
                               {"SlopeOfFiftyDegrees", false, 50, false},
                               {"SlopeOfSixtyDegrees", false, 60, false},
                               {"StepOfPointFour", true, 0.4f, true},
                               {"StepOfPointSix", true, 0.6f, false},
                               {"StepOfPointSeven", true, 0.7f, false},
                               {"StepOfPointEight", true, 0.8f, false}};
const int kMovesPerSecond[] = {30, 60, 144, 500};

using WalkCase = std::tuple<Obstacle, Capsule, int>;

class WalkingUp : public PhysicsFixture, public ::testing::WithParamInterface<WalkCase> {};

// One second of walking towards +x from x = -4 at the game's walking speed, in moves of one frame
// each at the given frame rate: what can be climbed is climbed and what cannot stops the capsule
// where it first touches, at any frame rate, and the flags say what was met.
TEST_P(WalkingUp, ClimbsOnlyWhatItMayAtAnyFrameRate) {
    const auto& [obstacle, capsule, rate] = GetParam();
    meshActor(obstacle.geometry());
    NxController* c = controller(capsule.height, capsule.radius, NxVec3(-4, 0, 0));
    NxU32 flags = 0;
    for (int i = 0; i < rate; ++i) {
        flags = moveLikeGame(c, NxVec3(kWalk, 0, 0), 1.0f / NxReal(rate));
    }
    const NxVec3 p = position(c);
    const NxReal sweepRadius = capsule.radius + kSkin;
    const NxReal feet = p.y - capsule.height / 2 - sweepRadius;
    if (obstacle.climbable) {
        EXPECT_NEAR(p.x, 8, 0.01f);
        EXPECT_NEAR(feet, obstacle.feetOnTop(p.x, sweepRadius), 0.01f);
        EXPECT_EQ(flags, NxU32(NXCC_COLLISION_DOWN));
    } else {
        EXPECT_NEAR(p.x, obstacle.touchingX(sweepRadius), 0.01f);
        EXPECT_NEAR(feet, 0, 0.01f);
        EXPECT_EQ(flags, NxU32(NXCC_COLLISION_SIDES | NXCC_COLLISION_DOWN));
    }
    EXPECT_NEAR(p.z, 0, 1e-3);
}

std::string walkCaseName(const ::testing::TestParamInfo<WalkCase>& info) {
    const auto& [obstacle, capsule, rate] = info.param;
    return std::string(capsule.name) + "At" + obstacle.name + "At" + std::to_string(rate) + "MovesPerSecond";
}

INSTANTIATE_TEST_SUITE_P(Obstacles, WalkingUp,
                         ::testing::Combine(::testing::ValuesIn(kObstacles), ::testing::ValuesIn(kCapsules),
                                            ::testing::ValuesIn(kMovesPerSecond)),
                         walkCaseName);

TEST_F(Controllers, SlidesAlongAWall) {
    MeshGeometry geometry;
    geometry.ground(0);
    geometry.quad(NxVec3(3, 0, -30), NxVec3(3, 5, -30), NxVec3(3, 5, 30), NxVec3(3, 0, 30));
    meshActor(geometry);
    NxController* c = controller(kHeight, kRadius, NxVec3(0, 0.2f, 0));
    NxU32 flags = 0;
    for (int i = 0; i < 120; ++i) {
        flags = moveLikeGame(c, NxVec3(kWalk, 0, kWalk) * std::sqrt(0.5f));
    }
    EXPECT_EQ(flags, NxU32(NXCC_COLLISION_SIDES | NXCC_COLLISION_DOWN));
    const NxVec3 p = position(c);
    EXPECT_NEAR(p.x, 3 - kRadius - kSkin, 0.01f);
    // Two seconds at 12 units a second's worth of displacement, half of it along the wall.
    EXPECT_GT(p.z, 2 * kWalk * 5 * std::sqrt(0.5f) * 0.9f);
}

// Only shapes whose collision group is in the move's active groups (the level meshes' and the capsules')
// stop it.
TEST_F(Controllers, PassesThroughShapesOutsideTheActiveGroups) {
    MeshGeometry floor, wall;
    floor.ground(0);
    wall.quad(NxVec3(3, 0, -30), NxVec3(3, 5, -30), NxVec3(3, 5, 30), NxVec3(3, 0, 30));
    meshActor(floor);
    meshActor(wall)->getShapes()[0]->setGroup(3);
    NxController* c = controller(kHeight, kRadius, NxVec3(0, 0.2f, 0));
    for (int i = 0; i < 60; ++i) {
        moveLikeGame(c, NxVec3(kWalk, 0, 0));
    }
    EXPECT_GT(position(c).x, 6.0f);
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
    // The wolf stops at the sheep, its skin apart: standing on the same ground, the lower end of the
    // wolf's axis is 0.5 above the upper end of the sheep's.
    const NxReal apart = 2.0f + 1.0f + kSkin, rise = (2.0f + 0.5f) - (1.0f + 0.5f + 0.5f);
    EXPECT_NEAR(position(s).x - position(w).x, std::sqrt(apart * apart - rise * rise), 0.02f);
}

TEST_F(Controllers, RocketHitsAControllersActorAndIsReportedByItsGroup) {
    MeshGeometry geometry;
    geometry.ground(0);
    meshActor(geometry, ACTOR_GROUP_TERRAIN);
    NxController* w = controller(1.0f, 2.0f, NxVec3(0, 0.2f, 0), nullptr, &wolf);
    w->getActor()->setGroup(ACTOR_GROUP_WOLF);
    w->getActor()->userData = &wolf;
    manager->updateControllers();
    NxActor* shot = capsuleActor(0.1f, 0.2f, NxVec3(-10, 2.5f, 0), ACTOR_GROUP_ROCKET, &rocket);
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
