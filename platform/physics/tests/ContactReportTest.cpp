#include "PhysicsFixture.h"

#include <algorithm>
#include <vector>

namespace {

using ContactReports = PhysicsFixture;

int ground, rocket, sheep;

TEST_F(ContactReports, OneStartOfTouchPerTouchInsideFetchResults) {
    MeshGeometry geometry;
    geometry.ground(0);
    meshActor(geometry, ACTOR_GROUP_TERRAIN, &ground);
    // Set down gently: it touches once and stays.
    capsuleActor(0.1f, 0.2f, NxVec3(0, 0.02f, 0), ACTOR_GROUP_ROCKET, &rocket);
    runFor(2);
    ASSERT_EQ(contacts.reports.size(), 1u);
    const auto& r = contacts.reports[0];
    EXPECT_TRUE(r.insideFetch);
    EXPECT_TRUE((r.first == &ground && r.second == &rocket) || (r.first == &rocket && r.second == &ground));
}

TEST_F(ContactReports, SimulateAloneReportsNothing) {
    MeshGeometry geometry;
    geometry.ground(0);
    meshActor(geometry, ACTOR_GROUP_TERRAIN, &ground);
    capsuleActor(0.1f, 0.2f, NxVec3(0, 0.02f, 0), ACTOR_GROUP_ROCKET, &rocket);
    for (int i = 0; i < 20; ++i) {
        const std::size_t before = contacts.reports.size();
        scene->simulate(0.075f);
        EXPECT_EQ(contacts.reports.size(), before);
        scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    }
    EXPECT_EQ(contacts.reports.size(), 1u);
}

TEST_F(ContactReports, EveryNewTouchIsReportedAgain) {
    MeshGeometry geometry;
    geometry.ground(0);
    meshActor(geometry, ACTOR_GROUP_TERRAIN, &ground);
    NxActor* body = capsuleActor(0.1f, 0.2f, NxVec3(0, 0.02f, 0), ACTOR_GROUP_ROCKET, &rocket);
    runFor(1);
    body->setGlobalPosition(NxVec3(0, 0.15f, 0)); // too slow on landing to bounce
    runFor(2);
    EXPECT_EQ(contacts.reports.size(), 2u);
}

// Released between simulate and fetchResults: no report, even when a new actor is given its address.
TEST_F(ContactReports, ActorReleasedBeforeTheFetchIsNotReported) {
    MeshGeometry geometry;
    geometry.ground(0);
    meshActor(geometry, ACTOR_GROUP_TERRAIN, &ground);
    NxActor* landing = capsuleActor(0.1f, 0.2f, NxVec3(0, 0, 0), ACTOR_GROUP_ROCKET, &rocket);
    scene->simulate(kStep);
    scene->releaseActor(*landing);
    capsuleActor(0.1f, 0.2f, NxVec3(0, 20, 0), ACTOR_GROUP_ROCKET, &sheep);
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    EXPECT_TRUE(contacts.reports.empty());
}

TEST_F(ContactReports, UnregisteredGroupPairsAreNotReported) {
    MeshGeometry geometry;
    geometry.ground(0);
    meshActor(geometry, ACTOR_GROUP_TERRAIN, &ground);
    capsuleActor(0.1f, 0.2f, NxVec3(0, 0.02f, 0), 5, &rocket);
    meshActor(geometry, 7, &ground)->setGlobalPosition(NxVec3(200, 0, 0));
    // The rocket's group with 7 is not registered either.
    capsuleActor(0.1f, 0.2f, NxVec3(200, 0.02f, 0), ACTOR_GROUP_ROCKET, &rocket);
    runFor(2);
    EXPECT_TRUE(contacts.reports.empty());
}

// The rocket touches the ground and a sheep in the same sub-step: both pairs are reported, also when
// the first report releases the rocket, and the rocket is reported nowhere afterwards.
class ReleaseInsideReport : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ReleaseInsideReport, EveryPairOfTheStepIsReported) {
    const bool release = GetParam();
    MeshGeometry geometry;
    geometry.ground(0);
    meshActor(geometry, ACTOR_GROUP_TERRAIN, &ground);
    NxActor* rocketActor = capsuleActor(0.1f, 0.2f, NxVec3(0, 0, 0), ACTOR_GROUP_ROCKET, &rocket);
    capsuleActor(0.1f, 0.2f, NxVec3(0.39f, 0, 0), ACTOR_GROUP_SHEEP, &sheep);
    const NxU32 before = scene->getNbActors();
    if (release) {
        contacts.releaseFrom = scene;
        contacts.releaseOwner = &rocket;
    }
    step(kStep);
    ASSERT_EQ(contacts.reports.size(), 2u);
    std::vector<void*> others;
    for (const auto& r : contacts.reports) {
        ASSERT_TRUE(r.first == &rocket || r.second == &rocket);
        others.push_back(r.first == &rocket ? r.second : r.first);
    }
    std::sort(others.begin(), others.end());
    std::vector<void*> expected{&ground, &sheep};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(others, expected);
    EXPECT_EQ(scene->getNbActors(), release ? before - 1 : before);
    if (release) {
        scene->releaseActor(*rocketActor); // already gone: refused quietly
    }
    runFor(1);
    EXPECT_EQ(contacts.reports.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(ReleaseOrKeep, ReleaseInsideReport, ::testing::Bool());

// Two rockets land on a sheep in the same sub-step; the first report releases the sheep's controller,
// as a sheep explodes. The second report still comes, naming the controller's released actor, whose
// user data and pose are still there; later steps report the sheep no more.
TEST_F(ContactReports, ControllerReleasedInsideAReportLeavesItsActorReadableToTheNextReport) {
    class ReleasingSheep : public RecordingContactReport {
    public:
        NxControllerManager* manager = nullptr;
        NxController* sheepController = nullptr;
        std::vector<NxVec3> sheepPositions;
        void onContactNotify(NxContactPair& pair, NxU32 events) override {
            RecordingContactReport::onContactNotify(pair, events);
            for (NxActor* actor : pair.actors) {
                if (actor->userData != &sheep) {
                    continue;
                }
                sheepPositions.push_back(actor->getGlobalPosition());
                if (sheepController) {
                    manager->releaseController(*sheepController);
                    sheepController = nullptr;
                }
            }
        }
    } report;
    scene->setUserContactReport(&report);
    MeshGeometry geometry;
    geometry.ground(0);
    meshActor(geometry, ACTOR_GROUP_TERRAIN, &ground);
    NxController* c = controller(0.5f, 1.0f, NxVec3(0, 0, 0), nullptr, &sheep);
    c->getActor()->setGroup(ACTOR_GROUP_SHEEP);
    c->getActor()->userData = &sheep;
    report.manager = manager;
    report.sheepController = c;
    const NxU32 before = scene->getNbActors();
    // The sheep's top hemisphere is centred 1.5 up with radius 1: the rockets rest on it at x = -+0.3.
    capsuleActor(0.1f, 0.2f, NxVec3(-0.3f, 2.45f, 0), ACTOR_GROUP_ROCKET, &rocket);
    capsuleActor(0.1f, 0.2f, NxVec3(0.3f, 2.45f, 0), ACTOR_GROUP_ROCKET, &rocket);
    step(kStep);
    ASSERT_EQ(report.reports.size(), 2u);
    for (const auto& r : report.reports) {
        EXPECT_TRUE(r.first == &sheep || r.second == &sheep);
        EXPECT_TRUE(r.first == &rocket || r.second == &rocket);
    }
    ASSERT_EQ(report.sheepPositions.size(), 2u);
    EXPECT_EQ(report.sheepPositions[1].x, report.sheepPositions[0].x);
    EXPECT_EQ(report.sheepPositions[1].y, report.sheepPositions[0].y);
    EXPECT_EQ(report.sheepPositions[1].z, report.sheepPositions[0].z);
    EXPECT_EQ(manager->getNbControllers(), 0u);
    EXPECT_EQ(scene->getNbActors(), before + 1);
    runFor(2);
    EXPECT_EQ(std::count_if(report.reports.begin(), report.reports.end(),
                            [](const auto& r) { return r.first == &sheep || r.second == &sheep; }),
              2);
}

struct GroupCase {
    bool collide;
    bool stacked;
};

class ShapeGroups : public PhysicsFixture, public ::testing::WithParamInterface<GroupCase> {};

// Two capsules of the particles' shape group (9), one dropped onto the other: they pass through each
// other when the pair is switched off and stack when it is not.
TEST_P(ShapeGroups, GroupNineAgainstItself) {
    scene->setGroupCollisionFlag(SHAPE_GROUP_PARTICLE, SHAPE_GROUP_PARTICLE, GetParam().collide);
    MeshGeometry geometry;
    geometry.ground(0);
    meshActor(geometry);
    NxActor* lower = capsuleActor(0.5f, 0.3f, NxVec3(0, 0.01f, 0));
    NxActor* upper = capsuleActor(0.5f, 0.3f, NxVec3(0, 1.5f, 0));
    lower->getShapes()[0]->setGroup(SHAPE_GROUP_PARTICLE);
    upper->getShapes()[0]->setGroup(SHAPE_GROUP_PARTICLE);
    runFor(3);
    EXPECT_NEAR(lower->getGlobalPosition().y, 0, 0.05f);
    if (GetParam().stacked)
        EXPECT_GT(upper->getGlobalPosition().y, 0.5f);
    else
        EXPECT_NEAR(upper->getGlobalPosition().y, 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(CollideOrNot, ShapeGroups,
                         ::testing::Values(GroupCase{false, false}, GroupCase{true, true}));

} // namespace
