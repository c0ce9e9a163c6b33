// The input manager as a table of events and the state they leave. The pointer warp is recorded by a
// stand-in for glutWarpPointer defined here, which takes the place of GLUT's in this program.
#include "InputManager.h"
#include "Engine.h"
#include "FBXModel.h"

#include <GL/glut.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Every point passed to glutWarpPointer, in call order; SetUp and each warp case clear it.
std::vector<std::pair<int, int>> warps;

} // namespace

// Defined at global scope with GLUT's signature, outside the anonymous namespace, so that
// InputManager's calls link to this recorder.
void glutWarpPointer(int x, int y) {
    warps.emplace_back(x, y);
}

namespace {

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The singleton outlives each test, so its state at the first SetUp is copied once and
        // restored before every test; the 800x600 size sets the edges the pointer wraps at.
        static const InputManager initial(*InputManager::getInstance());
        input = InputManager::getInstance();
        *input = initial;
        warps.clear();
        Engine::screenWidth = 800;
        Engine::screenHeight = 600;
    }

    InputManager* input = nullptr;
};

// Defaults after SetUp's restore; lastX and lastY of -1 mean no pointer position has been seen
// yet.
TEST_F(InputManagerTest, StartsWithTheFpsHiddenCullingAndDisplayListsOnAndVertexBuffersChosen) {
    EXPECT_FALSE(input->keyW || input->keyS || input->keyA || input->keyD || input->keyQ || input->keyE);
    EXPECT_FALSE(input->mouseMoved || input->leftClick || input->rightClick || input->wireframe);
    EXPECT_TRUE(input->fpsHidden);
    EXPECT_TRUE(input->culling);
    EXPECT_TRUE(input->displayLists);
    EXPECT_FALSE(input->debugDraw || input->dropMarker || input->useWaypoints);
    EXPECT_EQ(RENDER_VBO, input->renderMode);
    EXPECT_EQ(2, input->textureFilter);
    EXPECT_EQ(1, input->linearFilter);
    EXPECT_EQ(-1, input->lastX);
    EXPECT_EQ(-1, input->lastY);
}

// A pointer to member lets one loop check each key against its own flag through input->*flag.
struct KeyCase {
    unsigned char key;
    bool InputManager::*flag;
};

TEST_F(InputManagerTest, LowerCaseWalkingKeysAreHeldFromPressToRelease) {
    const KeyCase cases[] = {{'w', &InputManager::keyW}, {'s', &InputManager::keyS},
                             {'a', &InputManager::keyA}, {'d', &InputManager::keyD},
                             {'q', &InputManager::keyQ}, {'e', &InputManager::keyE}};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        input->keyDown(c.key, 5, 7);
        EXPECT_TRUE(input->*c.flag);
        input->keyUp(c.key, 5, 7);
        EXPECT_FALSE(input->*c.flag);
    }
}

TEST_F(InputManagerTest, UpperCaseLettersAndOtherKeysChangeNothing) {
    const InputManager before(*input);
    // Only lower-case letters are bound, so the upper-case forms and the unbound keys leave the
    // walking flags, the marker request and the waypoints as they were.
    for (unsigned char key : {'W', 'S', 'A', 'D', 'Q', 'E', 'M', 'N', 'P', 'x', ' ', '1'}) {
        input->keyDown(key, 0, 0);
        input->keyUp(key, 0, 0);
    }
    EXPECT_FALSE(input->keyW || input->keyS || input->keyA || input->keyD || input->keyQ || input->keyE);
    EXPECT_EQ(before.dropMarker, input->dropMarker);
    EXPECT_EQ(before.useWaypoints, input->useWaypoints);
}

TEST_F(InputManagerTest, MarkerIsRequestedOnPressAndWaypointsToggleOnPress) {
    input->keyDown('m', 0, 0);
    EXPECT_TRUE(input->dropMarker);
    input->keyUp('m', 0, 0);
    EXPECT_TRUE(input->dropMarker) << "the engine clears the request, not the release";

    // n toggles on press only: a press and release leave it on, and the next press turns it off.
    input->keyDown('n', 0, 0);
    input->keyUp('n', 0, 0);
    EXPECT_TRUE(input->useWaypoints);
    input->keyDown('n', 0, 0);
    EXPECT_FALSE(input->useWaypoints);
}

// EXPECT_EXIT runs each release in a child process, so ending with code 0 ends the child and not
// the test binary; both keys are pressed first because only the release ends the program.
TEST_F(InputManagerTest, EscapeAndPEndTheProgramOnReleaseOnly) {
    input->keyDown(27, 0, 0);
    input->keyDown('p', 0, 0);
    EXPECT_EXIT(input->keyUp(27, 0, 0), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(input->keyUp('p', 0, 0), ::testing::ExitedWithCode(0), "");
}

struct ToggleCase {
    int key;
    bool InputManager::*flag;
};

TEST_F(InputManagerTest, FunctionKeysToggleTheirSwitchOnPress) {
    const ToggleCase cases[] = {{GLUT_KEY_F2, &InputManager::fpsHidden},
                                {GLUT_KEY_F3, &InputManager::wireframe},
                                {GLUT_KEY_F7, &InputManager::displayLists},
                                {GLUT_KEY_F8, &InputManager::culling},
                                {GLUT_KEY_F9, &InputManager::debugDraw}};
    // Each flag flips on press, stays through the release and flips back on the second press.
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.key);
        const bool before = input->*c.flag;
        input->specialKeyDown(c.key, 0, 0);
        EXPECT_EQ(!before, input->*c.flag);
        input->specialKeyUp(c.key, 0, 0);
        EXPECT_EQ(!before, input->*c.flag);
        input->specialKeyDown(c.key, 0, 0);
        EXPECT_EQ(before, input->*c.flag);
    }
}

struct CycleCase {
    int key;
    int InputManager::*value;
    std::vector<int> sequence;
};

// Each press steps to the next mode and wraps after the last; from the defaults, linearFilter 1
// goes to 0, textureFilter 2 to 0 and renderMode RENDER_VBO to RENDER_IMMEDIATE.
TEST_F(InputManagerTest, FunctionKeysCycleTheirModes) {
    const CycleCase cases[] = {{GLUT_KEY_F4, &InputManager::linearFilter, {0, 1, 0}},
                               {GLUT_KEY_F5, &InputManager::textureFilter, {0, 1, 2, 0}},
                               {GLUT_KEY_F6,
                                &InputManager::renderMode,
                                {RENDER_IMMEDIATE, RENDER_VERTEX_ARRAYS, RENDER_VBO, RENDER_IMMEDIATE}}};
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.key);
        for (int expected : c.sequence) {
            input->specialKeyDown(c.key, 0, 0);
            EXPECT_EQ(expected, input->*c.value);
        }
    }
}

TEST_F(InputManagerTest, OtherSpecialKeysChangeNothing) {
    const InputManager before(*input);
    for (int key : {GLUT_KEY_F1, GLUT_KEY_F10, GLUT_KEY_F11, GLUT_KEY_F12, GLUT_KEY_LEFT, GLUT_KEY_UP}) {
        input->specialKeyDown(key, 0, 0);
        input->specialKeyUp(key, 0, 0);
    }
    EXPECT_EQ(before.fpsHidden, input->fpsHidden);
    EXPECT_EQ(before.wireframe, input->wireframe);
    EXPECT_EQ(before.renderMode, input->renderMode);
    EXPECT_EQ(before.textureFilter, input->textureFilter);
    EXPECT_EQ(before.linearFilter, input->linearFilter);
    EXPECT_EQ(before.displayLists, input->displayLists);
    EXPECT_EQ(before.culling, input->culling);
    EXPECT_EQ(before.debugDraw, input->debugDraw);
}

TEST_F(InputManagerTest, LeftAndRightButtonsFollowPressAndRelease) {
    input->mouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 10);
    EXPECT_TRUE(input->leftClick);
    EXPECT_FALSE(input->rightClick);
    input->mouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 10, 10);
    EXPECT_TRUE(input->rightClick);
    // The middle button is ignored; releasing the left clears only leftClick while the right stays
    // held.
    input->mouseButton(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 10, 10);
    input->mouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 10, 10);
    EXPECT_FALSE(input->leftClick) << "a press released before the frame triggers nothing";
    EXPECT_TRUE(input->rightClick);
    input->mouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, 10, 10);
    EXPECT_FALSE(input->rightClick);
}

TEST_F(InputManagerTest, FirstMotionOnlyRecordsThePointAndTheNextMeasuresTheDelta) {
    // A lastX of -1 means no earlier point, so the first motion only records (400, 300) and
    // measures nothing.
    input->mouseMove(400, 300);
    EXPECT_FALSE(input->mouseMoved);
    EXPECT_EQ(0, input->dx);
    EXPECT_EQ(0, input->dy);
    EXPECT_EQ(400, input->lastX);
    EXPECT_EQ(300, input->lastY);

    // 410 − 400 = 10 and 295 − 300 = −5; both points lie more than 100 pixels from every edge, so
    // no warp.
    input->mouseMove(410, 295);
    EXPECT_TRUE(input->mouseMoved);
    EXPECT_EQ(10, input->dx);
    EXPECT_EQ(-5, input->dy);
    EXPECT_TRUE(warps.empty());

    // Measured from (410, 295): 405 − 410 = −5 and 305 − 295 = 10.
    input->mouseDrag(405, 305);
    EXPECT_EQ(-5, input->dx) << "a drag measures like a move";
    EXPECT_EQ(10, input->dy);
}

// One motion from (fromX, fromY) to (toX, toY), the warps it should make in order, and where lastX
// and lastY should end.
struct WarpCase {
    const char* name;
    int fromX, fromY, toX, toY;
    std::vector<std::pair<int, int>> warps;
    int lastX, lastY;
};

// 800x600 window: the pointer jumps to the opposite edge within 100 pixels of an edge it moves towards.
TEST_F(InputManagerTest, PointerNearAnEdgeMovingTowardsItWrapsToTheOppositeEdge) {
    // The margin is inclusive: moving right to x 700 = 800 − 100 warps to x 0, while 699 does not;
    // moving left near the right edge does not warp; in the corner each axis warps once, x first.
    const WarpCase cases[] = {
        {"right", 690, 300, 700, 300, {{0, 300}}, 0, 300},
        {"left", 110, 300, 100, 300, {{800, 300}}, 800, 300},
        {"bottom", 400, 490, 400, 500, {{400, 0}}, 400, 0},
        {"top", 400, 110, 400, 100, {{400, 600}}, 400, 600},
        {"corner", 690, 110, 700, 100, {{0, 100}, {700, 600}}, 0, 600},
        {"near the right edge moving left", 750, 300, 740, 300, {}, 740, 300},
        {"just inside the margin", 600, 300, 699, 300, {}, 699, 300},
    };
    for (const WarpCase& c : cases) {
        SCOPED_TRACE(c.name);
        input->lastX = c.fromX;
        input->lastY = c.fromY;
        warps.clear();
        input->mouseMove(c.toX, c.toY);
        EXPECT_EQ(c.warps, warps);
        EXPECT_EQ(c.lastX, input->lastX);
        EXPECT_EQ(c.lastY, input->lastY);
    }
}

// The warp leaves lastX at 0, so the motion event arriving at the warp target gives dx and dy of
// 0.
TEST_F(InputManagerTest, EventFromTheWarpMeasuresNoMotion) {
    input->lastX = 690;
    input->lastY = 300;
    input->mouseMove(700, 300);
    ASSERT_EQ(1u, warps.size());
    input->mouseMove(0, 300);
    EXPECT_EQ(0, input->dx);
    EXPECT_EQ(0, input->dy);
}

} // namespace
