// Walkability through the physics stand-in: the level meshes, read from the written files, are cooked
// and placed as the game's physics wrapper and level set-up do, and capsule controllers are moved as
// the game moves them: every frame the steering velocity times the frame time and the speed factor 5,
// plus the whole gravity vector, with a physics step once more than 0.025 s have gathered.
#include "AssetSet.h"
#include "Level.h"
#include "Models.h"

#include "TempDirectory.h"
#include "WorldGround.h"

#include <NxControllerManager.h>
#include <NxCooking.h>
#include <NxPhysics.h>
#include <fbxsdk.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace assetgen;

// Cooked bytes in memory, written and read back in order.
class MemoryStream : public NxStream {
public:
    NxU8 readByte() const override { return read<NxU8>(); }
    NxU16 readWord() const override { return read<NxU16>(); }
    NxU32 readDword() const override { return read<NxU32>(); }
    NxF32 readFloat() const override { return read<NxF32>(); }
    NxF64 readDouble() const override { return read<NxF64>(); }
    void readBuffer(void* buffer, NxU32 size) const override {
        if (position + size > bytes.size())
            throw std::runtime_error("read past the cooked bytes");
        std::memcpy(buffer, bytes.data() + position, size);
        position += size;
    }
    NxStream& storeByte(NxU8 b) override { return store(b); }
    NxStream& storeWord(NxU16 w) override { return store(w); }
    NxStream& storeDword(NxU32 d) override { return store(d); }
    NxStream& storeFloat(NxF32 f) override { return store(f); }
    NxStream& storeDouble(NxF64 f) override { return store(f); }
    NxStream& storeBuffer(const void* buffer, NxU32 size) override {
        const auto* first = static_cast<const std::uint8_t*>(buffer);
        bytes.insert(bytes.end(), first, first + size);
        return *this;
    }

private:
    template <typename T>
    T read() const {
        T value;
        readBuffer(&value, sizeof value);
        return value;
    }
    template <typename T>
    NxStream& store(T value) {
        return storeBuffer(&value, sizeof value);
    }
    std::vector<std::uint8_t> bytes;
    mutable std::size_t position = 0;
};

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
    Level() {
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION);
        if (!sdk)
            throw std::runtime_error("no physics SDK");
        sdk->setParameter(NX_VISUALIZATION_SCALE, 0.5f);
        sdk->setParameter(NX_VISUALIZE_COLLISION_SHAPES, 1.0f);
        sdk->setParameter(NX_VISUALIZE_ACTOR_AXES, 1.0f);
        sdk->setParameter(NX_SKIN_WIDTH, 0.01f);
        sdk->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0.0225f);
        sdk->setParameter(NX_BOUNCE_THRESHOLD, -2.0f);
        NxSceneDesc sceneDesc;
        sceneDesc.gravity = gravity;
        scene = sdk->createScene(sceneDesc);
        scene->setTiming(timeStep, 3, NX_TIMESTEP_FIXED);
        NxMaterial* material = scene->getMaterialFromIndex(0);
        material->setRestitution(0.5f);
        material->setStaticFriction(0.5f);
        material->setDynamicFriction(0.5f);
        controllerManager = NxCreateControllerManager(&allocator);
        const NxActorGroup reported[][2] = {{2, 4}, {4, 6}, {4, 10}, {3, 4}};
        for (const auto& pair : reported)
            scene->setActorGroupPairFlags(pair[0], pair[1], NX_NOTIFY_ON_START_TOUCH);
        scene->setGroupCollisionFlag(9, 9, false);
    }
    ~Level() {
        for (const std::unique_ptr<Walker>& walker : walkers)
            controllerManager->releaseController(*walker->controller);
        NxReleaseControllerManager(controllerManager);
        sdk->releaseScene(*scene);
        NxReleasePhysicsSDK(sdk);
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
        std::vector<float> points;
        for (int i = 0; i < mesh->GetControlPointsCount(); ++i)
            for (int axis = 0; axis < 3; ++axis)
                points.push_back(
                    static_cast<float>(mesh->GetControlPoints()[i][axis] * float(placement.scale)));
        std::vector<NxU32> triangles;
        for (int p = 0; p < mesh->GetPolygonCount(); ++p)
            for (int c = 0; c < 3; ++c)
                triangles.push_back(static_cast<NxU32>(mesh->GetPolygonVertex(p, c)));
        manager->Destroy();

        NxTriangleMeshDesc meshDesc;
        meshDesc.numVertices = static_cast<NxU32>(points.size() / 3);
        meshDesc.numTriangles = static_cast<NxU32>(triangles.size() / 3);
        meshDesc.pointStrideBytes = 12;
        meshDesc.triangleStrideBytes = 12;
        meshDesc.points = points.data();
        meshDesc.triangles = triangles.data();
        meshDesc.flags = 0;
        meshDesc.heightFieldVerticalAxis = NX_Y;
        meshDesc.heightFieldVerticalExtent = -10000;
        NxCookingInterface* cooking = NxGetCookingLib(NX_PHYSICS_SDK_VERSION);
        cooking->NxInitCooking();
        MemoryStream cooked;
        ASSERT_TRUE(meshDesc.isValid()) << path;
        cooking->NxCookTriangleMesh(meshDesc, cooked);
        NxTriangleMeshShapeDesc shapeDesc;
        shapeDesc.meshData = sdk->createTriangleMesh(cooked);
        shapeDesc.group = 1;
        cooking->NxCloseCooking();
        ASSERT_NE(shapeDesc.meshData, nullptr) << path;
        NxActorDesc actorDesc;
        actorDesc.shapes.push_back(&shapeDesc);
        actorDesc.density = 1.0f;
        actorDesc.globalPose.t = NxVec3(0, -20, 0);
        NxActor* actor = scene->createActor(actorDesc);
        ASSERT_NE(actor, nullptr) << path;
        if (placement.yawDegrees != 0) {
            const float a = static_cast<float>(placement.yawDegrees * pi / 180);
            actor->setGlobalOrientation(NxMat33(NxVec3(std::cos(a), 0, std::sin(a)), NxVec3(0, 1, 0),
                                                NxVec3(-std::sin(a), 0, std::cos(a))));
        }
        actor->setGlobalPosition(
            NxVec3(float(placement.position.x), float(placement.position.y), float(placement.position.z)));
        actor->setGroup(group);
    }

    // A capsule controller standing on `position`, its centre half its height above it, as
    // the game's objects create theirs.
    Walker& addWalker(Vec3 position, float height, float radius) {
        NxCapsuleControllerDesc desc;
        desc.height = height;
        desc.radius = radius;
        desc.callback = &hitReport;
        auto walker = std::make_unique<Walker>();
        walker->controller = controllerManager->createController(scene, desc);
        if (!walker->controller)
            throw std::runtime_error("no controller");
        walker->controller->setPosition(NxExtendedVec3(position.x, position.y + height / 2, position.z));
        walker->controller->setCollision(true);
        walker->position = actorPosition(*walker);
        walkers.push_back(std::move(walker));
        return *walkers.back();
    }

    // One displayed frame: the moves, the physics step when due, then every walker's update: its
    // position from its actor, and steering toward its target while it is 2 or more away.
    void frame() {
        for (const std::unique_ptr<Walker>& walker : walkers) {
            const NxVec3 disp(walker->controllerVelocity.x * frameTime * 5.0f + gravity.x,
                              walker->controllerVelocity.y * frameTime * 5.0f + gravity.y,
                              walker->controllerVelocity.z * frameTime * 5.0f + gravity.z);
            NxU32 flags = 0;
            walker->controller->move(disp, 6, 1e-7f, flags, 1.0f);
        }
        gathered += frameTime;
        if (gathered > timeStep) {
            scene->simulate(gathered);
            scene->flushStream();
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
            controllerManager->updateControllers();
            gathered = 0;
        }
        for (const std::unique_ptr<Walker>& walker : walkers) {
            walker->position = actorPosition(*walker);
            walker->controllerVelocity = NxVec3(0, 0, 0);
            if (walker->steering && length(walker->position - walker->target) >= arrivalRadius) {
                const Vec3 towards = normalized(walker->target - walker->position);
                walker->controllerVelocity = NxVec3(float(towards.x), float(towards.y), float(towards.z));
            }
        }
    }

    // Runs frames until the walker is within the arrival radius of its target or the time is up.
    bool walk(Walker& walker, Vec3 target, double seconds) {
        walker.steering = true;
        walker.target = target;
        for (double t = 0; t < seconds; t += frameTime) {
            frame();
            if (length(walker.position - target) < arrivalRadius)
                return true;
        }
        return false;
    }

    void run(double seconds) {
        for (double t = 0; t < seconds; t += frameTime)
            frame();
    }

    static constexpr float frameTime = 1.0f / 30;
    static constexpr double arrivalRadius = 2.0;

private:
    static Vec3 actorPosition(const Walker& walker) {
        const NxVec3 p = walker.controller->getActor()->getGlobalPosition();
        return {p.x, p.y, p.z};
    }

    static constexpr float timeStep = 0.025f;
    const NxVec3 gravity{0, -9.8f, 0};
    NxPhysicsSDK* sdk = nullptr;
    NxScene* scene = nullptr;
    NxUserAllocatorDefault allocator;
    NxControllerManager* controllerManager = nullptr;
    NoHitReaction hitReport;
    std::vector<std::unique_ptr<Walker>> walkers;
    float gathered = 0;
};

class Walkability : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        directory = new TempDirectory;
        ASSERT_EQ(writeAssetSet(directory->path.string()), "");
    }
    static void TearDownTestSuite() {
        delete directory;
        directory = nullptr;
    }

    void SetUp() override {
        level.addMesh(directory->file("Level01Boden3.fbx"), terrainPlacement, 6);
        level.addMesh(directory->file("Level01Version6.fbx"), canyonPlacement, 10);
        level.addMesh(directory->file("Oeltank.fbx"), powerPlantPlacement, 6);
    }

    // Simulated seconds a walk at 5 units a second may take: half again the straight distance, and
    // some to start with.
    static double allowance(Vec3 from, Vec3 to) { return 1.5 * length(to - from) / 5 + 5; }

    static TempDirectory* directory;
    Level level;
};

TempDirectory* Walkability::directory = nullptr;

TEST_F(Walkability, ControllersDroppedAtTheStartPointsComeToRestOnTheGround) {
    const WorldGround ground;
    struct Drop {
        Vec3 at;
        CharacterBody body;
        Walker* walker;
    };
    std::vector<Drop> drops = {{playerStart, playerBody, nullptr}};
    for (int i = 0; i < 6; ++i)
        drops.push_back({sheepStart(i), sheepBody, nullptr});
    for (Drop& drop : drops)
        drop.walker =
            &level.addWalker(drop.at, float(drop.body.capsuleHeight), float(drop.body.capsuleRadius));
    level.run(3);
    std::vector<Vec3> settled;
    for (const Drop& drop : drops)
        settled.push_back(drop.walker->position);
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
        level.addWalker(waypoints[6], float(sheepBody.capsuleHeight), float(sheepBody.capsuleRadius));
    level.run(1);
    std::vector<int> chain = {5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    for (int w : chain) {
        const Vec3 from = sheep.position;
        ASSERT_TRUE(level.walk(sheep, waypoints[w], allowance(from, waypoints[w])))
            << "stopped short of waypoint " << w << " at (" << sheep.position.x << ", " << sheep.position.y
            << ", " << sheep.position.z << ")";
    }
}

TEST_F(Walkability, SheepSteeredStraightToTheGoalEndNearIt) {
    std::vector<Walker*> flock;
    double longest = 0;
    for (int i = 0; i < 6; ++i) {
        flock.push_back(
            &level.addWalker(sheepStart(i), float(sheepBody.capsuleHeight), float(sheepBody.capsuleRadius)));
        longest = std::max(longest, allowance(sheepStart(i), goal));
    }
    level.run(2);
    for (Walker* sheep : flock) {
        sheep->steering = true;
        sheep->target = goal;
    }
    level.run(longest);
    for (int i = 0; i < 6; ++i)
        EXPECT_LT(length(flock[i]->position - goal), 15)
            << "sheep " << i << " ended at (" << flock[i]->position.x << ", " << flock[i]->position.y << ", "
            << flock[i]->position.z << ")";
}

TEST_F(Walkability, ASheepLedFromThePlayersStartReachesWaypointZero) {
    Walker& sheep =
        level.addWalker(playerStart, float(sheepBody.capsuleHeight), float(sheepBody.capsuleRadius));
    level.run(1);
    EXPECT_TRUE(level.walk(sheep, waypoints[0], allowance(playerStart, waypoints[0])))
        << "stopped at (" << sheep.position.x << ", " << sheep.position.y << ", " << sheep.position.z << ")";
}

TEST_F(Walkability, CliffsKeepASheepInsideTheLevel) {
    // Steered far past each edge for long enough to cross it twice over, it stays inside, on the ground
    // or down in the canyon (whose floor lies above -20), without falling out of the world.
    const Vec3 beyond[] = {{levelBounds.east + 200, 10, -20},
                           {levelBounds.west - 200, 10, -100},
                           {-100, 10, levelBounds.south - 200},
                           {-100, 10, levelBounds.north + 200}};
    const Vec3 middle{-100, 10, -100};
    for (const Vec3& target : beyond) {
        Walker& sheep =
            level.addWalker(middle, float(sheepBody.capsuleHeight), float(sheepBody.capsuleRadius));
        level.run(1);
        EXPECT_FALSE(level.walk(sheep, target, 2 * std::hypot(target.x - middle.x, target.z - middle.z) / 5));
        EXPECT_TRUE(sheep.position.x > levelBounds.west && sheep.position.x < levelBounds.east &&
                    sheep.position.z > levelBounds.south && sheep.position.z < levelBounds.north &&
                    sheep.position.y > -20)
            << "left the level at (" << sheep.position.x << ", " << sheep.position.y << ", "
            << sheep.position.z << ")";
    }
}

} // namespace
