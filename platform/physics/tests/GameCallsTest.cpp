// The calls the game makes, written the way the game writes them: its memory streams on the SDK's
// allocator, its level-mesh cooking and placement, its capsule actors and controllers.
#include "PhysicsFixture.h"

#include <cmath>
#include <cstring>

namespace {

// The game's growing write buffer: blocks from the SDK allocator, memory type given as 0.
class MemoryWriteBuffer : public NxStream {
public:
    NxU32 currentSize = 0;
    NxU32 maxSize = 0;
    NxU8* data = nullptr;

    ~MemoryWriteBuffer() override { NxGetPhysicsSDKAllocator()->free(data); }

    NxU8 readByte() const override { return 0; }
    NxU16 readWord() const override { return 0; }
    NxU32 readDword() const override { return 0; }
    NxF32 readFloat() const override { return 0; }
    NxF64 readDouble() const override { return 0; }
    void readBuffer(void*, NxU32) const override {}

    NxStream& storeByte(NxU8 b) override { return storeBuffer(&b, sizeof b); }
    NxStream& storeWord(NxU16 w) override { return storeBuffer(&w, sizeof w); }
    NxStream& storeDword(NxU32 d) override { return storeBuffer(&d, sizeof d); }
    NxStream& storeFloat(NxF32 f) override { return storeBuffer(&f, sizeof f); }
    NxStream& storeDouble(NxF64 f) override { return storeBuffer(&f, sizeof f); }
    NxStream& storeBuffer(const void* buffer, NxU32 size) override {
        const NxU32 needed = currentSize + size;
        if (needed > maxSize) {
            maxSize = needed + 4096;
            auto* block = static_cast<NxU8*>(NxGetPhysicsSDKAllocator()->malloc(maxSize, 0));
            if (data) {
                std::memcpy(block, data, currentSize);
                NxGetPhysicsSDKAllocator()->free(data);
            }
            data = block;
        }
        std::memcpy(data + currentSize, buffer, size);
        currentSize += size;
        return *this;
    }
};

// The game's read buffer: reads in place from the caller's bytes, without bounds.
class MemoryReadBuffer : public NxStream {
public:
    explicit MemoryReadBuffer(const NxU8* data) : buffer(data) {}

    NxU8 readByte() const override { return read<NxU8>(); }
    NxU16 readWord() const override { return read<NxU16>(); }
    NxU32 readDword() const override { return read<NxU32>(); }
    NxF32 readFloat() const override { return read<NxF32>(); }
    NxF64 readDouble() const override { return read<NxF64>(); }
    void readBuffer(void* out, NxU32 size) const override {
        std::memcpy(out, buffer, size);
        buffer += size;
    }

    NxStream& storeByte(NxU8) override { return *this; }
    NxStream& storeWord(NxU16) override { return *this; }
    NxStream& storeDword(NxU32) override { return *this; }
    NxStream& storeFloat(NxF32) override { return *this; }
    NxStream& storeDouble(NxF64) override { return *this; }
    NxStream& storeBuffer(const void*, NxU32) override { return *this; }

private:
    template <typename T>
    T read() const {
        T value;
        readBuffer(&value, sizeof value);
        return value;
    }
    mutable const NxU8* buffer;
};

using GameCalls = PhysicsFixture;

// A level mesh as the wrapper cooks it (signed indices, 12-byte strides, the height-field fields) and
// as the level then turns and places it: the global position replaces the wrapper's (0, -20, 0).
TEST_F(GameCalls, LevelMeshCookedThroughTheGamesStreamsAndPlaced) {
    const NxVec3 points[] = {NxVec3(-50, 0, -50), NxVec3(-50, 0, 50), NxVec3(50, 0, 50), NxVec3(50, 0, -50)};
    const NxI32 triangles[] = {0, 1, 2, 0, 2, 3};
    NxTriangleMeshDesc mesh_desc;
    mesh_desc.numVertices = 4;
    mesh_desc.numTriangles = 2;
    mesh_desc.pointStrideBytes = 12;
    mesh_desc.triangleStrideBytes = 12;
    mesh_desc.points = points;
    mesh_desc.triangles = triangles;
    mesh_desc.flags = 0;
    mesh_desc.heightFieldVerticalAxis = NX_Y;
    mesh_desc.heightFieldVerticalExtent = -10000;
    ASSERT_TRUE(mesh_desc.isValid());

    NxCookingInterface* cookingInterface = NxGetCookingLib(0x02070000);
    cookingInterface->NxInitCooking(nullptr, nullptr);
    NxTriangleMeshShapeDesc meshshape;
    {
        MemoryWriteBuffer buf;
        cookingInterface->NxCookTriangleMesh(mesh_desc, buf);
        meshshape.meshData = sdk->createTriangleMesh(MemoryReadBuffer(buf.data));
    }
    ASSERT_NE(meshshape.meshData, nullptr);
    meshshape.group = SHAPE_GROUP_LEVEL;
    NxActorDesc actorDesc;
    actorDesc.shapes.push_back(&meshshape);
    actorDesc.body = nullptr;
    actorDesc.density = 1.0f;
    actorDesc.globalPose.M.id();
    actorDesc.globalPose.t = NxVec3(0, -20, 0);
    NxActor* actor = scene->createActor(actorDesc);
    cookingInterface->NxCloseCooking();
    ASSERT_NE(actor, nullptr);

    const float a = 90 * 3.14159265f / 180;
    actor->setGlobalOrientation(
        NxMat33(NxVec3(std::cos(a), 0, std::sin(a)), NxVec3(0, 1, 0), NxVec3(-std::sin(a), 0, std::cos(a))));
    actor->setGlobalPosition(NxVec3(0, -5, 0));
    actor->setGroup(ACTOR_GROUP_TERRAIN);
    NxF32 m[16];
    actor->getGlobalPose().getColumnMajor44(m);
    EXPECT_NEAR(m[8], 1, 1e-6); // the third column: local z turned onto world x
    EXPECT_EQ(NxVec3(m[12], m[13], m[14]), NxVec3(0, -5, 0));

    // A rocket as the wrapper and the launch make it lands on the placed mesh.
    NxBodyDesc bodyDesc;
    NxCapsuleShapeDesc capsuleDesc;
    capsuleDesc.height = 0.1f;
    capsuleDesc.radius = 0.2f;
    capsuleDesc.group = SHAPE_GROUP_CAPSULE;
    capsuleDesc.shapeFlags = NX_SF_FEATURE_INDICES;
    capsuleDesc.localPose.t = NxVec3(0, 0.2f + 0.1f / 2, 0);
    NxActorDesc rocketDesc;
    rocketDesc.shapes.push_back(&capsuleDesc);
    rocketDesc.body = &bodyDesc;
    rocketDesc.density = 20.0f;
    NxActor* rocketActor = scene->createActor(rocketDesc);
    ASSERT_NE(rocketActor, nullptr);
    rocketActor->setGlobalPosition(NxVec3(1, 0, 1));
    rocketActor->addForce(NxVec3(0, -1, 0) * 30, NX_FORCE, true);
    rocketActor->setGroup(ACTOR_GROUP_ROCKET);
    runFor(3);
    EXPECT_NEAR(rocketActor->getGlobalPosition().y, -5, 0.05f);
}

// A character as the game creates and moves it: the descriptor's defaults, its own hit report, the
// double-precision placement and the move with no groups mask.
TEST_F(GameCalls, ControllerCreatedAndMovedAsTheGameDoes) {
    MeshGeometry geometry;
    geometry.ground(0);
    meshActor(geometry);
    RecordingHitReport report;
    static int owner;
    NxCapsuleControllerDesc desc;
    EXPECT_EQ(desc.upDirection, NX_Y);
    EXPECT_FLOAT_EQ(desc.slopeLimit, 0.707f);
    EXPECT_FLOAT_EQ(desc.skinWidth, 0.1f);
    EXPECT_FLOAT_EQ(desc.stepOffset, 0.5f);
    desc.height = 2.0f;
    desc.radius = 0.5f;
    desc.userData = &owner;
    desc.callback = &report;
    ASSERT_TRUE(desc.isValid());
    NxController* controller = manager->createController(scene, desc);
    ASSERT_NE(controller, nullptr);
    controller->setPosition(NxExtendedVec3(0.0, 10.0 + 2.0 / 2, 0.0));
    controller->setCollision(true);
    NxU32 collisionFlags;
    for (int i = 0; i < 5; ++i)
        controller->move(NxVec3(0, 0, 0) * 0.016f * 5.0f + gravity, kControllerActiveGroups, 1e-7f,
                         collisionFlags, 1.0f, nullptr);
    EXPECT_EQ(collisionFlags, NxU32(NXCC_COLLISION_DOWN));
    EXPECT_EQ(controller->getUserData(), &owner);
    manager->updateControllers();
    NxF32 m[16];
    controller->getActor()->getGlobalPose().getColumnMajor44(m);
    EXPECT_NEAR(m[13], 0.1f + 0.5f + 1.0f, 0.01f);
    EXPECT_FALSE(report.shapeHits.empty());
}

} // namespace
