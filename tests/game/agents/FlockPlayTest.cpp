/*
 * Plays the real level frame by frame at 1/32 s and checks flock behaviour. A sheep called with
 * navigation on walks its waypoint path. A wolf hunts by path or by following, touches its prey
 * and leads it to the canyon's mouth. A led sheep is freed once its wolf dies. Switching
 * navigation on leaves an existing wolf following. Three sheep brought to the power plant win the
 * game. Each test fixes useWaypoints and the rand seed first.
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
#include "Scene.h"
#include "Waypoint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Exact in binary, and above the physics step's 0.025 s: every frame steps the physics once.
const float kFrameTime = 1.0f / 32.0f;
const int kFramesPerSecond = 32;

float distance(const Vector3D& a, const Vector3D& b) {
    return (a - b).length();
}

// Runs frames until the condition holds or the game time runs out; returns the frames run.
int runUntil(const std::function<bool()>& done, float seconds) {
    // For example, 60 s gives 1920 frames. The result is −1 when the condition never held.
    const int limit = static_cast<int>(seconds * kFramesPerSecond);
    for (int frame = 1; frame <= limit; ++frame) {
        runFrame(kFrameTime);
        // Tested after each frame, so the count includes the frame in which the condition came
        // true.
        if (done()) {
            return frame;
        }
    }
    return -1;
}

void startWithNavigation(bool on, unsigned seed) {
    level();
    level().input->useWaypoints = on;
    // A fixed seed makes the rand-driven choices, such as which sheep is hunted, repeat from run
    // to run.
    srand(seed);
}

void callTheFlock() {
    // The click is read during the next frame, which is run at once.
    level().input->rightClick = true;
    runFrame(kFrameTime);
}

void placePlayer(const Vector3D& at) {
    Object3D* player = level().scene->player;
    // The controller and the object each hold a position, so both are moved.
    player->controller->setPosition(NxExtendedVec3(at.x, at.y, at.z));
    player->setPosition(at);
}

TEST(FlockPlay, ASheepCalledWithNavigationOnWalksItsWaypointPathToThePlayer) {
    startWithNavigation(true, 11);
    runFrames(8, kFrameTime);
    AISheep* sheep = static_cast<AISheep*>(level().scene->sheep[0]);
    const Vector3D waypoint0 = level().scene->waypointGraph->waypoints[0]->position;
    callTheFlock();
    ASSERT_EQ(sheep->state, followPath);
    // The path is two points, the last of which is the call point, within 2.2 of the player.
    ASSERT_EQ(sheep->path.size(), 2u);
    const Vector3D callPoint = sheep->path[1];
    EXPECT_LT(distance(callPoint, level().scene->player->position), 2.2f);

    float nearestToWaypoint = 1e9f;
    const int frames = runUntil(
        [&] {
            // Tracks the closest approach on every frame, since the sheep only passes waypoint 0
            // on its way.
            nearestToWaypoint = std::min(nearestToWaypoint, distance(sheep->position, waypoint0));
            return sheep->state == idle;
        },
        60.0f);
    ASSERT_GT(frames, 0) << "the sheep did not finish its path";
    EXPECT_LT(nearestToWaypoint, 2.0f);
    EXPECT_LT(distance(sheep->position, callPoint), 2.0f);
    std::printf("the sheep walked its path in %.2f s of game time\n",
                static_cast<float>(frames) / kFramesPerSecond);
}

// The first wolf comes at the 30th tick of game time, hunts the sheep the generator picks, touches it
// and walks it to the canyon's mouth, the sheep pressing after it.
void huntAndLead(bool navigation) {
    startWithNavigation(navigation, 5);
    Scene* scene = level().scene;
    // 30·32 − 1 = 959 frames with no wolf; the 960th frame brings the first.
    runFrames(30 * kFramesPerSecond - 1, kFrameTime);
    ASSERT_EQ(scene->wolfCount, 0);
    runFrame(kFrameTime);
    ASSERT_EQ(scene->wolfCount, 1);
    auto* wolf = dynamic_cast<AIWolf*>(findObject("wolf0"));
    ASSERT_NE(wolf, nullptr);
    // A wolf hunting by path holds its prey in prey; one that follows holds it in followed.
    AISheep* prey = wolf->prey != nullptr ? wolf->prey : static_cast<AISheep*>(wolf->followed);
    ASSERT_NE(prey, nullptr);

    const int caught = runUntil([&] { return prey->followed == wolf; }, 60.0f);
    ASSERT_GT(caught, 0) << "the wolf never touched its prey";
    // Only navigation mode marks the sheep as led by the wolf.
    EXPECT_EQ(prey->ledByWolf, navigation);
    const int led = runUntil([&] { return distance(wolf->position, hitTargetPosition) < 2.0f; }, 90.0f);
    ASSERT_GT(led, 0) << "the wolf never reached the canyon's mouth";
    // Three seconds, 96 frames, for the sheep to close in behind the wolf.
    runFrames(3 * kFramesPerSecond, kFrameTime);
    EXPECT_LT(distance(prey->position, wolf->position), 8.0f);
    EXPECT_EQ(prey->state, followObject);
}

TEST(FlockPlay, AWolfHuntsByPathTouchesItsPreyAndLeadsItToTheCanyonsMouth) {
    huntAndLead(true);
}

TEST(FlockPlay, AWolfHuntsByFollowingTouchesItsPreyAndLeadsItToTheCanyonsMouth) {
    huntAndLead(false);
}

TEST(FlockPlay, ALedSheepIsReleasedInTheFrameAfterItsWolfDies) {
    startWithNavigation(true, 3);
    runFrames(4, kFrameTime);
    AISheep* sheep = static_cast<AISheep*>(level().scene->sheep[1]);
    AIWolf* wolf = spawnWolf(sheep->position + Vector3D(-6.0f, 2.0f, 0.0f), "wolf0");
    runFrame(kFrameTime);
    ControllerHitReport report;
    // Fires the collision callback directly, with the wolf's controller as the hitter and the
    // sheep's as the one hit, instead of waiting for a physical touch.
    report.onControllerHit(NxControllersHit{wolf->controller, sheep->controller});
    runFrames(4, kFrameTime);
    ASSERT_TRUE(sheep->ledByWolf);

    // Two hits of 50 kill the wolf.
    wolf->hit(50.0f);
    wolf->hit(50.0f);
    runFrame(kFrameTime);
    EXPECT_FALSE(wolf->alive);
    EXPECT_EQ(wolf->controller, nullptr);
    // The sheep is still marked as led in the frame the wolf dies, and is freed one frame later.
    EXPECT_TRUE(sheep->ledByWolf);
    runFrame(kFrameTime);
    EXPECT_FALSE(sheep->ledByWolf);
    EXPECT_EQ(sheep->leader, nullptr);
    EXPECT_EQ(sheep->state, idle);
}

TEST(FlockPlay, AWolfMadeWithNavigationOffKeepsFollowingWhenItIsSwitchedOn) {
    startWithNavigation(false, 9);
    runFrames(4, kFrameTime);
    // Far enough from the flock that it touches no sheep during the test.
    AIWolf* wolf = spawnWolf(level().scene->player->position + Vector3D(15.0f, 10.0f, 25.0f), "wolf0");
    Object3D* prey = wolf->followed;
    ASSERT_NE(prey, nullptr);
    // Switched on only after the wolf exists.
    level().input->useWaypoints = true;
    runFrames(32, kFrameTime);
    EXPECT_EQ(wolf->state, followObject);
    EXPECT_EQ(wolf->followed, prey);
    EXPECT_FALSE(wolf->huntingByPath);
}

// The player walks to the power plant and calls the flock, which comes by the canyon's waypoints.
TEST(FlockPlay, TheFlockCalledToThePowerPlantWinsTheGame) {
    startWithNavigation(true, 1);
    runFrames(4, kFrameTime);
    const Vector3D goal(-110.0f, 15.0f, -240.0f);
    // Puts the player 3 above the goal and 8 to the side of it.
    placePlayer(goal + Vector3D(0.0f, 3.0f, 8.0f));
    runFrames(8, kFrameTime);
    callTheFlock();

    Scene* scene = level().scene;
    const int frames = runUntil(
        [&] {
            int near = 0;
            for (AIObject3D* sheep : scene->sheep) {
                near += distance(sheep->position, goal) < 15.0f ? 1 : 0;
            }
            // Three sheep within 15 of the goal are enough.
            return near >= 3;
        },
        90.0f);
    ASSERT_GT(frames, 0) << "fewer than three sheep reached the power plant";
    // The goal comes before the sheep in the object list: it sees their positions a frame later.
    runFrame(kFrameTime);
    // The win message appears in the frame after the sheep arrive.
    EXPECT_EQ(scene->hud->messageText->text, "you won the game. hooray. press ESC to exit.");
    std::printf("the flock won after %.2f s of game time\n", static_cast<float>(frames) / kFramesPerSecond);
}

} // namespace
