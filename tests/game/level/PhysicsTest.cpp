// The physics wrapper on the physics stand-in, with models built by hand: no window needed.
#include "Physics.h"

#include "Engine.h"
#include "FBXModel.h"
#include "NxCooking.h"
#include "Object3D.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// The test program links with the cooking library's lookup wrapped, so that the fetches can be counted.
namespace {
int cookingFetches = 0;
}
extern "C" NxCookingInterface* __real__Z15NxGetCookingLibj(NxU32 version);
extern "C" NxCookingInterface* __wrap__Z15NxGetCookingLibj(NxU32 version) {
    ++cookingFetches;
    return __real__Z15NxGetCookingLibj(version);
}

namespace {

// The log of this program goes to a directory of its own.
TempWorkingFolder scratch;

Physics& physics() {
    static Physics* wrapper = new Physics();
    return *wrapper;
}

// A model whose points and polygons are given, as loading leaves them; it owns its tables.
FBXModel* modelOf(const std::vector<KFbxVector4>& points, const std::vector<std::vector<int>>& polygons,
                  float scale) {
    FBXModel* model = new FBXModel();
    model->controlPointCount = static_cast<int>(points.size());
    model->controlPoints = new KFbxVector4[points.size()];
    std::copy(points.begin(), points.end(), model->controlPoints);
    model->polygonCount = static_cast<int>(polygons.size());
    model->polygonSizes = new int[polygons.size()];
    model->polygonVertices = new int*[polygons.size()];
    for (std::size_t p = 0; p < polygons.size(); ++p) {
        model->polygonSizes[p] = static_cast<int>(polygons[p].size());
        model->polygonVertices[p] = new int[polygons[p].size()];
        std::copy(polygons[p].begin(), polygons[p].end(), model->polygonVertices[p]);
    }
    model->scale = scale;
    return model;
}

bool near(const NxVec3& a, const NxVec3& b) {
    return (a - b).magnitude() < 1e-4f;
}

// The scene's debug data after a step, so that it shows the bodies where they are now.
const NxDebugRenderable& debugAfterAStep() {
    physics().simulate(physics().timeStep);
    return *physics().scene->getDebugRenderable();
}

// The static shapes' lines (grey) of the scene's debug data.
std::vector<NxDebugLine> staticLines() {
    const NxDebugRenderable* debug = &debugAfterAStep();
    std::vector<NxDebugLine> lines;
    std::copy_if(debug->getLines(), debug->getLines() + debug->getNbLines(), std::back_inserter(lines),
                 [](const NxDebugLine& l) { return l.color == 0x808080; });
    return lines;
}

bool touches(const std::vector<NxDebugLine>& lines, const NxVec3& p) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const NxDebugLine& l) { return near(l.p0, p) || near(l.p1, p); });
}

std::vector<std::string> logLines() {
    std::istringstream in(readFile("log.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A four-cornered polygon gives one triangle of its first three corners, scaled by the model's scale;
// the actor waits below the level at (0, -20, 0) in the level-mesh shape group.
TEST(PhysicsMeshes, QuadsCookTheirFirstThreeCorners) {
    FBXModel* model = modelOf({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, {{0, 1, 2, 3}}, 2.0f);
    NxActor* actor = physics().createTriangleMeshActor(model);
    ASSERT_NE(actor, nullptr);
    actor->setGlobalPosition(NxVec3(1000, 0, 0));
    const std::vector<NxDebugLine> lines = staticLines();
    EXPECT_TRUE(touches(lines, NxVec3(1000, 0, 0)));
    EXPECT_TRUE(touches(lines, NxVec3(1020, 0, 0)));
    EXPECT_TRUE(touches(lines, NxVec3(1020, 0, 20)));
    EXPECT_FALSE(touches(lines, NxVec3(1000, 0, 20))) << "the fourth corner is not in the mesh";
    EXPECT_EQ(actor->getShapes()[0]->getGroup(), SHAPE_GROUP_LEVEL);
    EXPECT_EQ(actor->getMass(), 0.0f) << "static";
    delete model;
}

TEST(PhysicsMeshes, NewActorsWaitBelowTheLevel) {
    FBXModel* model = modelOf({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 2}}, 1.0f);
    NxActor* actor = physics().createTriangleMeshActor(model);
    ASSERT_NE(actor, nullptr);
    const NxMat34 pose = actor->getGlobalPose();
    EXPECT_TRUE(near(pose.t, NxVec3(0, -20, 0)));
    EXPECT_TRUE(near(pose.M.getRow(0), NxVec3(1, 0, 0)));
    delete model;
}

// Too few points make no mesh: no actor, though both steps were logged; a broken polygon of fewer
// than three corners gives no triangle instead of a read past its corners.
TEST(PhysicsMeshes, ModelsWithoutATriangleGiveNoActor) {
    struct Case {
        const char* what;
        std::vector<KFbxVector4> points;
        std::vector<std::vector<int>> polygons;
    };
    const Case cases[] = {
        {"two points", {{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}}},
        {"no points", {}, {}},
        {"only a two-cornered polygon", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t linesBefore = logLines().size();
        FBXModel* model = modelOf(c.points, c.polygons, 1.0f);
        EXPECT_EQ(physics().createTriangleMeshActor(model), nullptr);
        const std::vector<std::string> lines = logLines();
        ASSERT_EQ(lines.size(), linesBefore + 2);
        EXPECT_EQ(lines[linesBefore], "triangles");
        EXPECT_EQ(lines[linesBefore + 1], "points");
        delete model;
    }
}

// Each cooking path fetches its cooking interface once for the run.
TEST(PhysicsMeshes, TheCookingInterfaceIsFetchedOncePerPath) {
    FBXModel* model =
        modelOf({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}}, 1.0f);
    physics().createTriangleMeshActor(model);
    physics().createTriangleMeshActor(model);
    NxActor* convex = physics().createConvexMeshActor(model);
    physics().createConvexMeshActor(model);
    EXPECT_EQ(cookingFetches, 2);
    ASSERT_NE(convex, nullptr);
    EXPECT_TRUE(near(convex->getGlobalPosition(), NxVec3(0, 0, 0)));
    EXPECT_EQ(convex->getShapes()[0]->getGroup(), SHAPE_GROUP_LEVEL);
    delete model;
}

// A capsule actor stands on its origin: the shape's centre is radius + height / 2 above it. The
// capsule's four side lines run between the centres of its two hemispheres.
TEST(PhysicsBodies, CapsuleActorsStandOnTheirOriginAndKnowTheirOwner) {
    Object3D owner;
    NxActor* actor = physics().createCapsuleActor(&owner, 0.1f, 0.2f);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->userData, &owner);
    ASSERT_EQ(actor->getNbShapes(), 1u);
    EXPECT_EQ(actor->getShapes()[0]->userData, &owner);
    EXPECT_EQ(actor->getShapes()[0]->getGroup(), SHAPE_GROUP_CAPSULE);
    EXPECT_GT(actor->getMass(), 0.0f);
    actor->setGlobalPosition(NxVec3(-3000, 50, 0));
    const NxDebugRenderable* debug = &debugAfterAStep();
    const NxVec3 origin = actor->getGlobalPosition();
    int sides = 0;
    for (const NxDebugLine* l = debug->getLines(); l != debug->getLines() + debug->getNbLines(); ++l) {
        const bool vertical = std::abs(l->p0.x - l->p1.x) < 1e-5f && std::abs(l->p0.z - l->p1.z) < 1e-5f &&
                              std::abs(l->p0.y - l->p1.y) > 1e-3f;
        if (l->color == 0xFFFFFF && vertical && std::abs(l->p0.x - origin.x) < 1) {
            EXPECT_NEAR((l->p0.y + l->p1.y) / 2 - origin.y, 0.25f, 1e-4f);
            EXPECT_NEAR(std::abs(l->p0.y - l->p1.y), 0.1f, 1e-4f);
            ++sides;
        }
    }
    EXPECT_EQ(sides, 4);
}

// Controllers carry their owner, so that the hit reports find the game object; a descriptor the
// physics refuses gives no controller.
TEST(PhysicsBodies, CapsuleControllersKnowTheirOwner) {
    Object3D owner;
    NxController* controller = physics().createCapsuleController(&owner, 2.0f, 0.5f);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getUserData(), &owner);
    EXPECT_EQ(physics().createCapsuleController(&owner, 0.0f, 0.5f), nullptr);
    EXPECT_EQ(physics().createCapsuleController(&owner, 1.0f, -1.0f), nullptr);
}

// An object whose body the physics refuses goes on without it, moving freely; the log names it.
TEST(PhysicsBodies, ObjectsGoOnWithoutARefusedBody) {
    Engine::getInstance()->physics = &physics();
    Object3D stray;
    stray.setName("stray");
    stray.createController(0.0f, 0.5f);
    stray.createActor(0.1f, -0.2f);
    EXPECT_EQ(stray.controller, nullptr);
    EXPECT_EQ(stray.actor, nullptr);
    const std::vector<std::string> lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "no character controller for stray"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "no physics actor for stray"), lines.end());
    stray.setControllerVelocity(Vector3D(1, 0, 0));
    stray.moveController(0.1f);
    stray.setVelocity(Vector3D(0, 0, 2));
    stray.update(0.5f);
    EXPECT_FLOAT_EQ(stray.position.z, 1.0f);
}

TEST(PhysicsScene, SceneSettings) {
    NxScene* scene = physics().scene;
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(physics().debugEnabled);
    EXPECT_NE(physics().debugRenderer, nullptr);
    EXPECT_NE(physics().controllerManager, nullptr);
    EXPECT_EQ(physics().sdk->getParameter(NX_VISUALIZATION_SCALE), 0.5f);
    EXPECT_EQ(physics().sdk->getParameter(NX_BOUNCE_THRESHOLD), -2.0f);
    NxMaterial* material = scene->getMaterialFromIndex(0);
    EXPECT_EQ(material->getRestitution(), 0.5f);
    EXPECT_EQ(material->getDynamicFriction(), 0.5f);
    EXPECT_EQ(scene->getActorGroupPairFlags(ACTOR_GROUP_ROCKET, ACTOR_GROUP_CANYON),
              static_cast<NxU32>(NX_NOTIFY_ON_START_TOUCH));
    EXPECT_EQ(scene->getActorGroupPairFlags(ACTOR_GROUP_WOLF, ACTOR_GROUP_SHEEP), 0u);
    EXPECT_FALSE(scene->getGroupCollisionFlag(SHAPE_GROUP_PARTICLE, SHAPE_GROUP_PARTICLE));
}

} // namespace
