/*
 * Plays rockets through whole frames of the running level, so contacts come from the physics step
 * rather than from pairs built by hand. Each test lets the level settle for some frames, then
 * fires a rocket through the input flag or places one with launchRocket. It then runs frames until
 * an outcome shows or a frame budget runs out. runUntil bounds each wait in frames of 1/32 s, and
 * srand fixes the random draws before wolves are spawned, so runs repeat. The checks cover a wolf
 * wounded and then killed, a burst on terrain, sheep exploded once even when touched twice in a
 * step, and the loss message.
 */
#include "AISheep.h"
#include "AIWolf.h"
#include "AgentTestSupport.h"
#include "CollisionReports.h"
#include "Engine.h"
#include "HUD.h"
#include "InputManager.h"
#include "LevelFixture.h"
#include "NxControllerManager.h"
#include "Particle.h"
#include "Physics.h"
#include "Rocket.h"
#include "Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

const float kFrameTime = 1.0f / 32.0f;

// Returns the 1-based number of the first frame after which done holds, or -1 if it never does
// within frames. done is first checked after a frame has run, never before. A budget of 64 frames
// allows at most 2 s of game time.
int runUntil(const std::function<bool()>& done, int frames) {
    for (int frame = 1; frame <= frames; ++frame) {
        runFrame(kFrameTime);
        if (done()) {
            return frame;
        }
    }
    return -1;
}

// A wolf standing still a few units in front of the player, the player facing it.
AIWolf* wolfInFront(const std::string& name) {
    level();
    // A fixed seed, so whatever these frames draw from rand is the same on every run.
    srand(2);
    runFrames(4, kFrameTime);
    Object3D* player = level().scene->player;
    player->setDirection(Vector3D(0.0f, 0.0f, 1.0f));
    // 12 units ahead along +z, which the player now faces, and 1 unit up.
    AIWolf* wolf = spawnWolf(player->position + Vector3D(0.0f, 1.0f, 12.0f), name);
    // Stopping the hunt and clearing any path keeps the wolf where it was put. The 16 frames (0.5
    // s) let it settle before anything is fired.
    wolf->stopFollowing();
    wolf->huntingByPath = false;
    wolf->path.clear();
    runFrames(16, kFrameTime);
    return wolf;
}

// The flag is taken up in the next frame, which launches the rocket, so the tests look the rocket
// up by name only after one frame.
void fire() {
    level().input->leftClick = true;
}

Vector3D actorPosition(NxActor* actor) {
    const NxVec3 p = actor->getGlobalPosition();
    return Vector3D(p.x, p.y, p.z);
}

TEST(RocketPlay, ARocketHitsAWolfInFrontOfThePlayerAndASecondKillsIt) {
    AIWolf* wolf = wolfInFront("wolf0");
    AISheep* sheep = static_cast<AISheep*>(level().scene->sheep[3]);
    level().engine->useWaypoints = true;
    // With waypoints on, a wolf moving into a sheep leaves the sheep led by this wolf, so the end
    // of the test can see the wolf's death free it.
    ControllerHitReport().onControllerHit(NxControllersHit{wolf->controller, sheep->controller});
    // The hit sets the wolf on a path. Stopping it and clearing the path keeps it in the rocket's
    // line.
    wolf->stopFollowing();
    wolf->path.clear();
    ASSERT_TRUE(sheep->ledByWolf);

    const std::vector<ParticleSystem*> systemsBefore = nodesOfType<ParticleSystem>();
    fire();
    runFrame(kFrameTime);
    auto* rocket = static_cast<Rocket*>(findObject("rocket1"));
    ASSERT_NE(rocket, nullptr);
    // Updated until the explosion, because the burst is checked against the rocket's last place
    // and the actor is not read after that.
    Vector3D lastSeen = actorPosition(rocket->actor);
    const int hitFrame = runUntil(
        [&] {
            if (!rocket->exploded) {
                lastSeen = actorPosition(rocket->actor);
            }
            return rocket->exploded;
        },
        64);
    ASSERT_GT(hitFrame, 0) << "the rocket did not hit";
    EXPECT_EQ(wolf->health, 50.0f);
    EXPECT_TRUE(wolf->alive);
    EXPECT_NE(readLog().find("wolf wolf0 hit.\n"), std::string::npos);
    EXPECT_EQ(level().scene->hud->messageText->text, "wolf wolf0 hit.\n");
    ParticleSystem* burst = addedParticleSystem(systemsBefore);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->colour.x, 1.0f);
    EXPECT_EQ(burst->colour.y, 1.0f);
    EXPECT_EQ(burst->colour.z, 0.1f);
    // The burst must be within 3 units of where the rocket last was, and a count above 0 shows it
    // has already emitted.
    EXPECT_LT((burst->position - lastSeen).length(), 3.0f);
    EXPECT_GT(burst->emittedCount, 0);

    NxControllerManager* controllers = level().physics->controllerManager;
    // Counted before the second shot, because the kill releases the wolf's controller.
    const NxU32 controllersBefore = controllers->getNbControllers();
    fire();
    runFrame(kFrameTime);
    auto* second = static_cast<Rocket*>(findObject("rocket2"));
    ASSERT_NE(second, nullptr);
    ASSERT_GT(runUntil([&] { return second->exploded; }, 64), 0);
    // The kill takes effect in the wolf's update after the report, in the same frame.
    EXPECT_FALSE(wolf->alive);
    EXPECT_EQ(wolf->controller, nullptr);
    EXPECT_EQ(controllers->getNbControllers(), controllersBefore - 1)
        << "the dead wolf's controller is released";
    EXPECT_FALSE(inLevelList(wolf));
    EXPECT_NE(readLog().find("wolf wolf0 died.\n"), std::string::npos);
    // One more frame: the sheep is freed of its dead leader and goes back to idle.
    runFrame(kFrameTime);
    EXPECT_FALSE(sheep->ledByWolf);
    EXPECT_EQ(sheep->state, idle);
}

TEST(RocketPlay, ARocketIntoTheTerrainExplodes) {
    level();
    runFrames(4, kFrameTime);
    Object3D* player = level().scene->player;
    const std::vector<ParticleSystem*> systemsBefore = nodesOfType<ParticleSystem>();
    Rocket* rocket =
        launchRocket(player->position + Vector3D(0.0f, 2.5f, 0.0f), Vector3D(0.0f, -20.0f, 20.0f));
    ASSERT_GT(runUntil([&] { return rocket->exploded; }, 64), 0);
    EXPECT_FALSE(rocket->visible);
    EXPECT_FALSE(inLevelList(rocket));
    ParticleSystem* burst = addedParticleSystem(systemsBefore);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->colour.z, 0.1f);
}

TEST(RocketPlay, ARocketIntoASheepExplodesTheSheepAndFliesOn) {
    level();
    runFrames(16, kFrameTime);
    AISheep* sheep = static_cast<AISheep*>(level().scene->sheep[3]);
    const int systemsBefore = particleSystemsInList();
    NxControllerManager* controllers = level().physics->controllerManager;
    const NxU32 controllersBefore = controllers->getNbControllers();
    // 8 units behind the sheep, flying at it at 40 units per second: about 0.2 s, near 7 frames,
    // well inside the 32-frame budget.
    Rocket* rocket = launchRocket(sheep->position + Vector3D(0.0f, 0.0f, -8.0f), Vector3D(0.0f, 0.0f, 40.0f));
    ASSERT_GT(runUntil([&] { return !sheep->alive; }, 32), 0);
    EXPECT_EQ(sheep->controller, nullptr);
    EXPECT_EQ(controllers->getNbControllers(), controllersBefore - 1)
        << "the dead sheep's controller is released";
    EXPECT_FALSE(sheep->visible);
    EXPECT_FALSE(inLevelList(sheep));
    EXPECT_EQ(level().scene->sheepCount, 5);
    EXPECT_EQ(particleSystemsInList(), systemsBefore + 1);
    // Two more frames show that the rocket went on through the sheep without exploding.
    runFrames(2, kFrameTime);
    EXPECT_FALSE(rocket->exploded);
    EXPECT_TRUE(rocket->visible);
    EXPECT_TRUE(inLevelList(rocket));
}

// One rocket between two wolves touches both in the same step: each wolf takes the hit, and the rocket
// explodes once (one burst, its actor released once).
TEST(RocketPlay, ARocketTouchingTwoWolvesInOneStepExplodesOnce) {
    level();
    srand(4);
    runFrames(4, kFrameTime);
    const Vector3D spot = level().scene->player->position + Vector3D(0.0f, 0.0f, 20.0f);
    // 2.1 units either side of the spot (4.2 apart) and 2 up, so one rocket halfway between them
    // touches both.
    AIWolf* west = spawnWolf(spot + Vector3D(-2.1f, 2.0f, 0.0f), "wolf0");
    AIWolf* east = spawnWolf(spot + Vector3D(2.1f, 2.0f, 0.0f), "wolf1");
    for (AIWolf* wolf : {west, east}) {
        wolf->stopFollowing();
        wolf->huntingByPath = false;
        wolf->path.clear();
    }
    runFrames(16, kFrameTime);
    const Vector3D between = (west->position + east->position) * 0.5f;
    // The rocket's capsule sits 0.25 above its actor.
    Rocket* rocket = launchRocket(between - Vector3D(0.0f, 0.25f, 0.0f), Vector3D(0.0f, 0.0f, 0.0f));
    // Read after the launch, so the rocket's own actor is already counted.
    const NxU32 actorsBefore = level().physics->scene->getNbActors();
    const std::vector<ParticleSystem*> systemsBefore = nodesOfType<ParticleSystem>();
    runFrame(kFrameTime);

    EXPECT_TRUE(rocket->exploded);
    EXPECT_EQ(west->health, 50.0f);
    EXPECT_EQ(east->health, 50.0f);
    ParticleSystem* burst = addedParticleSystem(systemsBefore);
    ASSERT_NE(burst, nullptr) << "one burst";
    // The rocket's actor goes once (-1), and each particle the burst emitted in that frame adds
    // one. A second release or a second burst would break this sum.
    EXPECT_EQ(level().physics->scene->getNbActors(),
              actorsBefore - 1 + static_cast<NxU32>(burst->emittedCount));
}

// Two rockets touch one sheep in the same step: it explodes once and is counted out once.
TEST(RocketPlay, ASheepTouchedByTwoRocketsInOneStepExplodesOnce) {
    level();
    runFrames(16, kFrameTime);
    AISheep* sheep = static_cast<AISheep*>(level().scene->sheep[2]);
    // Lowered by the same 0.25 as in the test above. The rockets then sit 0.6 either side in x, so
    // both touch the sheep in the first step.
    const Vector3D centre = sheep->position - Vector3D(0.0f, 0.25f, 0.0f);
    const int systemsBefore = particleSystemsInList();
    Rocket* a = launchRocket(centre + Vector3D(0.6f, 0.0f, 0.0f), Vector3D(0.0f, 0.0f, 0.0f));
    Rocket* b = launchRocket(centre + Vector3D(-0.6f, 0.0f, 0.0f), Vector3D(0.0f, 0.0f, 0.0f));
    runFrame(kFrameTime);
    EXPECT_FALSE(sheep->alive);
    // Five left, not four: the sheep is counted out only once.
    EXPECT_EQ(level().scene->sheepCount, 5);
    EXPECT_EQ(particleSystemsInList(), systemsBefore + 1);
    // A sheep does not stop a rocket, so neither rocket explodes.
    EXPECT_FALSE(a->exploded);
    EXPECT_FALSE(b->exploded);
}

// Rockets dropped onto the sheep one by one; the goal declares the loss in the frame the last dies.
TEST(RocketPlay, TheGameIsLostInTheFrameTheLastSheepDies) {
    level();
    runFrames(16, kFrameTime);
    Scene* scene = level().scene;
    for (AIObject3D* entry : scene->sheep) {
        auto* sheep = static_cast<AISheep*>(entry);
        // 3 units above each sheep, falling at 20 units per second.
        launchRocket(sheep->position + Vector3D(0.0f, 3.0f, 0.0f), Vector3D(0.0f, -20.0f, 0.0f));
        ASSERT_GT(runUntil([&] { return !sheep->alive; }, 32), 0) << sheep->name;
        // While any sheep is left, the loss message must not show, so it cannot appear a frame
        // early.
        if (scene->sheepCount > 0) {
            EXPECT_NE(scene->hud->messageText->text, "you lost. hah. press ESC to exit.");
        }
    }
    EXPECT_EQ(scene->sheepCount, 0);
    EXPECT_EQ(scene->hud->messageText->text, "you lost. hah. press ESC to exit.");
}

} // namespace
