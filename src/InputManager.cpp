#include "InputManager.h"

#include "Engine.h"
#include "HUD.h"

#include <GL/glut.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

const unsigned char kEscapeKey = 27;
// The pointer jumps to the opposite edge once it comes this close to an edge while moving towards it.
const int kWarpMargin = 100;
const float kSwitchMessageSeconds = 1000.0f;

// The message goes to the level's HUD; before the level exists there is nothing to show it on.
void showSwitchMessage(const std::string& text) {
    HUD* hud = Engine::getInstance()->levelHud();
    if (hud != nullptr) {
        hud->showMessage(text, kSwitchMessageSeconds);
    }
}

} // namespace

InputManager::InputManager()
    : keyW(false), keyS(false), keyA(false), keyD(false), keyQ(false), keyE(false), mouseMoved(false),
      leftClick(false), rightClick(false), wireframe(false), fpsHidden(true), culling(true),
      displayLists(true), debugDraw(false), dropMarker(false), useWaypoints(false), renderMode(2),
      textureFilter(2), linearFilter(1), lastX(-1), lastY(-1), dx(0), dy(0) {}

bool* InputManager::heldFlag(unsigned char key) {
    switch (key) {
    case 'w':
        return &keyW;
    case 's':
        return &keyS;
    case 'a':
        return &keyA;
    case 'd':
        return &keyD;
    case 'q':
        return &keyQ;
    case 'e':
        return &keyE;
    default:
        return nullptr;
    }
}

void InputManager::keyDown(unsigned char key, int, int) {
    bool* held = heldFlag(key);
    if (held != nullptr) {
        *held = true;
    } else if (key == 'm') {
        dropMarker = true;
    } else if (key == 'n') {
        useWaypoints = !useWaypoints;
    }
}

// Escape and "p" end the game on release; nothing is torn down, and every log line is already flushed.
void InputManager::keyUp(unsigned char key, int, int) {
    bool* held = heldFlag(key);
    if (held != nullptr) {
        *held = false;
    } else if (key == kEscapeKey || key == 'p') {
        std::exit(0);
    }
}

void InputManager::specialKeyDown(int key, int, int) {
    switch (key) {
    case GLUT_KEY_F2:
        fpsHidden = !fpsHidden;
        break;
    case GLUT_KEY_F3:
        wireframe = !wireframe;
        break;
    case GLUT_KEY_F4:
        linearFilter = (linearFilter + 1) % 2;
        break;
    case GLUT_KEY_F5:
        textureFilter = (textureFilter + 1) % 3;
        break;
    case GLUT_KEY_F6:
        cycleRenderMode();
        break;
    case GLUT_KEY_F7:
        displayLists = !displayLists;
        showSwitchMessage(std::string("displayLists ") + (displayLists ? "enabled" : "disabled"));
        break;
    case GLUT_KEY_F8:
        culling = !culling;
        break;
    case GLUT_KEY_F9:
        debugDraw = !debugDraw;
        break;
    default:
        break;
    }
}

void InputManager::cycleRenderMode() {
    renderMode = (renderMode + 1) % 3;
    std::unique_ptr<char[]> number(HUD::intToString(renderMode));
    showSwitchMessage(std::string("renderMode: ") + number.get());
}

void InputManager::specialKeyUp(int, int, int) {}

void InputManager::mouseButton(int button, int state, int, int) {
    if (button == GLUT_LEFT_BUTTON) {
        leftClick = state == GLUT_DOWN;
    } else if (button == GLUT_RIGHT_BUTTON) {
        rightClick = state == GLUT_DOWN;
    }
}

// Near an edge the pointer is warped to the opposite one, and the last point is set to the warp
// target so that the event the warp itself produces measures no jump. Near a corner both wrap.
void InputManager::mouseMove(int x, int y) {
    if (lastX != -1 && lastY != -1) {
        dx = x - lastX;
        dy = y - lastY;
        mouseMoved = true;
    }
    lastX = x;
    lastY = y;
    const int width = Engine::screenWidth;
    const int height = Engine::screenHeight;
    if (x >= width - kWarpMargin && dx > 0) {
        glutWarpPointer(0, y);
        lastX = 0;
    }
    if (x <= kWarpMargin && dx < 0) {
        glutWarpPointer(width, y);
        lastX = width;
    }
    if (y >= height - kWarpMargin && dy > 0) {
        glutWarpPointer(x, 0);
        lastY = 0;
    }
    if (y <= kWarpMargin && dy < 0) {
        glutWarpPointer(x, height);
        lastY = height;
    }
}

void InputManager::mouseDrag(int x, int y) {
    mouseMove(x, y);
}
