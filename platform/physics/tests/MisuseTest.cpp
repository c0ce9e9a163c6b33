/*
 * Checks how the physics layer treats misuse. It refuses other SDK versions, parameters outside
 * its set and invalid descriptors by returning null or false. It refuses double releases,
 * releasing objects still in use, and released objects passed back. It also stays consistent when
 * a controller is released inside its own hit report, or after the SDK itself is released.
 */
#include "PhysicsFixture.h"

namespace {

TEST(Sdk, OtherVersionsGetNothing) {
    NxSDKCreateError error = NXCE_NO_ERROR;
    // Only the SDK's own version is accepted. Any other version gives null and reports
    // NXCE_WRONG_VERSION through the error pointer.
    EXPECT_EQ(NxCreatePhysicsSDK(0x02060000, nullptr, nullptr, NxPhysicsSDKDesc(), &error), nullptr);
    EXPECT_EQ(error, NXCE_WRONG_VERSION);
    EXPECT_EQ(NxGetCookingLib(0x02060000), nullptr);
    // Repeated lookups hand back the same cooking interface.
    EXPECT_EQ(NxGetCookingLib(NX_PHYSICS_SDK_VERSION), NxGetCookingLib(NX_PHYSICS_SDK_VERSION));
}

TEST(Sdk, AllocatorHandsOutAndTakesBackBlocks) {
    NxUserAllocator* allocator = NxGetPhysicsSDKAllocator();
    ASSERT_EQ(allocator, NxGetPhysicsSDKAllocator());
    // 4097 bytes is one past a 4096 boundary, so the block does not fit a round size.
    void* block = allocator->malloc(4097, NX_MEMORY_PERSISTENT);
    ASSERT_NE(block, nullptr);
    allocator->free(block);
}

using Misuse = PhysicsFixture;

TEST_F(Misuse, ParametersOutsideTheSetAreRefused) {
    EXPECT_FLOAT_EQ(sdk->getParameter(NX_VISUALIZATION_SCALE), 0.5f);
    // Parameter 3 lies outside the accepted set. A NaN value is refused as well, and the skin
    // width keeps its default of 0.01.
    EXPECT_FALSE(sdk->setParameter(NxParameter(3), 1));
    EXPECT_FALSE(sdk->setParameter(NX_SKIN_WIDTH, NAN));
    EXPECT_FLOAT_EQ(sdk->getParameter(NX_SKIN_WIDTH), 0.01f);
}

TEST_F(Misuse, InvalidDescriptorsGiveNull) {
    NxCapsuleControllerDesc noSize;
    EXPECT_FALSE(noSize.isValid());
    EXPECT_EQ(manager->createController(scene, noSize), nullptr);
    NxCapsuleControllerDesc valid;
    valid.height = 1;
    valid.radius = 0.5f;
    EXPECT_EQ(manager->createController(nullptr, valid), nullptr);
    NxScene* released = sdk->createScene(NxSceneDesc());
    // The scene is released before use, so creating a controller on it must fail. The second
    // release is refused rather than acted on twice.
    sdk->releaseScene(*released);
    EXPECT_EQ(manager->createController(released, valid), nullptr);
    sdk->releaseScene(*released);

    NxActorDesc noShape;
    EXPECT_EQ(scene->createActor(noShape), nullptr);
    NxBodyDesc body;
    NxTriangleMeshShapeDesc noMesh;
    NxActorDesc meshWithoutData;
    meshWithoutData.shapes.push_back(&noMesh);
    EXPECT_EQ(scene->createActor(meshWithoutData), nullptr);
    NxCapsuleShapeDesc capsule;
    NxActorDesc noDensity;
    noDensity.shapes.push_back(&capsule);
    noDensity.body = &body;
    EXPECT_EQ(scene->createActor(noDensity), nullptr);
    // With the density now set, the only thing still wrong is shape group 32, and that alone makes
    // creation fail.
    capsule.group = 32;
    noDensity.density = 1;
    EXPECT_EQ(scene->createActor(noDensity), nullptr);
    // None of the refused descriptors left an actor behind.
    EXPECT_EQ(scene->getNbActors(), 0u);
}

TEST_F(Misuse, ReleasedObjectsPassedBackAreRefused) {
    NxActor* actor = capsuleActor(0.1f, 0.2f, NxVec3(0, 5, 0));
    scene->releaseActor(*actor);
    // The second release of the same actor is refused, so the count stays at 0.
    scene->releaseActor(*actor);
    EXPECT_EQ(scene->getNbActors(), 0u);

    NxController* c = controller(1, 0.5f, NxVec3());
    NxActor* controllerActor = c->getActor();
    scene->releaseActor(*controllerActor); // the controller's own: refused
    EXPECT_EQ(scene->getNbActors(), 1u);
    manager->releaseController(*c);
    manager->releaseController(*c);
    EXPECT_EQ(manager->getNbControllers(), 0u);
    // Releasing the controller also removes its actor. The later direct release of that actor and
    // the step then run on a scene without it.
    EXPECT_EQ(scene->getNbActors(), 0u);
    scene->releaseActor(*controllerActor);
    step(kStep);
}

TEST_F(Misuse, MeshesInUseStayAndReleasedMeshesMakeNoActor) {
    MeshGeometry geometry;
    geometry.ground(0);
    NxTriangleMesh* mesh = cook(geometry);
    NxTriangleMeshShapeDesc shape;
    shape.meshData = mesh;
    NxActorDesc desc;
    desc.shapes.push_back(&shape);
    NxActor* ground = scene->createActor(desc);
    ASSERT_NE(ground, nullptr);
    // The mesh still belongs to the ground actor, so the capsule below keeps landing on it.
    sdk->releaseTriangleMesh(*mesh); // still used: refused
    NxActor* body = capsuleActor(0.1f, 0.2f, NxVec3(0, 0.1f, 0));
    runFor(1);
    EXPECT_NEAR(body->getGlobalPosition().y, 0, 0.05f);

    scene->releaseActor(*ground);
    sdk->releaseTriangleMesh(*mesh);
    // The descriptor still points at the now-released mesh, so no actor is made. The last release
    // of the mesh is refused.
    EXPECT_EQ(scene->createActor(desc), nullptr);
    sdk->releaseTriangleMesh(*mesh);
}

TEST_F(Misuse, ControllerReleasedInsideItsOwnHitReport) {
    class Releasing : public RecordingHitReport {
    public:
        NxControllerManager* manager = nullptr;
        NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override {
            RecordingHitReport::onShapeHit(hit);
            manager->releaseController(*hit.controller);
            return NX_ACTION_NONE;
        }
    } report;
    report.manager = manager;
    MeshGeometry geometry;
    geometry.ground(0);
    // Adds a wall at x = 1, five units high, across z from -30 to 30.
    geometry.quad(NxVec3(1, 0, -30), NxVec3(1, 5, -30), NxVec3(1, 5, 30), NxVec3(1, 0, 30));
    meshActor(geometry);
    NxController* c = controller(1, 0.5f, NxVec3(0, 0.5f, 0), &report);
    moveLikeGame(c, NxVec3(10, 0, 0)); // touches the wall and the ground
    // The move touches both the wall and the ground, but only one hit is reported: once the
    // controller is released in the report, no further hits reach it.
    EXPECT_EQ(report.shapeHits.size(), 1u);
    EXPECT_EQ(manager->getNbControllers(), 0u);
    step(kStep);
}

// The SDK released before the controller manager: its controllers stay, inert.
TEST_F(Misuse, ControllersOutliveTheirScene) {
    NxController* c = controller(1, 0.5f, NxVec3(0, 5, 0));
    // The pointer is cleared after release so the fixture keeps no handle to the released SDK.
    NxReleasePhysicsSDK(sdk);
    sdk = nullptr;
    EXPECT_EQ(c->getActor(), nullptr);
    // flags starts at 1 so the 0 afterwards shows that move wrote it.
    NxU32 flags = 1;
    c->move(NxVec3(1, -9.8f, 0), kControllerActiveGroups, 1e-7f, flags);
    EXPECT_EQ(flags, 0u);
    manager->updateControllers();
    EXPECT_TRUE(c->setPosition(NxExtendedVec3(1, 2, 3)));
}

} // namespace
