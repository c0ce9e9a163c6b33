// A scene set up as the game sets it up, with helpers that create bodies and move controllers the
// way the game does; shared by the tests and the benchmark.
#pragma once

#include "NxControllerManager.h"
#include "NxCooking.h"
#include "NxPhysics.h"
#include "Physics.h"

#include <cstring>
#include <vector>

// An in-memory stream; reads past the end give zero bytes.
class ByteStream : public NxStream {
public:
    // Stores append to the end, and reads consume from position, so a stream written by cooking
    // reads back from its first byte when handed to createTriangleMesh.
    std::vector<NxU8> bytes;

    NxU8 readByte() const override { return read<NxU8>(); }
    NxU16 readWord() const override { return read<NxU16>(); }
    NxU32 readDword() const override { return read<NxU32>(); }
    NxF32 readFloat() const override { return read<NxF32>(); }
    NxF64 readDouble() const override { return read<NxF64>(); }
    void readBuffer(void* buffer, NxU32 size) const override {
        auto* out = static_cast<NxU8*>(buffer);
        for (NxU32 i = 0; i < size; ++i) {
            // Past the end each byte reads as zero and position stops moving, so a dword read with
            // two bytes left gives those two bytes followed by two zeros.
            out[i] = position < bytes.size() ? bytes[position++] : 0;
        }
    }
    // Every store copies the value's bytes in host order, the same order read<T> copies them back
    // in.
    NxStream& storeByte(NxU8 b) override { return storeBuffer(&b, sizeof b); }
    NxStream& storeWord(NxU16 w) override { return storeBuffer(&w, sizeof w); }
    NxStream& storeDword(NxU32 d) override { return storeBuffer(&d, sizeof d); }
    NxStream& storeFloat(NxF32 f) override { return storeBuffer(&f, sizeof f); }
    NxStream& storeDouble(NxF64 f) override { return storeBuffer(&f, sizeof f); }
    NxStream& storeBuffer(const void* buffer, NxU32 size) override {
        const auto* in = static_cast<const NxU8*>(buffer);
        bytes.insert(bytes.end(), in, in + size);
        return *this;
    }

private:
    // Fills the value byte by byte through readBuffer, so a value read wholly past the end is all
    // zero bytes.
    template <typename T>
    T read() const {
        T value;
        readBuffer(&value, sizeof value);
        return value;
    }
    // Mutable because NxStream declares the read methods const, yet each read must advance the
    // cursor.
    mutable std::size_t position = 0;
};

struct MeshGeometry {
    std::vector<NxVec3> points;
    std::vector<NxU32> indices;

    // Two triangles a-b-c and a-c-d.
    void quad(const NxVec3& a, const NxVec3& b, const NxVec3& c, const NxVec3& d) {
        // The base is the point count before this quad, so a second quad adds indices
        // {4,5,6,4,6,7}.
        const NxU32 base = NxU32(points.size());
        points.insert(points.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Ground at height y over x and z in [-extent, extent].
    void ground(NxReal y = 0, NxReal extent = 50) {
        // The cross product of b-a and c-a points along +y; with the default extent the two
        // triangles cover 100 by 100 units.
        quad(NxVec3(-extent, y, -extent), NxVec3(-extent, y, extent), NxVec3(extent, y, extent),
             NxVec3(extent, y, -extent));
    }
    NxTriangleMeshDesc desc() const {
        NxTriangleMeshDesc d;
        d.numVertices = NxU32(points.size());
        // Indices only grow in threes through quad, so this division leaves no remainder.
        d.numTriangles = NxU32(indices.size() / 3);
        d.pointStrideBytes = sizeof(NxVec3);
        d.triangleStrideBytes = 3 * sizeof(NxU32);
        // The descriptor points into the vectors' storage: the geometry must not grow or be
        // destroyed before cooking has read it.
        d.points = points.data();
        d.triangles = indices.data();
        d.heightFieldVerticalAxis = NX_Y;
        d.heightFieldVerticalExtent = -10000;
        return d;
    }
};

class GameScene {
public:
    // Used with NX_TIMESTEP_FIXED below: the scene advances in 0.025 s substeps, at most 3 per
    // simulate call.
    static constexpr NxReal kStep = 0.025f;
    // Also added whole to every controller move in moveLikeGame.
    const NxVec3 gravity{0, -9.8f, 0};

    NxPhysicsSDK* sdk = nullptr;
    NxScene* scene = nullptr;
    NxControllerManager* manager = nullptr;

    GameScene() {
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION);
        sdk->setParameter(NX_VISUALIZATION_SCALE, 0.5f);
        sdk->setParameter(NX_VISUALIZE_COLLISION_SHAPES, 1);
        sdk->setParameter(NX_VISUALIZE_ACTOR_AXES, 1);
        sdk->setParameter(NX_SKIN_WIDTH, 0.01f);
        sdk->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0.0225f);
        sdk->setParameter(NX_BOUNCE_THRESHOLD, -2);
        NxSceneDesc sceneDesc;
        sceneDesc.gravity = gravity;
        scene = sdk->createScene(sceneDesc);
        scene->setTiming(kStep, 3, NX_TIMESTEP_FIXED);
        // Material 0 is the scene's default material, used by every shape that names no other.
        NxMaterial* material = scene->getMaterialFromIndex(0);
        material->setRestitution(0.5f);
        material->setStaticFriction(0.5f);
        material->setDynamicFriction(0.5f);
        manager = NxCreateControllerManager(&allocator);
        // Each listed actor-group pair reports contacts when they start touching.
        for (const auto& pair : kReportedGroupPairs) {
            scene->setActorGroupPairFlags(pair[0], pair[1], NX_NOTIFY_ON_START_TOUCH);
        }
        // Particle shapes pass through one another.
        scene->setGroupCollisionFlag(SHAPE_GROUP_PARTICLE, SHAPE_GROUP_PARTICLE, false);
    }
    // The manager goes first, while the scene its controllers live in still exists; releasing the
    // SDK releases the scene with it.
    ~GameScene() {
        NxReleaseControllerManager(manager);
        NxReleasePhysicsSDK(sdk);
    }
    // A copy would release the same SDK and manager a second time.
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    NxTriangleMesh* cook(const MeshGeometry& geometry) {
        ByteStream stream;
        // Cooking writes into the stream, and createTriangleMesh reads it back from the start; a
        // failed cook gives null.
        if (!NxGetCookingLib(NX_PHYSICS_SDK_VERSION)->NxCookTriangleMesh(geometry.desc(), stream)) {
            return nullptr;
        }
        return sdk->createTriangleMesh(stream);
    }

    // A static mesh actor in the level-mesh shape group, as the level's meshes are.
    NxActor* meshActor(const MeshGeometry& geometry, NxActorGroup group = ACTOR_GROUP_TERRAIN,
                       void* owner = nullptr) {
        NxTriangleMeshShapeDesc shape;
        shape.meshData = cook(geometry);
        shape.group = SHAPE_GROUP_LEVEL;
        NxActorDesc actorDesc;
        actorDesc.shapes.push_back(&shape);
        actorDesc.density = 1;
        NxActor* actor = scene->createActor(actorDesc);
        if (actor) {
            actor->setGroup(group);
            // The owner, null by default, is stored so contact code can find what the actor
            // belongs to.
            actor->userData = owner;
        }
        return actor;
    }

    // A dynamic capsule as rockets and particles are made: the capsule shape group, density 20, the capsule's
    // bottom at the actor's origin.
    NxActor* capsuleActor(NxReal height, NxReal radius, const NxVec3& position, NxActorGroup group = 0,
                          void* owner = nullptr) {
        NxBodyDesc body;
        NxCapsuleShapeDesc capsule;
        capsule.height = height;
        capsule.radius = radius;
        capsule.group = SHAPE_GROUP_CAPSULE;
        capsule.shapeFlags = NX_SF_FEATURE_INDICES;
        // Lifts the capsule's centre so its bottom sits at the origin: height 2 and radius 0.5 put
        // the centre at 1.5, and 1.5 - 1 - 0.5 = 0.
        capsule.localPose.t = NxVec3(0, radius + height / 2, 0);
        NxActorDesc actorDesc;
        actorDesc.shapes.push_back(&capsule);
        actorDesc.body = &body;
        actorDesc.density = 20;
        NxActor* actor = scene->createActor(actorDesc);
        if (actor) {
            // Set after creation, so the given position is the capsule's bottom.
            actor->setGlobalPosition(position);
            actor->userData = owner;
            actor->setGroup(group);
        }
        return actor;
    }

    // A capsule controller as the game makes one, with the lowest point of its capsule at the given point.
    NxController* controller(NxReal height, NxReal radius, const NxVec3& feet,
                             NxUserControllerHitReport* report = nullptr, void* owner = nullptr) {
        NxCapsuleControllerDesc desc;
        desc.height = height;
        desc.radius = radius;
        desc.callback = report;
        desc.userData = owner;
        NxController* c = manager->createController(scene, desc);
        if (c) {
            // The controller's position is the capsule's centre: feet at y 0 with height 2 and
            // radius 0.5 give y 1.5.
            c->setPosition(NxExtendedVec3(feet.x, feet.y + height / 2 + radius, feet.z));
            c->setCollision(true);
        }
        return c;
    }

    // The game's move: velocity x time x 5 x game speed 1, plus the whole of gravity.
    NxU32 moveLikeGame(NxController* c, const NxVec3& velocity, NxReal dt) {
        NxU32 flags = 0;
        // Velocity (1,0,0) over dt 0.1 moves by (0.5,-9.8,0); the collision flags the move reports
        // come back through flags.
        c->move(velocity * dt * 5.0f + gravity, kControllerActiveGroups, 1e-7f, flags, 1.0f);
        return flags;
    }

private:
    // Handed to the controller manager in the constructor; the destructor's body releases the
    // manager before this member is destroyed.
    NxUserAllocatorDefault allocator;
};
