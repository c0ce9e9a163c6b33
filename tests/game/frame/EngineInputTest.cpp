// The engine's per-frame input step against the real level.
#include "Camera.h"
#include "Engine.h"
#include "HUD.h"
#include "InputManager.h"
#include "LevelFixture.h"
#include "List.h"
#include "Object3D.h"
#include "Physics.h"
#include "Renderer.h"
#include "Scene.h"

#include "NxPhysics.h"

#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// The search resumes one character after each hit, so overlapping pieces count: "aa" in "aaa"
// gives 2.
int countOf(const std::string& text, const std::string& piece) {
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

class EngineInputTest : public ::testing::Test {
protected:
    // The level is shared by every test, so each SetUp restores the input state and faces the
    // player down -Z with no camera offset and a frame time of 0.1 s.
    void SetUp() override {
        fixture = &level();
        // The static copy is taken at the first SetUp only, before any test has changed the input,
        // and restored on every later one.
        static const InputManager initial(*fixture->input);
        input = fixture->input;
        *input = initial;
        engine = fixture->engine;
        scene = fixture->scene;
        player = scene->player;
        camera = fixture->renderer->camera;
        player->setDirection(Vector3D(0.0f, 0.0f, -1.0f));
        camera->heightOffset = 0.0f;
        scene->setFrameTime(0.1f);
    }

    // The player's turn from facing -Z, in degrees counter-clockwise seen from above.
    float turnedDegrees() const {
        // Facing -Z gives atan2(0, 1) = 0; facing -X, a left quarter turn, gives atan2(1, 0) = 90.
        return std::atan2(-player->direction.x, -player->direction.z) * 180.0f / 3.14159265f;
    }

    // handleInput reads the key flags and leaves the walk in the player's controller velocity.
    Vector3D walkingVelocity() {
        engine->handleInput();
        return player->controllerVelocity;
    }

    LevelFixture* fixture = nullptr;
    InputManager* input = nullptr;
    Engine* engine = nullptr;
    Scene* scene = nullptr;
    Object3D* player = nullptr;
    Camera* camera = nullptr;
};

struct WalkCase {
    const char* keys;
    Vector3D velocity;
    bool idle;
};

// Facing -Z with up +Y, left is -X. Keys add up unnormalised: 3 x 0.8 = 2.4 per key.
TEST_F(EngineInputTest, WalkingKeysGiveTheControllerVelocity) {
    const float d = 2.4f;
    // Opposite keys cancel to no motion yet still count as walking: "ws" gives a zero velocity
    // with idlePose false; only no key at all is idle.
    const WalkCase cases[] = {
        {"", Vector3D(0, 0, 0), true},      {"w", Vector3D(0, 0, -d), false},
        {"s", Vector3D(0, 0, d), false},    {"a", Vector3D(-d, 0, 0), false},
        {"d", Vector3D(d, 0, 0), false},    {"wa", Vector3D(-d, 0, -d), false},
        {"ws", Vector3D(0, 0, 0), false},   {"ad", Vector3D(0, 0, 0), false},
        {"wsad", Vector3D(0, 0, 0), false}, {"sd", Vector3D(d, 0, d), false},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string keys = c.keys;
        // Each letter present in the case's string holds its key down.
        input->keyW = keys.find('w') != std::string::npos;
        input->keyS = keys.find('s') != std::string::npos;
        input->keyA = keys.find('a') != std::string::npos;
        input->keyD = keys.find('d') != std::string::npos;
        const Vector3D v = walkingVelocity();
        EXPECT_NEAR(c.velocity.x, v.x, 1e-5f);
        EXPECT_NEAR(c.velocity.y, v.y, 1e-5f);
        EXPECT_NEAR(c.velocity.z, v.z, 1e-5f);
        EXPECT_EQ(c.idle, player->idlePose);
    }
}

TEST_F(EngineInputTest, WalkingSpeedIsTwoPointFourAndDiagonalFasterByRootTwo) {
    // (0.6, 0, -0.8) has length 1, so forward speed stays 2.4 whatever the heading; adding A adds
    // a perpendicular 2.4, giving 2.4 x 1.414 = 3.394.
    player->setDirection(Vector3D(0.6f, 0.0f, -0.8f));
    input->keyW = true;
    EXPECT_NEAR(2.4f, walkingVelocity().length(), 1e-5f);
    input->keyA = true;
    EXPECT_NEAR(2.4f * std::sqrt(2.0f), walkingVelocity().length(), 1e-5f);
}

// Input comes first in a frame, so it turns by the time that the frame before measured.
TEST_F(EngineInputTest, TurnKeysTurnByTwentyDegreesASecondOfThePreviousFrame) {
    // The 0.5 s frame is the one the next frame's turn uses: 20 degrees a second x 0.5 = 10 to the
    // left. Then E turns by the 0.1 s of that frame: 10 - 2 = 8.
    runFrame(0.5f);
    input->keyQ = true;
    runFrame(0.1f);
    EXPECT_NEAR(10.0f, turnedDegrees(), 1e-3f) << "q turns left, counter-clockwise seen from above";
    input->keyQ = false;
    input->keyE = true;
    runFrame(0.25f);
    EXPECT_NEAR(8.0f, turnedDegrees(), 1e-3f);
}

// A frame walks the player by the keys it reads, then draws it where that walk took it: the view looks
// at the point 2 above the player's body from 5 behind.
TEST_F(EngineInputTest, AFrameDrawsThePlayerWhereItsInputWalkedIt) {
    // One frame without keys first, so the walk measured below starts from a settled position.
    runFrame(0.1f);
    const NxVec3 before = player->controller->getActor()->getGlobalPosition();
    input->keyW = true;
    runFrame(0.1f);
    const NxVec3 after = player->controller->getActor()->getGlobalPosition();
    // 12 units a second for the measured 0.1 s of the frame before.
    EXPECT_NEAR(1.2f, std::hypot(after.x - before.x, after.z - before.z), 0.1f) << "12 units a second";
    GLfloat view[16];
    // Column-major: eye row r is view[r] x + view[4 + r] y + view[8 + r] z + view[12 + r], so the
    // point 2 above the body must come out at (0, 0, -5), straight ahead 5 away.
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    const NxVec3 centre = after + NxVec3(0.0f, 2.0f, 0.0f);
    for (int row = 0; row < 3; ++row) {
        const float eye =
            view[row] * centre.x + view[4 + row] * centre.y + view[8 + row] * centre.z + view[12 + row];
        EXPECT_NEAR(row == 2 ? -5.0f : 0.0f, eye, 1e-3f) << "eye coordinate " << row;
    }
}

TEST_F(EngineInputTest, VerticalMouseMotionMovesTheCameraInWholeTenthsOfItsProduct) {
    // Vertical motion is scaled by mouseSensYaw here; mouseSensPitch at 0 shows it takes no part.
    engine->mouseSensYaw = 1;
    engine->mouseSensPitch = 0;
    input->mouseMoved = true;
    // Whole tenths truncate toward zero: 9 / 10, -9 / 10 and 5 / 10 are all 0, so motion of less
    // than 10 moves nothing.
    for (int dy : {9, -9, 5, 0}) {
        input->dy = dy;
        engine->handleInput();
        EXPECT_EQ(0.0f, camera->heightOffset) << dy;
    }
    input->dy = 25;
    engine->handleInput();
    EXPECT_FLOAT_EQ(0.2f, camera->heightOffset) << "25 / 10 = 2 units a second, 0.1 s";
    input->dy = -19;
    // -19 / 10 = -1, -1 x 0.1 s = -0.1, so 0.2 - 0.1 = 0.1.
    engine->handleInput();
    EXPECT_FLOAT_EQ(0.1f, camera->heightOffset);
    input->mouseMoved = false;
    input->dy = 100;
    engine->handleInput();
    EXPECT_FLOAT_EQ(0.1f, camera->heightOffset) << "only measured motion counts";
    // The engine is shared by every test, so the factors go back to their starting value of 1.
    engine->mouseSensPitch = 1;
}

TEST_F(EngineInputTest, HorizontalMouseMotionToTheRightTurnsRight) {
    engine->mouseSensYaw = 0;
    engine->mouseSensPitch = 2;
    input->mouseMoved = true;
    input->dx = 50;
    scene->setFrameTime(0.1f);
    engine->handleInput();
    // Negative is clockwise seen from above, a turn to the right; it still turns with mouseSensYaw
    // at 0, so that factor plays no part here.
    EXPECT_NEAR(-10.0f, turnedDegrees(), 1e-3f);
    engine->mouseSensYaw = 1;
    engine->mouseSensPitch = 1;
}

// The launch velocity is 40 x facing + (0, 5 - 8 x camera offset, 0); the level hands it to the rocket's
// actor as one push, so the velocity gained in the first step points the same way. Each rocket starts
// at its own place, clear of the one before.
TEST_F(EngineInputTest, RocketLeavesAlongTheFacingTiltedByTheCameraOffset) {
    // The second rocket starts 20 units along X from the first, so the two do not touch.
    for (float offset : {0.0f, 1.0f}) {
        SCOPED_TRACE(offset);
        player->setPosition(Vector3D(20.0f * offset, 5.0f, 0.0f));
        camera->heightOffset = offset;
        const int rockets = scene->rocketCount;
        input->leftClick = true;
        engine->handleInput();
        EXPECT_FALSE(input->leftClick);
        ASSERT_EQ(rockets + 1, scene->rocketCount);
        // The objects list is circular, so the head's prev is the object added last.
        Object3D* rocket = static_cast<Object3D*>(scene->objects->head->prev);
        ASSERT_NE(nullptr, rocket->actor);
        const Vector3D start = rocket->position;
        EXPECT_NEAR(player->position.y + 2.5f, start.y, 1e-4f);
        const float step = fixture->physics->timeStep;
        fixture->physics->update(step);
        const NxVec3 v = rocket->actor->getLinearVelocity();
        // Adding back one step of gravity recovers the vertical part of the launch push.
        const float vy = v.y + 9.8f * step;
        const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
        EXPECT_NEAR(0.0f, v.x / horizontal, 1e-4f);
        EXPECT_LT(v.z, 0.0f);
        // Offset 0 gives 5 / 40 = 0.125 up per unit across; offset 1 gives (5 - 8) / 40 = -0.075,
        // tilted down.
        EXPECT_NEAR((5.0f - 8.0f * offset) / 40.0f, vy / horizontal, 1e-3f);
    }
    camera->heightOffset = 0.0f;
}

TEST_F(EngineInputTest, RightClickCallsTheSheepOnce) {
    input->rightClick = true;
    engine->handleInput();
    // The click is consumed, so a held flag does not call the sheep again next frame.
    EXPECT_FALSE(input->rightClick);
    EXPECT_TRUE(scene->marker->visible);
}

// Each flag is copied both ways on every call, into the renderer, the HUD, the engine and GL's
// polygon mode.
TEST_F(EngineInputTest, SwitchesAreCopiedEveryFrame) {
    input->debugDraw = true;
    input->fpsHidden = false;
    input->wireframe = true;
    input->useWaypoints = true;
    engine->handleInput();
    EXPECT_TRUE(fixture->renderer->debugDraw);
    EXPECT_TRUE(scene->hud->fpsText->shown);
    EXPECT_TRUE(engine->useWaypoints);
    GLint modes[2];
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(GL_LINE, modes[0]);

    input->debugDraw = false;
    input->fpsHidden = true;
    input->wireframe = false;
    input->useWaypoints = false;
    engine->handleInput();
    EXPECT_FALSE(fixture->renderer->debugDraw);
    EXPECT_FALSE(scene->hud->fpsText->shown);
    EXPECT_FALSE(engine->useWaypoints);
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(GL_FILL, modes[0]);
}

TEST_F(EngineInputTest, EachMarkerPressDropsOneSphereAndLogsOnePosition) {
    const int nodes = scene->objects->count();
    const int lines = countOf(readLog(), "vector/");
    player->setPosition(Vector3D(1.5f, 2.0f, -3.0f));
    // The press sets dropMarker; the second handleInput must drop nothing more because the first
    // cleared it.
    input->keyDown('m', 0, 0);
    engine->handleInput();
    engine->handleInput();
    EXPECT_FALSE(input->dropMarker);
    ASSERT_EQ(nodes + 1, scene->objects->count());
    const Object3D* first = static_cast<Object3D*>(scene->objects->head->prev);
    EXPECT_EQ(scene->sphereModel, first->model);
    EXPECT_FLOAT_EQ(-3.0f, first->position.z);

    player->setPosition(Vector3D(4.0f, 2.0f, -3.0f));
    input->keyDown('m', 0, 0);
    engine->handleInput();
    EXPECT_EQ(nodes + 2, scene->objects->count());
    const std::string log = readLog();
    EXPECT_EQ(lines + 2, countOf(log, "vector/"));
    // The two positions are logged back to back in the stream's default float form.
    EXPECT_NE(std::string::npos, log.find("vector/1.5/2/-3\nvector/4/2/-3\n"));
}

TEST_F(EngineInputTest, FunctionKeyMessagesShowOnTheLevelsHud) {
    HUD* hud = scene->hud;
    // Each F6 press steps the render mode and shows its number for a duration of 1000.
    for (const char* expected : {"renderMode: 0", "renderMode: 1", "renderMode: 2"}) {
        input->specialKeyDown(GLUT_KEY_F6, 0, 0);
        EXPECT_EQ(expected, hud->messageText->text);
        EXPECT_FLOAT_EQ(1000.0f, hud->messageText->duration);
        EXPECT_TRUE(hud->messageText->shown);
    }
    // F7 toggles display lists, first off, then on again.
    input->specialKeyDown(GLUT_KEY_F7, 0, 0);
    EXPECT_EQ("displayLists disabled", hud->messageText->text);
    input->specialKeyDown(GLUT_KEY_F7, 0, 0);
    EXPECT_EQ("displayLists enabled", hud->messageText->text);
}

TEST_F(EngineInputTest, WinMessageSetAfterTheLossInOneFrameStays) {
    // Both results in one frame: the later call's message replaces the earlier one.
    engine->gameOver(false);
    EXPECT_EQ("you lost. hah. press ESC to exit.", scene->hud->messageText->text);
    engine->gameOver(true);
    EXPECT_EQ("you won the game. hooray. press ESC to exit.", scene->hud->messageText->text);
    EXPECT_FLOAT_EQ(1000.0f, scene->hud->messageText->duration);
}

} // namespace
