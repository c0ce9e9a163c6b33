// The level meshes as the game places them: the mapping into model space undoes the game's own
// placement, and the ground they make has the plateau, canyon floor and power-plant ground where the
// level's fixed points need them, joined by slopes a character can walk.
#include "Level.h"

#include "WorldGround.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

using namespace assetgen;

// The game's placement written out independently: the actor's orientation matrix for a turn of a
// degrees about Y has the rows (cos a, 0, sin a), (0, 1, 0), (-sin a, 0, cos a) and multiplies the
// scaled control point; then the actor's position is added.
Vec3 placedByTheGame(const Placement& placement, Vec3 model) {
    const double a = placement.yawDegrees * kPi / 180;
    const Vec3 q = model * placement.scale;
    const Vec3 rows[3] = {{std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {-std::sin(a), 0, std::cos(a)}};
    return Vec3{dot(rows[0], q), dot(rows[1], q), dot(rows[2], q)} + placement.position;
}

TEST(Placement, ModelSpaceIsTheInverseOfTheGamesPlacement) {
    const Placement placements[] = {kTerrainPlacement, kCanyonPlacement, kPowerPlantPlacement, kSkyPlacement};
    const Vec3 worldPoints[] = {{0, 5, 0}, {-206.921, -17.007, 53.8851}, {-110, 15, -240}, {12.5, -3, 400}};
    for (const Placement& placement : placements) {
        for (const Vec3& world : worldPoints) {
            const Vec3 back = placedByTheGame(placement, toModel(placement, world));
            EXPECT_NEAR(back.x, world.x, 1e-9);
            EXPECT_NEAR(back.y, world.y, 1e-9);
            EXPECT_NEAR(back.z, world.z, 1e-9);
        }
    }
    // A quarter turn takes the model's +X to the world's -Z and its +Z to the world's +X.
    const Vec3 alongX = placedByTheGame(kTerrainPlacement, {1, 0, 0}) - kTerrainPlacement.position;
    EXPECT_NEAR(alongX.z, -kTerrainPlacement.scale, 1e-12);
    const Vec3 turned = directionToWorld(kTerrainPlacement, {0, 0, 1});
    EXPECT_NEAR(turned.x, 1, 1e-12);
}

class LevelGround : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ground = new WorldGround; }
    static void TearDownTestSuite() {
        delete ground;
        ground = nullptr;
    }

    static double heightAt(double x, double z) {
        const std::optional<double> height = ground->heightAt(x, z);
        EXPECT_TRUE(height.has_value()) << "no ground at (" << x << ", " << z << ")";
        return height.value_or(-1e9);
    }

    struct Slopes {
        double steepest; // either way, in degrees
        double climb;    // steepest rise on the way from a to b, in degrees
    };

    // The ground's slopes in half-unit steps from a to b.
    static Slopes slopesAlong(Vec3 a, Vec3 b) {
        const double distance = std::hypot(b.x - a.x, b.z - a.z);
        const int steps = static_cast<int>(distance / 0.5) + 1;
        double previous = heightAt(a.x, a.z);
        double steepest = 0, climb = 0;
        for (int i = 1; i <= steps; ++i) {
            const double t = double(i) / steps;
            const double height = heightAt(lerp(a.x, b.x, t), lerp(a.z, b.z, t));
            const double slope = (height - previous) / (distance / steps);
            steepest = std::max(steepest, std::abs(slope));
            climb = std::max(climb, slope);
            previous = height;
        }
        return {degrees(std::atan(steepest)), degrees(std::atan(climb))};
    }

    // Every step must be gentler than 35 degrees.
    static void expectWalkable(Vec3 a, Vec3 b, const std::string& what) {
        EXPECT_LT(slopesAlong(a, b).steepest, 35) << what;
    }

    static WorldGround* ground;
};

WorldGround* LevelGround::ground = nullptr;

TEST_F(LevelGround, ThePlateauLiesUnderThePlayerAndTheSheep) {
    EXPECT_NEAR(heightAt(kPlayerStart.x, kPlayerStart.z), 1.5, 1.5);
    for (int i = 0; i < 6; ++i) {
        const Vec3 start = sheepStart(i);
        EXPECT_NEAR(heightAt(start.x, start.z), 1.5, 1.5) << "sheep " << i;
    }
}

TEST_F(LevelGround, TheCanyonFloorRunsAlongTheWaypoints) {
    for (const Vec3& w : kWaypoints) {
        // A character standing there has its capsule centre close to the waypoint's height.
        EXPECT_NEAR(heightAt(w.x, w.z), w.y - 1.5, 0.3);
        EXPECT_GT(canyonDepth(w.x, w.z), 10) << "the canyon's walls rise over its floor";
    }
    for (std::size_t i = 0; i + 1 < kWaypoints.size(); ++i) {
        expectWalkable(kWaypoints[i], kWaypoints[i + 1],
                       "waypoint " + std::to_string(i) + " to " + std::to_string(i + 1));
    }
}

TEST_F(LevelGround, TheCanyonHasSteepWalls) {
    // Across the canyon between waypoints 2 and 3, the ground climbs more steeply than 45 degrees
    // somewhere on either side of the floor, which is some 40 wide there.
    const Vec3 middle = (kWaypoints[2] + kWaypoints[3]) * 0.5;
    for (double side : {-1.0, 1.0}) {
        double steepest = 0, previous = heightAt(middle.x, middle.z);
        for (double d = 0.5; d < 45; d += 0.5) {
            const double height = heightAt(middle.x, middle.z + side * d);
            steepest = std::max(steepest, (height - previous) / 0.5);
            previous = height;
        }
        EXPECT_GT(degrees(std::atan(steepest)), 45) << "side " << side;
    }
}

// The slope of a facet's plane, in degrees.
double slopeOf(const std::array<Vec3, 3>& facet) {
    const Vec3 normal = normalized(cross(facet[1] - facet[0], facet[2] - facet[0]));
    return degrees(std::acos(std::min(1.0, std::abs(normal.y))));
}

TEST_F(LevelGround, RampsJoinThePlateauTheCanyonAndThePowerPlant) {
    struct Way {
        Vec3 from, to;
        std::string what;
    };
    const Way ways[] = {
        {kPlayerStart, kWaypoints[0], "the player's start to waypoint 0"},
        {(sheepStart(2) + sheepStart(3)) * 0.5, kWaypoints[0], "the flock to waypoint 0"},
        {kWaypoints[nearestWaypoint(kGoal)], kGoal, "the waypoint nearest to the goal to the goal"},
    };
    for (const Way& way : ways) {
        expectWalkable(way.from, way.to, way.what);
        const Vec3 onTheWay = way.from + (way.to - way.from) * (1.0 / 3);
        EXPECT_TRUE(onRamp(onTheWay.x, onTheWay.z)) << way.what << " runs down a ramp";
    }
    // Not only where those ways cross them: every facet of the ramps' floors is gentler than 35
    // degrees, up to their sides and down to their feet, where they meet the canyon floor at a bend.
    double steepest = 0;
    Vec3 where;
    for (const std::array<Vec3, 3>& facet : ground->facets()) {
        const bool onARamp = std::all_of(facet.begin(), facet.end(),
                                         [](const Vec3& corner) { return onRamp(corner.x, corner.z); });
        if (onARamp && slopeOf(facet) > steepest) {
            steepest = slopeOf(facet);
            where = (facet[0] + facet[1] + facet[2]) * (1.0 / 3);
        }
    }
    EXPECT_LT(steepest, 35) << "a ramp's facet at (" << where.x << ", " << where.y << ", " << where.z << ")";
}

TEST_F(LevelGround, CliffsStandBetweenThePlateauAndThePowerPlant) {
    // The canyon is the way: straight from the start, the ground rises steeper than 45 degrees.
    for (int i = 0; i < 6; ++i) {
        EXPECT_GT(slopesAlong(sheepStart(i), kGoal).climb, 45) << "sheep " << i;
    }
    EXPECT_GT(slopesAlong(kPlayerStart, kGoal).climb, 45);
}

TEST_F(LevelGround, ThePowerPlantGroundIsWithinReachOfTheGoal) {
    // A sheep's capsule centre stands about 1.35 above the ground; it must come within 2 of the goal.
    const double ground = heightAt(kGoal.x, kGoal.z);
    EXPECT_NEAR(ground + 1.35, kGoal.y, 1.0);
    // The tanks stand on it, off the goal.
    EXPECT_GT(heightAt(kGoal.x - 14, kGoal.z - 12), kGoal.y + 5);
}

} // namespace
