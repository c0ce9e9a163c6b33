/*
 * Drives the two collision reports by hand, without a physics step: ControllerHitReport gets an
 * NxControllersHit built from two controllers, and ContactReport gets an NxContactPair reported as
 * a start of touch. A wolf moving into a sheep is checked with navigation on and off, and every
 * other controller pair must return NX_ACTION_NONE and change nothing. Contact pairs are tried
 * with the rocket first and then second, since either slot must work. A rocket explodes a sheep
 * and keeps flying, wounds a wolf and explodes, and explodes on the level's rock. Within one test,
 * passes pick different sheep and wolf names so their effects and log lines stay apart.
 */
#include "AISheep.h"
#include "AIWolf.h"
#include "AgentTestSupport.h"
#include "CollisionReports.h"
#include "Engine.h"
#include "InputManager.h"
#include "LevelFixture.h"
#include "NxControllerManager.h"
#include "Particle.h"
#include "Physics.h"
#include "Rocket.h"
#include "Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets the waypoint switch in both the input manager and the engine, so neither copy disagrees
// with the mode under test.
void setNavigation(bool on) {
    level().input->useWaypoints = on;
    level().engine->useWaypoints = on;
}

AISheep* levelSheep(int i) {
    return static_cast<AISheep*>(level().scene->sheep[i]);
}

// The mover's controller goes in the first slot of the pair and the other's in the second, so
// swapping the arguments changes who hit whom. The report's answer is returned for the
// NX_ACTION_NONE checks.
NxControllerAction controllerHit(Object3D* mover, Object3D* other) {
    ControllerHitReport report;
    NxControllersHit hit{mover->controller, other->controller};
    return report.onControllerHit(hit);
}

// Exact, component by component: a target must equal hitTargetPosition as stored, not merely lie
// near it.
bool at(const Vector3D& a, const Vector3D& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(ControllerHit, AWolfWalkingIntoASheepWithNavigationOnLeadsItAwayByPath) {
    setNavigation(true);
    AIWolf* wolf = spawnWolf(Vector3D(-60.0f, 10.0f, -60.0f), "wolf0");
    AISheep* sheep = levelSheep(4);
    // The wolf starts out hunting by path. The hit must turn that off and give it a path whose
    // last point is hitTargetPosition.
    ASSERT_TRUE(wolf->huntingByPath);

    EXPECT_EQ(controllerHit(wolf, sheep), NX_ACTION_NONE);
    EXPECT_EQ(sheep->state, followObject);
    EXPECT_EQ(sheep->followed, wolf);
    EXPECT_TRUE(sheep->ledByWolf);
    EXPECT_EQ(sheep->leader, wolf);
    EXPECT_EQ(wolf->state, followPath);
    EXPECT_EQ(wolf->followed, nullptr);
    EXPECT_FALSE(wolf->huntingByPath);
    ASSERT_FALSE(wolf->path.empty());
    EXPECT_TRUE(at(wolf->path.back(), hitTargetPosition));
}

// The wolf was following its prey; it must stop before its destination can take effect.
TEST(ControllerHit, AWolfWalkingIntoASheepWithNavigationOffSendsItselfToTheCanyonsMouth) {
    setNavigation(false);
    AIWolf* wolf = spawnWolf(Vector3D(-60.0f, 10.0f, -60.0f), "wolf0");
    AISheep* sheep = levelSheep(1);
    ASSERT_EQ(wolf->state, followObject);

    EXPECT_EQ(controllerHit(wolf, sheep), NX_ACTION_NONE);
    EXPECT_EQ(sheep->state, followObject);
    EXPECT_EQ(sheep->followed, wolf);
    EXPECT_FALSE(sheep->ledByWolf);
    EXPECT_EQ(wolf->state, goToDestination);
    EXPECT_EQ(wolf->followed, nullptr);
    EXPECT_TRUE(at(wolf->destination, hitTargetPosition));
}

TEST(ControllerHit, OtherHitsChangeNothing) {
    // Each pass takes a different sheep, so the idle check sees a sheep the other pass never
    // touched.
    for (bool navigation : {false, true}) {
        SCOPED_TRACE(navigation);
        setNavigation(navigation);
        AIWolf* wolf = spawnWolf(Vector3D(-60.0f, 10.0f, -60.0f), "wolf0");
        AISheep* sheep = levelSheep(navigation ? 2 : 3);
        const int wolfState = wolf->state;

        // None of these pairs is a wolf moving into a sheep, so none may start a follow, lead a
        // sheep or move the wolf to another state.
        EXPECT_EQ(controllerHit(sheep, wolf), NX_ACTION_NONE);
        EXPECT_EQ(controllerHit(wolf, level().scene->player), NX_ACTION_NONE);
        EXPECT_EQ(controllerHit(level().scene->player, sheep), NX_ACTION_NONE);
        EXPECT_EQ(sheep->state, idle);
        EXPECT_FALSE(sheep->ledByWolf);
        EXPECT_EQ(wolf->state, wolfState);
    }
}

struct ContactCase {
    const char* pair;
    bool rocketFirst;
};

// Feeds one pair to a new ContactReport as a start of touch. The assertions check that each
// actor's userData is its object, since that is what tells the report who touched. On failure they
// return from this helper only.
void contact(Object3D* first, Object3D* second, NxActor* firstActor, NxActor* secondActor) {
    ASSERT_EQ(firstActor->userData, first);
    ASSERT_EQ(secondActor->userData, second);
    ContactReport report;
    NxContactPair pair{{firstActor, secondActor}};
    report.onContactNotify(pair, NX_NOTIFY_ON_START_TOUCH);
}

// rocketFirst puts the rocket's own actor in the pair's first slot, otherwise in the second. The
// other actor is passed in because a sheep's or wolf's comes from its controller, while a rock's
// is its own actor.
void contactInOrder(Object3D* rocket, Object3D* other, NxActor* otherActor, bool rocketFirst) {
    if (rocketFirst) {
        contact(rocket, other, rocket->actor, otherActor);
    } else {
        contact(other, rocket, otherActor, rocket->actor);
    }
}

// Placed 30 units above the player with no velocity. No frame runs in these tests, so only the
// contacts reported by hand reach it.
Rocket* freshRocket() {
    return launchRocket(level().scene->player->position + Vector3D(0.0f, 30.0f, 0.0f),
                        Vector3D(0.0f, 0.0f, 0.0f));
}

// An exploded rocket is hidden and off the level list; expectInFlight checks the opposite of each
// of these.
void expectExploded(Rocket* rocket) {
    EXPECT_TRUE(rocket->exploded);
    EXPECT_FALSE(rocket->visible);
    EXPECT_FALSE(inLevelList(rocket));
}

void expectInFlight(Rocket* rocket) {
    EXPECT_FALSE(rocket->exploded);
    EXPECT_TRUE(rocket->visible);
    EXPECT_TRUE(inLevelList(rocket));
}

TEST(Contact, ARocketAndASheepInEitherOrderExplodeTheSheepAndNotTheRocket) {
    for (bool rocketFirst : {true, false}) {
        SCOPED_TRACE(rocketFirst);
        const int sheepBefore = level().scene->sheepCount;
        const int systemsBefore = particleSystemsInList();
        // The first pass kills its sheep, so the second pass needs another one.
        AISheep* sheep = levelSheep(rocketFirst ? 0 : 5);
        Rocket* rocket = freshRocket();
        contactInOrder(rocket, sheep, sheep->controller->getActor(), rocketFirst);

        EXPECT_FALSE(sheep->alive);
        EXPECT_FALSE(sheep->visible);
        EXPECT_FALSE(inLevelList(sheep));
        EXPECT_EQ(sheep->controller, nullptr);
        EXPECT_EQ(level().scene->sheepCount, sheepBefore - 1);
        EXPECT_EQ(particleSystemsInList(), systemsBefore + 1);
        // A sheep does not stop a rocket: it stays unexploded, visible and listed.
        expectInFlight(rocket);
    }
}

TEST(Contact, AWolfAndARocketInEitherOrderWoundTheWolfAndExplodeTheRocket) {
    for (bool rocketFirst : {true, false}) {
        SCOPED_TRACE(rocketFirst);
        // Separate names keep the second pass from matching the log line the first pass wrote.
        const std::string name = rocketFirst ? "wolf0" : "wolf1";
        AIWolf* wolf = spawnWolf(Vector3D(-60.0f, 10.0f, -60.0f), name);
        Rocket* rocket = freshRocket();
        // Read before the contact, because exploding releases the rocket's actor, and the burst
        // must appear where the rocket was.
        const Vector3D burstAt(rocket->actor->getGlobalPosition().x, rocket->actor->getGlobalPosition().y,
                               rocket->actor->getGlobalPosition().z);
        const std::vector<ParticleSystem*> systemsBefore = nodesOfType<ParticleSystem>();
        contactInOrder(rocket, wolf, wolf->controller->getActor(), rocketFirst);

        // An unhurt wolf has 100, as the no-rocket test checks, so one hit takes off 50 and is not
        // a kill.
        EXPECT_EQ(wolf->health, 50.0f);
        EXPECT_TRUE(wolf->alive);
        EXPECT_NE(readLog().find("wolf " + name + " hit.\n"), std::string::npos);
        expectExploded(rocket);
        ParticleSystem* burst = addedParticleSystem(systemsBefore);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->position.x, burstAt.x);
        EXPECT_EQ(burst->position.y, burstAt.y);
        // A blue of 0.1 marks the rocket's yellow burst; a sheep's burst has more blue.
        EXPECT_EQ(burst->colour.z, 0.1f);
    }
}

// A rocket's actor as a later pair of the same step names it: the physics keeps an actor released by
// an earlier pair until the step's reports are out, and the report reads nothing but its user data.
class ReportedActor : public NxActor {
public:
    explicit ReportedActor(Object3D* owner) { userData = owner; }
    void setGlobalPosition(const NxVec3&) override {}
    void setGlobalOrientation(const NxMat33&) override {}
    NxMat34 getGlobalPose() const override { return NxMat34(); }
    NxVec3 getGlobalPosition() const override { return NxVec3(); }
    NxU32 getNbShapes() const override { return 0; }
    NxShape* const* getShapes() const override { return nullptr; }
    void setGroup(NxActorGroup) override {}
    NxActorGroup getGroup() const override { return 0; }
    NxReal getMass() const override { return 0.0f; }
    NxVec3 getLinearVelocity() const override { return NxVec3(); }
    bool isSleeping() const override { return false; }
    void addForce(const NxVec3&, NxForceMode, bool) override {}
};

// The terrain, then a wolf, touched by one rocket in one step: the wolf still takes the hit, and the
// rocket explodes once (one burst, its actor released once).
TEST(Contact, ARocketThatHasExplodedStillWoundsAWolfOfTheSameStepAndExplodesOnce) {
    AIWolf* wolf = spawnWolf(Vector3D(-60.0f, 10.0f, -60.0f), "wolf0");
    Object3D* terrain = findObject("terrain");
    Rocket* rocket = freshRocket();
    // Both pairs name this object, not rocket->actor, which the first explosion releases. It is
    // never put in the physics scene, so the actor count below follows only the rocket's real
    // actor.
    ReportedActor rocketInPairs(rocket);
    NxScene* physics = level().physics->scene;
    const NxU32 actorsBefore = physics->getNbActors();
    const int systemsBefore = particleSystemsInList();

    contact(terrain, rocket, terrain->actor, &rocketInPairs);
    expectExploded(rocket);
    contact(wolf, rocket, wolf->controller->getActor(), &rocketInPairs);

    EXPECT_EQ(wolf->health, 50.0f);
    EXPECT_NE(readLog().find("wolf wolf0 hit.\n"), std::string::npos);
    expectExploded(rocket);
    // One more system and one actor fewer: the second pair neither bursts again nor releases the
    // actor a second time.
    EXPECT_EQ(particleSystemsInList(), systemsBefore + 1);
    EXPECT_EQ(physics->getNbActors(), actorsBefore - 1);
}

TEST(Contact, TheLevelsRockStopsARocketInEitherOrder) {
    for (const char* name : {"terrain", "canyon1", "powerplant"}) {
        for (bool rocketFirst : {true, false}) {
            // The label gives the rock's slot, which is the opposite of the rocket's: rocketFirst
            // puts the rock second.
            SCOPED_TRACE(std::string(name) + (rocketFirst ? " second" : " first"));
            Object3D* rock = findObject(name);
            ASSERT_NE(rock, nullptr);
            Rocket* rocket = freshRocket();
            contactInOrder(rocket, rock, rock->actor, rocketFirst);
            expectExploded(rocket);
        }
    }
}

TEST(Contact, PairsWithoutARocketChangeNothing) {
    AIWolf* wolf = spawnWolf(Vector3D(-60.0f, 10.0f, -60.0f), "wolf0");
    AISheep* sheep = levelSheep(0);
    Object3D* terrain = findObject("terrain");
    const int systemsBefore = particleSystemsInList();
    contact(sheep, wolf, sheep->controller->getActor(), wolf->controller->getActor());
    contact(wolf, terrain, wolf->controller->getActor(), terrain->actor);
    contact(terrain, sheep, terrain->actor, sheep->controller->getActor());
    EXPECT_TRUE(sheep->alive);
    EXPECT_EQ(wolf->health, 100.0f);
    EXPECT_EQ(particleSystemsInList(), systemsBefore);

    // Two rockets touching each other do nothing either.
    Rocket* a = freshRocket();
    Rocket* b = freshRocket();
    // Both slots hold a rocket, and neither counts as the thing a rocket explodes on.
    contact(a, b, a->actor, b->actor);
    expectInFlight(a);
    expectInFlight(b);
}

} // namespace
