// The level frame by frame: its clock, the physics step, wolves, render modes and the player's actions.
#include "LevelFixture.h"

#include "AISheep.h"
#include "AIWolf.h"
#include "Engine.h"
#include "FBXModel.h"
#include "HUD.h"
#include "InputManager.h"
#include "List.h"
#include "Object3D.h"
#include "Physics.h"
#include "Rocket.h"
#include "Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr unsigned kSeed = 1234;
// Where a wolf spawned after srand(kSeed) lands from the player: the C library's sequence gives its prey
// (sheep 0) first, then -11 in z, then -15 in x.
const Vector3D kWolfSpawnOffset(-15, 10, -11);

float horizontalDistance(const Vector3D& a, const Vector3D& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A capsule in the air, away from everything, whose fall shows how much time the physics stepped.
NxActor* fallingCapsule() {
    static Object3D owner;
    NxActor* actor = level().physics->createCapsuleActor(&owner, 0.1f, 0.2f);
    actor->setGlobalPosition(NxVec3(500, 500, 500));
    return actor;
}

// Fast frames only gather time; the frame that takes it past 0.025 s steps with all of it. A long frame
// still steps once, in at most three fixed sub-steps: the time beyond them is dropped, so that a stall
// does not fast-forward the world.
TEST(LevelFrame, PhysicsStepsOnlyPastTheStepWithAllGatheredTime) {
    Scene* scene = level().scene;
    runFrame(0.1f);
    NxActor* capsule = fallingCapsule();
    runFrame(0.025f);
    EXPECT_FLOAT_EQ(scene->physicsTime, 0.025f) << "exactly one step's time is not yet more than a step";
    EXPECT_EQ(capsule->getLinearVelocity().y, 0.0f);
    runFrame(0.03125f);
    EXPECT_EQ(scene->physicsTime, 0.0f);
    // Two fixed sub-steps of 0.025 s out of the 0.05625 s gathered; the last frame alone makes one.
    EXPECT_NEAR(capsule->getLinearVelocity().y, -9.8f * 0.05f, 1e-3f);
    EXPECT_FLOAT_EQ(scene->getFrameTime(), 0.03125f);

    const float before = capsule->getLinearVelocity().y;
    runFrame(0.5f);
    EXPECT_NEAR(capsule->getLinearVelocity().y - before, -9.8f * 0.075f, 1e-3f) << "three sub-steps of 20";
}

TEST(LevelFrame, TheTickShowsTheFrameRateAndTheGameTime) {
    Scene* scene = level().scene;
    runFrames(7, 0.125f);
    EXPECT_EQ(scene->gameTime, 0.0f);
    runFrame(0.125f);
    EXPECT_EQ(scene->gameTime, 1.0f);
    EXPECT_EQ(scene->hud->fpsText->text, "FPS: 8") << "the frames up to and including the ticking one";
    EXPECT_EQ(scene->hud->timeText->text, "TIME: 1");
    EXPECT_EQ(scene->framesThisSecond, 0.0f);
    EXPECT_EQ(scene->secondTime, 0.0f);
}

// With 0.6 s frames every second frame ticks and drops the 0.2 s beyond the second.
TEST(LevelFrame, SlowFramesTickEverySecondFrameAndDropTheRest) {
    Scene* scene = level().scene;
    for (int tick = 1; tick <= 3; ++tick) {
        runFrame(0.6f);
        EXPECT_EQ(scene->gameTime, tick - 1.0f);
        EXPECT_FLOAT_EQ(scene->secondTime, 0.6f);
        runFrame(0.6f);
        EXPECT_EQ(scene->gameTime, static_cast<float>(tick));
        EXPECT_EQ(scene->secondTime, 0.0f);
        EXPECT_EQ(scene->hud->fpsText->text, "FPS: 2");
    }
    EXPECT_EQ(scene->hud->timeText->text, "TIME: 3");
}

// The level runs every animated model's clock once a frame with the frame time: one pose a frame
// however many objects share the model (six sheep show one), even while none shows it (no wolf yet),
// and a frame too short for a pose gathers its time.
TEST(LevelFrame, AnimatedModelsStepOnePoseAFrame) {
    Scene* scene = level().scene;
    runFrame(0.1f);
    std::vector<FBXModel*> animated;
    std::vector<int> poses;
    for (FBXModel* model : scene->models) {
        if (model->animated) {
            animated.push_back(model);
            poses.push_back(model->frame);
        }
    }
    ASSERT_EQ(animated.size(), 3u) << "the player, the sheep and the wolf";
    runFrames(3, 0.02f);
    for (std::size_t i = 0; i < animated.size(); ++i) {
        SCOPED_TRACE(animated[i]->fileName);
        EXPECT_EQ(animated[i]->frame, (poses[i] + 3) % animated[i]->frameCount);
        EXPECT_EQ(animated[i]->animTime, 0.0f);
    }
    runFrame(0.01f);
    for (std::size_t i = 0; i < animated.size(); ++i) {
        SCOPED_TRACE(animated[i]->fileName);
        EXPECT_EQ(animated[i]->frame, (poses[i] + 3) % animated[i]->frameCount);
        EXPECT_FLOAT_EQ(animated[i]->animTime, 0.01f);
    }
}

// The mouse motion of a frame is used by the input step and cleared once time has gathered.
TEST(LevelFrame, AFrameWithTimeClearsTheMouseMotion) {
    runFrame(0.1f);
    InputManager::getInstance()->mouseMoved = true;
    runFrame(0.001f);
    EXPECT_FALSE(InputManager::getInstance()->mouseMoved);
}

// The first wolf comes with the 30th tick, named wolf0, hunting the sheep of its first draw and standing
// where the next two put it from the player, 10 above; the next comes with the 60th.
TEST(LevelFrame, WolvesComeEveryThirtySecondsOfGameTime) {
    Scene* scene = level().scene;
    runFrames(29, 1.0f);
    EXPECT_EQ(scene->gameTime, 29.0f);
    EXPECT_EQ(scene->wolfCount, 0);
    const int nodesBefore = scene->objects->count();

    const Vector3D playerAt = scene->player->position;
    std::srand(kSeed);
    runFrame(1.0f);
    ASSERT_EQ(scene->wolfCount, 1);
    ASSERT_EQ(scene->objects->count(), nodesBefore + 1);
    AIWolf* wolf = dynamic_cast<AIWolf*>(findObject("wolf0"));
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->model, scene->wolfModel);
    EXPECT_FLOAT_EQ(wolf->yawOffset, 90.0f);
    EXPECT_FLOAT_EQ(wolf->boundingRadius, 0.0f) << "wolves are never culled";
    EXPECT_EQ(wolf->followed, scene->sheep[0]);
    ASSERT_NE(wolf->controller, nullptr);
    const NxExtendedVec3& centre = wolf->controller->getPosition();
    const Vector3D spawn = playerAt + kWolfSpawnOffset;
    EXPECT_NEAR(centre.x, spawn.x, 1e-4);
    EXPECT_NEAR(centre.y, spawn.y + 0.5, 1e-4) << "the spawn point is free at the start";
    EXPECT_NEAR(centre.z, spawn.z, 1e-4);
    EXPECT_EQ(wolf->controller->getActor()->getGroup(), ACTOR_GROUP_WOLF);
    EXPECT_EQ(wolf->controller->getActor()->userData, wolf);
    EXPECT_EQ(wolf->controller->getUserData(), wolf);

    runFrames(29, 1.0f);
    EXPECT_EQ(scene->wolfCount, 1);
    runFrame(1.0f);
    EXPECT_EQ(scene->wolfCount, 2);
    EXPECT_NE(findObject("wolf1"), nullptr);
}

// The highest level surface at x, z (the level meshes), from a ray down from above everything.
float levelSurfaceAt(float x, float z) {
    NxRaycastHit hit;
    const NxRay down(NxVec3(x, 10000, z), NxVec3(0, -1, 0));
    EXPECT_NE(level().physics->scene->raycastClosestShape(down, NX_STATIC_SHAPES, hit,
                                                          shapeGroupBit(SHAPE_GROUP_LEVEL), 20000),
              nullptr);
    return hit.worldImpact.y;
}

// In the canyon and near its cliffs the spawn point can lie inside the rock; the wolf then starts on
// the highest surface there instead, and stays in the level while it hunts.
TEST(LevelFrame, WolvesNeverStartInsideTheRock) {
    Scene* scene = level().scene;
    runFrame(0.1f);
    struct Spot {
        const char* where;
        NxExtendedVec3 player;
    };
    // Capsule centres 1.5 above the floor: the canyon floor beside its wall near waypoint 4, and the
    // start plateau before the cliffs that ring it.
    const Spot spots[] = {{"in the canyon", NxExtendedVec3(-210, -12.6, 0)},
                          {"beside the start plateau's cliff", NxExtendedVec3(-20, 3.0, -40)}};
    int wolves = scene->wolfCount;
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.where);
        scene->player->controller->setPosition(spot.player);
        runFrame(0.1f);
        const Vector3D spawn = scene->player->position + kWolfSpawnOffset;
        const float surface = levelSurfaceAt(spawn.x, spawn.z);
        ASSERT_LT(spawn.y - 2, surface) << "the spawn point lies in the rock here";

        scene->gameTime = 30.0f * (wolves + 1) - 1;
        scene->secondTime = 0;
        std::srand(kSeed);
        runFrame(1.0f);
        ASSERT_EQ(scene->wolfCount, ++wolves);
        Object3D* wolf = static_cast<Object3D*>(listNodes().back());
        ASSERT_NE(wolf->controller, nullptr);
        const NxExtendedVec3& centre = wolf->controller->getPosition();
        EXPECT_NEAR(centre.x, spawn.x, 1e-4);
        EXPECT_NEAR(centre.z, spawn.z, 1e-4);
        // The capsule (radius 2 below the wolf's position, half of its height 1 above) rests on the surface.
        EXPECT_NEAR(centre.y - 0.5 - 2, surface, 0.2);

        runFrames(100, 0.05f);
        const float groundNow = levelSurfaceAt(wolf->position.x, wolf->position.z);
        EXPECT_GT(wolf->position.y - 0.5f - 2, groundNow - 0.5f) << "not sunk into the rock";
        // On a steep slope the round bottom rests on the slope beside the point below its centre.
        EXPECT_LT(wolf->position.y - 0.5f - 2, groundNow + 2.0f)
            << "resting on the ground, not hanging above";
    }
}

// F6 cycles the models through the modes; without vertex buffers the buffer mode falls back to the
// immediate one.
TEST(LevelFrame, RenderModeChangesReachEveryModel) {
    Scene* scene = level().scene;
    InputManager* input = InputManager::getInstance();
    Engine* engine = Engine::getInstance();
    struct Case {
        bool vbo;
        int requested;
        int applied;
    };
    const Case cases[] = {{true, RENDER_VERTEX_ARRAYS, RENDER_VERTEX_ARRAYS},
                          {true, RENDER_VBO, RENDER_VBO},
                          {true, RENDER_IMMEDIATE, RENDER_IMMEDIATE},
                          {false, RENDER_VERTEX_ARRAYS, RENDER_VERTEX_ARRAYS},
                          {false, RENDER_VBO, RENDER_IMMEDIATE},
                          {false, RENDER_VERTEX_ARRAYS, RENDER_VERTEX_ARRAYS}};
    const bool supported = engine->vboSupported;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vbo " << c.vbo << " mode " << c.requested);
        engine->vboSupported = c.vbo && supported;
        if (c.vbo && !supported) {
            continue;
        }
        input->renderMode = c.requested;
        runFrame(0.01f);
        EXPECT_EQ(input->renderMode, c.applied);
        EXPECT_EQ(scene->renderMode, c.applied);
        // Animated models draw their own way in some modes; the static ones take the mode as given.
        for (FBXModel* model : scene->models) {
            if (!model->animated) {
                EXPECT_EQ(model->renderMode, c.applied);
            }
        }
    }
    engine->vboSupported = supported;
}

// The offsets the flock's call draws for count sheep, z first, then x, after srand(kSeed).
std::vector<Vector3D> callOffsets(int count) {
    std::srand(kSeed);
    std::vector<Vector3D> offsets;
    for (int i = 0; i < count; ++i) {
        const float z = static_cast<float>(std::rand() % 3 - 1.5);
        const float x = static_cast<float>(std::rand() % 3 - 1.5);
        offsets.push_back(Vector3D(x, 0, z));
    }
    return offsets;
}

void expectNear(const Vector3D& actual, const Vector3D& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Calls the flock to the target with sheep 2 led by a wolf, the draws starting from srand(kSeed);
// the marker then stands 1 below the player, shown, whatever the sheep do.
void callWithSheepTwoLed(bool byPath, const Vector3D& target) {
    Scene* scene = level().scene;
    Engine::getInstance()->useWaypoints = byPath;
    static_cast<AISheep*>(scene->sheep[2])->ledByWolf = true;
    std::srand(kSeed);
    scene->callSheep(target);
    expectNear(scene->marker->position, scene->player->position - Vector3D(0, 1, 0));
    EXPECT_TRUE(scene->marker->visible);
}

// Without navigation every sheep, led or not, is sent straight to its own point near the target.
TEST(LevelFrame, CallingTheSheepSendsEverySheepStraightWithoutNavigation) {
    Scene* scene = level().scene;
    runFrame(0.1f);
    const Vector3D target(5, 1, 7);
    const std::vector<Vector3D> offsets = callOffsets(6);
    callWithSheepTwoLed(false, target);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        expectNear(scene->sheep[i]->destination, target + offsets[i]);
        EXPECT_EQ(scene->sheep[i]->state, goToDestination);
    }
}

// With navigation a led sheep is left alone and draws nothing; the others walk a path to their point.
TEST(LevelFrame, CallingTheSheepByPathLeavesLedSheepAlone) {
    Scene* scene = level().scene;
    runFrame(0.1f);
    const Vector3D target(-20, 1, 3);
    const std::vector<Vector3D> offsets = callOffsets(5);
    const int stateOfLed = scene->sheep[2]->state;
    callWithSheepTwoLed(true, target);
    int draw = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        if (i == 2) {
            EXPECT_EQ(scene->sheep[i]->state, stateOfLed);
            continue;
        }
        ASSERT_FALSE(scene->sheep[i]->path.empty());
        expectNear(scene->sheep[i]->path.back(), target + offsets[draw++]);
        EXPECT_EQ(scene->sheep[i]->state, followPath);
    }
}

// A rocket is named by the running count, drawn at the small scale, faces the player's way and gets
// one push of 30 times its velocity: its speed changes once, then only gravity acts.
TEST(LevelFrame, LaunchedRocketsAreNamedScaledAimedAndPushedOnce) {
    Scene* scene = level().scene;
    runFrame(0.1f);
    scene->player->setDirection(Vector3D(1, 0, 0));
    const Vector3D start(300, 400, 300);
    const Vector3D velocity(0, 0, -40);
    scene->launchRocket(start, velocity, velocity * -0.4f);
    scene->launchRocket(start + Vector3D(20, 0, 0), velocity, velocity * -0.4f);
    EXPECT_EQ(scene->rocketCount, 2);
    Rocket* rocket = dynamic_cast<Rocket*>(findObject("rocket1"));
    ASSERT_NE(rocket, nullptr);
    ASSERT_NE(findObject("rocket2"), nullptr);
    EXPECT_EQ(listNodes().back()->name, "rocket2");
    EXPECT_FLOAT_EQ(scene->rocketModel->scale, 0.003f);
    EXPECT_EQ(rocket->model, scene->rocketModel);
    EXPECT_FLOAT_EQ(rocket->rotY, 90.0f) << "facing +x with the rockets' yaw offset of 90";
    EXPECT_FLOAT_EQ(rocket->boundingRadius, 0.3f);
    ASSERT_NE(rocket->actor, nullptr);
    EXPECT_EQ(rocket->actor->getGroup(), ACTOR_GROUP_ROCKET);
    EXPECT_EQ(rocket->actor->userData, rocket);
    const NxVec3 at = rocket->actor->getGlobalPosition();
    EXPECT_NEAR(at.x, start.x, 1e-3f);
    EXPECT_NEAR(at.y, start.y, 1e-3f);

    runFrame(0.03f);
    const float mass = rocket->actor->getMass();
    const float push = 40.0f * 30.0f / mass * 0.025f;
    const NxVec3 afterPush = rocket->actor->getLinearVelocity();
    EXPECT_NEAR(afterPush.z, -push, push * 1e-3f);
    runFrame(0.03f);
    const NxVec3 later = rocket->actor->getLinearVelocity();
    EXPECT_NEAR(later.z, afterPush.z, push * 1e-3f) << "the push acts once";
    EXPECT_NEAR(later.y - afterPush.y, -9.8f * 0.025f, 1e-3f);
}

// The player, walked forward by the engine at 60 frames per second for two seconds, covers about
// 24 units (speed 3 * 0.8 * 5 units per second) on the plateau and keeps its height above the ground.
TEST(LevelFrame, PlayerWalksTwelveUnitsASecondOnTheGround) {
    Scene* scene = level().scene;
    runFrames(60, 1.0f / 60);
    Object3D* player = scene->player;
    player->setDirection(Vector3D(1, 0, 0));
    const Vector3D start = player->position;
    InputManager::getInstance()->keyW = true;
    runFrames(120, 1.0f / 60);
    InputManager::getInstance()->keyW = false;
    EXPECT_NEAR(horizontalDistance(player->position, start), 24.0f, 1.0f);
    EXPECT_NEAR(player->position.z, start.z, 0.5f);
    EXPECT_NEAR(player->position.y, start.y, 2.0f) << "no fall and no climb on the plateau";
}

// After set-up the characters settle on the ground and stay: no sinking and no sliding.
TEST(LevelFrame, CharactersRestOnTheGroundAfterSetUp) {
    Scene* scene = level().scene;
    runFrames(120, 1.0f / 60);
    std::vector<Object3D*> characters(scene->sheep.begin(), scene->sheep.end());
    characters.push_back(scene->player);
    std::vector<Vector3D> settled;
    for (Object3D* c : characters) {
        settled.push_back(c->position);
        EXPECT_LT(c->position.y, 10.0f) << c->name << " came down";
        EXPECT_GT(c->position.y, -5.0f) << c->name << " did not fall through";
    }
    runFrames(120, 1.0f / 60);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        SCOPED_TRACE(characters[i]->name);
        EXPECT_NEAR(characters[i]->position.y, settled[i].y, 0.05f);
        EXPECT_LT(horizontalDistance(characters[i]->position, settled[i]), 0.05f);
    }
}

} // namespace
