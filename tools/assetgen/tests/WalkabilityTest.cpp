// Walkability through the physics stand-in: the level meshes, read from the written files, are cooked
// and placed as the game's physics wrapper and level set-up do, and capsule controllers are moved as
// the game moves them: every frame the steering velocity times the frame time and the speed factor 5,
// plus the whole gravity vector, with a physics step once more than 0.025 s have gathered.
#include "AssetSet.h"
#include "Level.h"
#include "Models.h"

#include "AssetSetOnDisk.h"
#include "GameScene.h"
#include "WorldGround.h"

#include <NxPhysics.h>
#include <fbxsdk.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace assetgen;

class NoHitReaction : public NxUserControllerHitReport {
public:
    NxControllerAction onShapeHit(const NxControllerShapeHit&) override { return NX_ACTION_NONE; }
    NxControllerAction onControllerHit(const NxControllersHit&) override { return NX_ACTION_NONE; }
};

// A character moved as the game moves its agents.
struct Walker {
    NxController* controller = nullptr;
    Vec3 position;                      // the controller actor's position, read after each frame
    NxVec3 controllerVelocity{0, 0, 0}; // set by steering, spent by the next move
    bool steering = false;
    Vec3 target;
};

class Level {
public:
    Level() = default;
    ~Level() {
        for (const std::unique_ptr<Walker>& walker : walkers) {
            physics.manager->releaseController(*walker->controller);
        }
    }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // A level mesh from its file: control points times the scale, the first three corners of every
    // polygon, cooked into a static actor, then turned, placed and grouped as the level does.
    void addMesh(const std::string& path, const Placement& placement, NxActorGroup group) {
        KFbxSdkManager* manager = KFbxSdkManager::CreateKFbxSdkManager();
        KFbxImporter* importer = KFbxImporter::Create(manager, "");
        KFbxScene* fbxScene = KFbxScene::Create(manager, "");
        ASSERT_TRUE(importer->Initialize(path.c_str()) && importer->Import(fbxScene)) << path;
        KFbxMesh* mesh = fbxScene->GetRootNode()->GetChild(0)->GetMesh();
        ASSERT_NE(mesh, nullptr) << path;
        MeshGeometry geometry;
        const float scale = float(placement.scale);
        for (int i = 0; i < mesh->GetControlPointsCount(); ++i) {
            const KFbxVector4& point = mesh->GetControlPoints()[i];
            geometry.points.emplace_back(float(point[0] * scale), float(point[1] * scale),
                                         float(point[2] * scale));
        }
        for (int p = 0; p < mesh->GetPolygonCount(); ++p) {
            for (int c = 0; c < 3; ++c) {
                geometry.indices.push_back(static_cast<NxU32>(mesh->GetPolygonVertex(p, c)));
            }
        }
        manager->Destroy();

        NxActor* actor = physics.meshActor(geometry, group);
        ASSERT_NE(actor, nullptr) << path;
        if (placement.yawDegrees != 0) {
            const float a = static_cast<float>(placement.yawDegrees * kPi / 180);
            actor->setGlobalOrientation(NxMat33(NxVec3(std::cos(a), 0, std::sin(a)), NxVec3(0, 1, 0),
                                                NxVec3(-std::sin(a), 0, std::cos(a))));
        }
        actor->setGlobalPosition(
            NxVec3(float(placement.position.x), float(placement.position.y), float(placement.position.z)));
    }

    // A capsule controller standing on `position`, its centre half its height above it, as
    // the game's objects create theirs.
    Walker& addWalker(Vec3 position, float height, float radius) {
        NxCapsuleControllerDesc desc;
        desc.height = height;
        desc.radius = radius;
        desc.callback = &hitReport;
        auto walker = std::make_unique<Walker>();
        walker->controller = physics.manager->createController(physics.scene, desc);
        if (!walker->controller) {
            throw std::runtime_error("no controller");
        }
        walker->controller->setPosition(NxExtendedVec3(position.x, position.y + height / 2, position.z));
        walker->controller->setCollision(true);
        walker->position = actorPosition(*walker);
        walkers.push_back(std::move(walker));
        return *walkers.back();
    }

    void removeWalker(Walker& walker) {
        physics.manager->releaseController(*walker.controller);
        walkers.erase(std::find_if(walkers.begin(), walkers.end(),
                                   [&](const std::unique_ptr<Walker>& w) { return w.get() == &walker; }));
    }

    // One displayed frame: the moves, the physics step when due, then every walker's update: its
    // position from its actor, and steering toward its target while it is 2 or more away.
    void frame() {
        for (const std::unique_ptr<Walker>& walker : walkers) {
            physics.moveLikeGame(walker->controller, walker->controllerVelocity, kFrameTime);
        }
        gathered += kFrameTime;
        if (gathered > GameScene::kStep) {
            physics.scene->simulate(gathered);
            physics.scene->flushStream();
            physics.scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
            physics.manager->updateControllers();
            gathered = 0;
        }
        for (const std::unique_ptr<Walker>& walker : walkers) {
            walker->position = actorPosition(*walker);
            walker->controllerVelocity = NxVec3(0, 0, 0);
            if (walker->steering && length(walker->position - walker->target) >= kArrivalRadius) {
                const Vec3 towards = normalized(walker->target - walker->position);
                walker->controllerVelocity = NxVec3(float(towards.x), float(towards.y), float(towards.z));
            }
        }
    }

    // Runs frames until the walker is within the arrival radius of its target or the time is up.
    bool walk(Walker& walker, Vec3 target, double seconds) {
        walker.steering = true;
        walker.target = target;
        for (double t = 0; t < seconds; t += kFrameTime) {
            frame();
            if (length(walker.position - target) < kArrivalRadius) {
                return true;
            }
        }
        return false;
    }

    // Walks the points in turn, each within the allowance for its leg.
    bool walkRoute(Walker& walker, const std::vector<Vec3>& route) {
        for (const Vec3& target : route) {
            if (!walk(walker, target, allowance(walker.position, target))) {
                return false;
            }
        }
        return true;
    }

    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrameTime) {
            frame();
        }
    }

    // Simulated seconds a walk at 5 units a second may take: half again the straight distance, and
    // some to start with.
    static double allowance(Vec3 from, Vec3 to) { return 1.5 * length(to - from) / 5 + 5; }

    // At 60 frames a second the physics steps every second frame, as it does in play: controllers move
    // in every frame, and their actors catch up with them at each step.
    static constexpr float kFrameTime = 1.0f / 60;
    static constexpr double kArrivalRadius = 2.0;

private:
    static Vec3 actorPosition(const Walker& walker) {
        const NxVec3 p = walker.controller->getActor()->getGlobalPosition();
        return {p.x, p.y, p.z};
    }

    GameScene physics;
    NoHitReaction hitReport;
    std::vector<std::unique_ptr<Walker>> walkers;
    float gathered = 0;
};

class Walkability : public AssetSetOnDisk {
protected:
    void SetUp() override {
        level.addMesh(directory->file("Level01Boden3.fbx"), kTerrainPlacement, ACTOR_GROUP_TERRAIN);
        level.addMesh(directory->file("Level01Version6.fbx"), kCanyonPlacement, ACTOR_GROUP_CANYON);
        level.addMesh(directory->file("Oeltank.fbx"), kPowerPlantPlacement, ACTOR_GROUP_TERRAIN);
    }

    Level level;
};

TEST_F(Walkability, ControllersDroppedAtTheStartPointsComeToRestOnTheGround) {
    const WorldGround ground;
    struct Drop {
        Vec3 at;
        CharacterBody body;
        Walker* walker;
    };
    std::vector<Drop> drops = {{kPlayerStart, kPlayerBody, nullptr}};
    for (int i = 0; i < 6; ++i) {
        drops.push_back({sheepStart(i), kSheepBody, nullptr});
    }
    for (Drop& drop : drops) {
        drop.walker =
            &level.addWalker(drop.at, float(drop.body.capsuleHeight), float(drop.body.capsuleRadius));
    }
    level.run(3);
    std::vector<Vec3> settled;
    for (const Drop& drop : drops) {
        settled.push_back(drop.walker->position);
    }
    level.run(1);
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const Drop& drop = drops[i];
        const Vec3 rest = drop.walker->position;
        EXPECT_LT(length(rest - settled[i]), 0.01) << "drop " << i << " still moves";
        // The capsule's bottom lies on the ground, up to the skin width and a little more.
        const double bottom = rest.y - drop.body.capsuleHeight / 2 - drop.body.capsuleRadius;
        const double floor = ground.heightAt(rest.x, rest.z).value();
        EXPECT_GT(bottom, floor - 0.05) << "drop " << i;
        EXPECT_LT(bottom, floor + 0.3) << "drop " << i;
    }
}

TEST_F(Walkability, ASheepWalksTheWaypointChainBothWays) {
    Walker& sheep =
        level.addWalker(kWaypoints[6], float(kSheepBody.capsuleHeight), float(kSheepBody.capsuleRadius));
    level.run(1);
    std::vector<int> chain = {5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    for (int w : chain) {
        const Vec3 from = sheep.position;
        ASSERT_TRUE(level.walk(sheep, kWaypoints[w], Level::allowance(from, kWaypoints[w])))
            << "stopped short of waypoint " << w << " at (" << sheep.position.x << ", " << sheep.position.y
            << ", " << sheep.position.z << ")";
    }
}

TEST_F(Walkability, SheepSteeredStraightFromTheStartAtTheGoalAreStoppedByCliffs) {
    // The plateau and the power plant's ground are joined only through the canyon: a flock driven
    // straight at the goal runs into the cliffs around the plateau and stays on it.
    std::vector<Walker*> flock;
    double longest = 0;
    for (int i = 0; i < 6; ++i) {
        flock.push_back(&level.addWalker(sheepStart(i), float(kSheepBody.capsuleHeight),
                                         float(kSheepBody.capsuleRadius)));
        longest = std::max(longest, Level::allowance(sheepStart(i), kGoal));
    }
    level.run(2);
    for (Walker* sheep : flock) {
        sheep->steering = true;
        sheep->target = kGoal;
    }
    level.run(longest);
    const WorldGround ground;
    for (int i = 0; i < 6; ++i) {
        const Vec3 at = flock[i]->position;
        EXPECT_GT(length(at - kGoal), 15) << "sheep " << i;
        EXPECT_LT(at.y, ground.heightAt(sheepStart(i).x, sheepStart(i).z).value() + 5)
            << "sheep " << i << " climbed to (" << at.x << ", " << at.y << ", " << at.z << ")";
    }
}

// The points an agent sent by path walks: the waypoint nearest to it, the chain on to the waypoint
// nearest to the destination, then the destination.
std::vector<Vec3> waypointPath(Vec3 from, Vec3 to) {
    const int first = nearestWaypoint(from), last = nearestWaypoint(to);
    const int step = last >= first ? 1 : -1;
    std::vector<Vec3> path;
    for (int w = first; w != last + step; w += step) {
        path.push_back(kWaypoints[w]);
    }
    path.push_back(to);
    return path;
}

TEST_F(Walkability, SheepSentAlongTheWaypointPathFromTheStartReachTheGoal) {
    // The way runs down the ramp at waypoint 0, along the canyon and out by the exit toward the plant.
    for (int i = 0; i < 6; ++i) {
        Walker& sheep =
            level.addWalker(sheepStart(i), float(kSheepBody.capsuleHeight), float(kSheepBody.capsuleRadius));
        level.run(1);
        const std::vector<Vec3> path = waypointPath(sheep.position, kGoal);
        ASSERT_EQ(path.size(), 4u) << "waypoints 0, 1 and 2, then the goal";
        level.walkRoute(sheep, path);
        EXPECT_LT(length(sheep.position - kGoal), 15)
            << "sheep " << i << " ended at (" << sheep.position.x << ", " << sheep.position.y << ", "
            << sheep.position.z << ")";
        level.removeWalker(sheep);
    }
}

TEST_F(Walkability, ASheepCalledByPathToThePowerPlantClimbsOutOfTheCanyon) {
    // A call by path to the goal leads the sheep along the chain to the waypoint nearest to the goal,
    // then straight on toward the goal.
    const Vec3 last = kWaypoints[nearestWaypoint(kGoal)];
    Walker& sheep = level.addWalker(last, float(kSheepBody.capsuleHeight), float(kSheepBody.capsuleRadius));
    level.run(1);
    EXPECT_TRUE(level.walk(sheep, kGoal, Level::allowance(last, kGoal)))
        << "stopped at (" << sheep.position.x << ", " << sheep.position.y << ", " << sheep.position.z << ")";
}

TEST_F(Walkability, ASheepLedFromThePlayersStartReachesWaypointZero) {
    Walker& sheep =
        level.addWalker(kPlayerStart, float(kSheepBody.capsuleHeight), float(kSheepBody.capsuleRadius));
    level.run(1);
    EXPECT_TRUE(level.walk(sheep, kWaypoints[0], Level::allowance(kPlayerStart, kWaypoints[0])))
        << "stopped at (" << sheep.position.x << ", " << sheep.position.y << ", " << sheep.position.z << ")";
}

TEST_F(Walkability, CliffsKeepASheepInsideTheLevel) {
    // Steered far past each edge for long enough to cross it twice over, it stays inside, on the ground
    // or down in the canyon (whose floor lies above -20), without falling out of the world.
    const Vec3 beyond[] = {{kLevelBounds.east + 200, 10, -20},
                           {kLevelBounds.west - 200, 10, -100},
                           {-100, 10, kLevelBounds.south - 200},
                           {-100, 10, kLevelBounds.north + 200}};
    const WorldGround ground;
    const Vec3 middle{-100, ground.heightAt(-100, -100).value() + 1, -100};
    for (const Vec3& target : beyond) {
        Walker& sheep =
            level.addWalker(middle, float(kSheepBody.capsuleHeight), float(kSheepBody.capsuleRadius));
        level.run(1);
        EXPECT_FALSE(level.walk(sheep, target, 2 * std::hypot(target.x - middle.x, target.z - middle.z) / 5));
        EXPECT_TRUE(sheep.position.x > kLevelBounds.west && sheep.position.x < kLevelBounds.east &&
                    sheep.position.z > kLevelBounds.south && sheep.position.z < kLevelBounds.north &&
                    sheep.position.y > -20)
            << "left the level at (" << sheep.position.x << ", " << sheep.position.y << ", "
            << sheep.position.z << ")";
    }
}

// Where the game puts a new wolf: 11 to 20 units toward -x and -z from the player and 10 above, a
// controller position the wolf's capsule hangs from as every character's does. Where the capsule
// would reach under the level's surface, it is lifted to stand on the highest surface there.
Vec3 wolfDrop(const WorldGround& ground, Vec3 player, double towardWest, double towardSouth) {
    Vec3 drop{player.x - towardWest, player.y + 10, player.z - towardSouth};
    const double bottomBelowDrop = kWolfBody.capsuleRadius;
    const double surface = ground.heightAt(drop.x, drop.z).value();
    if (drop.y - bottomBelowDrop < surface) {
        drop.y = surface + bottomBelowDrop + 0.05;
    }
    return drop;
}

// The slope of the level's surface straight under a point, in degrees.
double slopeUnder(const WorldGround& ground, double x, double z) {
    const double e = 0.25;
    const double slopeX = (ground.heightAt(x + e, z).value() - ground.heightAt(x - e, z).value()) / (2 * e);
    const double slopeZ = (ground.heightAt(x, z + e).value() - ground.heightAt(x, z - e).value()) / (2 * e);
    return degrees(std::atan(std::hypot(slopeX, slopeZ)));
}

TEST_F(Walkability, WolvesPlacedAsTheGamePlacesThemLandOnWalkableGroundAndReachTheFlock) {
    const WorldGround ground;
    // The player's capsule centre stands 1.5 above the ground, as it does at the waypoints.
    const auto standing = [&](double x, double z) { return Vec3{x, ground.heightAt(x, z).value() + 1.5, z}; };
    std::vector<std::pair<std::string, Vec3>> players = {
        {"the start", standing(kPlayerStart.x, kPlayerStart.z)}};
    for (std::size_t w = 0; w < kWaypoints.size(); ++w) {
        players.push_back({"waypoint " + std::to_string(w), kWaypoints[w]});
    }
    // On the plateau at the foot of its cliffs, south, south-west and east of the flock.
    for (const auto& [x, z] : {std::pair{-20.0, -38.0}, {10.0, -42.0}, {-35.0, -30.0}, {30.0, 0.0}}) {
        players.push_back(
            {"beside the cliffs at (" + std::to_string(int(x)) + ", " + std::to_string(int(z)) + ")",
             standing(x, z)});
    }
    // The corners and the middle of the square the game draws from.
    const std::pair<double, double> offsets[] = {{11, 11}, {11, 20}, {20, 11}, {20, 20}, {15, 15}};
    const Vec3 flockMiddle = (sheepStart(2) + sheepStart(3)) * 0.5;
    const Vec3 flock{flockMiddle.x,
                     ground.heightAt(flockMiddle.x, flockMiddle.z).value() + kWolfBody.capsuleHeight / 2 +
                         kWolfBody.capsuleRadius,
                     flockMiddle.z};
    for (const auto& [where, player] : players) {
        for (const auto& [west, south] : offsets) {
            const std::string what = "wolf from " + where + " at -" + std::to_string(int(west)) + ", -" +
                                     std::to_string(int(south));
            const Vec3 drop = wolfDrop(ground, player, west, south);
            Walker& wolf =
                level.addWalker(drop, float(kWolfBody.capsuleHeight), float(kWolfBody.capsuleRadius));
            level.run(2);
            const Vec3 landed = wolf.position;
            level.run(0.5);
            EXPECT_LT(length(wolf.position - landed), 0.01) << what << " still moves";
            const double bottom = landed.y - kWolfBody.capsuleHeight / 2 - kWolfBody.capsuleRadius;
            const double surface = ground.heightAt(landed.x, landed.z).value();
            // Resting on a slope, the capsule's round bottom touches the ground uphill of its lowest
            // point: up to radius x (1 / cos 45 degrees - 1) above the surface below that point.
            const double restingGap = kWolfBody.capsuleRadius * (std::sqrt(2.0) - 1);
            EXPECT_TRUE(bottom > surface - 0.05 && bottom < surface + restingGap)
                << what << ": feet at " << bottom << ", ground at " << surface;
            EXPECT_TRUE(landed.x > kLevelBounds.west && landed.x < kLevelBounds.east &&
                        landed.z > kLevelBounds.south && landed.z < kLevelBounds.north)
                << what;
            EXPECT_LT(slopeUnder(ground, landed.x, landed.z), 45) << what;
            EXPECT_TRUE(level.walkRoute(wolf, waypointPath(landed, flock)))
                << what << " stopped at (" << wolf.position.x << ", " << wolf.position.y << ", "
                << wolf.position.z << ")";
            level.removeWalker(wolf);
        }
    }
}

} // namespace
