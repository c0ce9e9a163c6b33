// The herder executable: builds the game in a fixed order, takes the game-mode window and hands control
// to GLUT. Everything afterwards happens in the callbacks below.
#include "Engine.h"
#include "Frustum.h"
#include "InputManager.h"
#include "LoadingHeap.h"
#include "Logfile.h"
#include "Physics.h"
#include "Renderer.h"
#include "Scene.h"
#include "Settings.h"

#include <GL/glut.h>

#include <string>

namespace {

Engine* g_engine = nullptr;

void onSpecialKey(int key, int x, int y) {
    InputManager::getInstance()->specialKeyDown(key, x, y);
}

void onSpecialKeyUp(int key, int x, int y) {
    InputManager::getInstance()->specialKeyUp(key, x, y);
}

void onKeyboard(unsigned char key, int x, int y) {
    InputManager::getInstance()->keyDown(key, x, y);
}

void onKeyboardUp(unsigned char key, int x, int y) {
    InputManager::getInstance()->keyUp(key, x, y);
}

void onPassiveMotion(int x, int y) {
    InputManager::getInstance()->mouseMove(x, y);
}

void onMotion(int x, int y) {
    InputManager::getInstance()->mouseDrag(x, y);
}

void onMouse(int button, int state, int x, int y) {
    InputManager::getInstance()->mouseButton(button, state, x, y);
}

void onIdle() {
    glutPostRedisplay();
}

// The size is stored first: the renderer and the HUD read it.
void onReshape(int width, int height) {
    Engine::screenWidth = width;
    Engine::screenHeight = height;
    g_engine->renderer->reshape();
}

void onDisplay() {
    g_engine->gameCycle();
    glutSwapBuffers();
}

// Everything after this needs the game-mode window's GL context, so without it the game cannot start.
void enterGameMode(const std::string& gmstring) {
    glutGameModeString(gmstring.c_str());
    if (glutGameModeGet(GLUT_GAME_MODE_POSSIBLE) == 0) {
        Engine::refuseStartUp("game mode \"" + gmstring + "\" is not possible on this display");
    }
    glutEnterGameMode();
}

void registerInputCallbacks() {
    glutSpecialFunc(onSpecialKey);
    glutSpecialUpFunc(onSpecialKeyUp);
    glutKeyboardFunc(onKeyboard);
    glutKeyboardUpFunc(onKeyboardUp);
    glutPassiveMotionFunc(onPassiveMotion);
    glutMotionFunc(onMotion);
    glutMouseFunc(onMouse);
    glutIdleFunc(onIdle);
}

} // namespace

int main(int argc, char** argv) {
    // Before anything allocates, so that the GL driver's buffers come from the reserve too.
    reserveLoadingHeap();
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
    Settings* settings = new Settings(0);
    const std::string gmstring = settings->getValue("G_GAMEMODESTRING");
    Logfile::getInstance()->write(gmstring);
    enterGameMode(gmstring);
    glutIgnoreKeyRepeat(1);
    registerInputCallbacks();

    g_engine = Engine::getInstance();
    // The level cooks its meshes and creates its controllers through the physics wrapper.
    g_engine->physics = new Physics();
    Scene* level = new Scene();
    g_engine->renderer = new Renderer(level);
    g_engine->renderer->debugRenderer = g_engine->physics->debugRenderer;
    g_engine->renderer->frustum = new Frustum();
    level->init();
    // The remaining keys continue the settings file's single forward pass.
    g_engine->setSettings(settings);
    g_engine->loadSettings();

    glutReshapeFunc(onReshape);
    glutDisplayFunc(onDisplay);
    glutMainLoop();
    return 0;
}
