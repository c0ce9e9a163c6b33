// raycastClosestShape as the game uses it to lift a wolf's spawn point onto the level (a ray straight
// down against the level meshes' shape group), and its choice of shapes, groups and distances.
#include "PhysicsFixture.h"

#include <cmath>
#include <limits>

namespace {

constexpr NxU32 kLevelGroups = shapeGroupBit(SHAPE_GROUP_LEVEL);
const NxVec3 kDown(0, -1, 0);

// Flat ground at y = 0 and a plateau at y = 5 over x and z in [-10, 10], both level meshes.
class Raycast : public PhysicsFixture {
protected:
    NxActor* ground = nullptr;
    NxActor* plateau = nullptr;

    void SetUp() override {
        PhysicsFixture::SetUp();
        MeshGeometry flat, top;
        flat.ground(0);
        top.ground(5, 10);
        ground = meshActor(flat);
        plateau = meshActor(top);
        ASSERT_NE(ground, nullptr);
        ASSERT_NE(plateau, nullptr);
    }

    NxShape* castDown(const NxVec3& from, NxRaycastHit& hit, NxShapesType kinds = NX_STATIC_SHAPES,
                      NxU32 groups = kLevelGroups) const {
        return scene->raycastClosestShape(NxRay(from, kDown), kinds, hit, groups);
    }
};

struct SpawnCase {
    NxReal x, z;
    bool onPlateau;
};

class SpawnPoint : public Raycast, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnPoint, LandsOnTheHighestLevelSurface) {
    const SpawnCase& c = GetParam();
    NxRaycastHit hit;
    NxShape* shape = castDown(NxVec3(c.x, 1000, c.z), hit);
    NxActor* expected = c.onPlateau ? plateau : ground;
    EXPECT_EQ(shape, expected->getShapes()[0]);
    EXPECT_EQ(hit.shape, shape);
    const NxReal top = c.onPlateau ? 5.0f : 0.0f;
    EXPECT_NEAR(hit.worldImpact.x, c.x, 1e-3);
    EXPECT_NEAR(hit.worldImpact.y, top, 1e-3);
    EXPECT_NEAR(hit.worldImpact.z, c.z, 1e-3);
    EXPECT_NEAR(hit.distance, 1000 - top, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(AcrossTheLevel, SpawnPoint,
                         ::testing::Values(SpawnCase{0, 0, true}, SpawnCase{-9.5f, 9.5f, true},
                                           SpawnCase{-12, -15, false}, SpawnCase{30, 3, false}));

TEST_F(Raycast, NothingBelowGivesNoShapeAndAnEmptyHit) {
    NxRaycastHit hit;
    hit.shape = ground->getShapes()[0];
    EXPECT_EQ(castDown(NxVec3(80, 1000, 0), hit), nullptr);
    EXPECT_EQ(hit.shape, nullptr);
    // Upwards from between the two meshes only the plateau's underside is above.
    EXPECT_EQ(scene->raycastClosestShape(NxRay(NxVec3(0, 1, 0), NxVec3(0, 1, 0)), NX_STATIC_SHAPES, hit),
              plateau->getShapes()[0]);
    EXPECT_NEAR(hit.distance, 4, 1e-3);
}

// A capsule actor (dynamic, the capsule shape group) and a controller's actor (kinematic, shape group 0)
// above the plateau: static queries pass them, dynamic ones find them, and the groups mask selects.
TEST_F(Raycast, ShapeKindsAndGroupsSelectWhatIsHit) {
    NxActor* body = capsuleActor(0.1f, 0.2f, NxVec3(0, 8, 0));
    NxController* c = controller(1.0f, 2.0f, NxVec3(3, 8, 3));
    manager->updateControllers();
    NxRaycastHit hit;
    EXPECT_EQ(castDown(NxVec3(0, 100, 0), hit, NX_STATIC_SHAPES, 0xffffffff), plateau->getShapes()[0]);
    EXPECT_EQ(castDown(NxVec3(0, 100, 0), hit, NX_DYNAMIC_SHAPES, 0xffffffff), body->getShapes()[0]);
    EXPECT_NEAR(hit.worldImpact.y, 8 + 0.1f + 2 * 0.2f, 1e-3);
    EXPECT_EQ(castDown(NxVec3(0, 100, 0), hit, NX_ALL_SHAPES, 0xffffffff), body->getShapes()[0]);
    EXPECT_EQ(castDown(NxVec3(0, 100, 0), hit, NX_ALL_SHAPES, kLevelGroups), plateau->getShapes()[0]);
    EXPECT_EQ(castDown(NxVec3(3, 100, 3), hit, NX_DYNAMIC_SHAPES, 1u << 0), c->getActor()->getShapes()[0]);
    EXPECT_EQ(castDown(NxVec3(0, 100, 0), hit, NX_STATIC_SHAPES, shapeGroupBit(SHAPE_GROUP_CAPSULE)),
              nullptr);
    // A level mesh moved to another group drops out of the level's mask.
    plateau->getShapes()[0]->setGroup(3);
    EXPECT_EQ(castDown(NxVec3(0, 100, 0), hit), ground->getShapes()[0]);
}

TEST_F(Raycast, DistanceIsMeasuredAlongTheDirectionAndLimited) {
    NxRaycastHit hit;
    const NxVec3 from(0, 20, 0);
    EXPECT_EQ(scene->raycastClosestShape(NxRay(from, NxVec3(0, -7, 0)), NX_STATIC_SHAPES, hit),
              plateau->getShapes()[0]);
    EXPECT_NEAR(hit.distance, 15, 1e-3);
    // Slanting down at 45 degrees from 7 above the plateau's edge: it is met 7 units further in.
    EXPECT_EQ(scene->raycastClosestShape(NxRay(NxVec3(-10, 12, 0), NxVec3(1, -1, 0)), NX_STATIC_SHAPES, hit),
              plateau->getShapes()[0]);
    EXPECT_NEAR(hit.distance, 7 * std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(hit.worldImpact.x, -3, 1e-3);
    EXPECT_EQ(scene->raycastClosestShape(NxRay(from, kDown), NX_STATIC_SHAPES, hit, kLevelGroups, 14.9f),
              nullptr);
    EXPECT_EQ(scene->raycastClosestShape(NxRay(from, kDown), NX_STATIC_SHAPES, hit, kLevelGroups, 15.1f),
              plateau->getShapes()[0]);
}

TEST_F(Raycast, MovedAndReleasedActorsAreFoundWhereTheyAre) {
    plateau->setGlobalPosition(NxVec3(35, 2, 0)); // now at y = 7 over x in [25, 45]
    NxRaycastHit hit;
    EXPECT_EQ(castDown(NxVec3(0, 100, 0), hit), ground->getShapes()[0]);
    EXPECT_EQ(castDown(NxVec3(40, 100, 0), hit), plateau->getShapes()[0]);
    EXPECT_NEAR(hit.worldImpact.y, 7, 1e-3);
    scene->releaseActor(*plateau);
    EXPECT_EQ(castDown(NxVec3(40, 100, 0), hit), ground->getShapes()[0]);
}

TEST_F(Raycast, RaysWithoutADirectionOrLengthFindNothing) {
    const NxReal nan = std::numeric_limits<NxReal>::quiet_NaN();
    const NxRay rays[] = {NxRay(NxVec3(0, 20, 0), NxVec3(0, 0, 0)),
                          NxRay(NxVec3(0, 20, 0), NxVec3(0, nan, 0)), NxRay(NxVec3(nan, 20, 0), kDown)};
    NxRaycastHit hit;
    for (const NxRay& ray : rays) {
        EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit), nullptr);
    }
    EXPECT_EQ(scene->raycastClosestShape(NxRay(NxVec3(0, 20, 0), kDown), NX_ALL_SHAPES, hit, 0xffffffff, 0),
              nullptr);
    EXPECT_EQ(scene->raycastClosestShape(NxRay(NxVec3(0, 20, 0), kDown), NX_ALL_SHAPES, hit, 0xffffffff, nan),
              nullptr);
}

} // namespace
