// The engine's services: construction, settings, the end-of-game message and the extension test. The
// frame cycle lives in EngineCycle.cpp, so that code needing only these links without the level.
#include "Engine.h"

#include "HUD.h"
#include "Logfile.h"
#include "Renderer.h"
#include "Scene.h"
#include "Settings.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

int Engine::screenWidth = 0;
int Engine::screenHeight = 0;
int Engine::zNear = 1;
int Engine::zFar = 10000;

Engine::Engine()
    : mouseSensPitch(1), mouseSensYaw(1), gameSpeed(1), useWaypoints(false), renderer(nullptr),
      physics(nullptr), vboSupported(false), settings(nullptr) {
    zNear = 1;
    zFar = 10000;
    vboSupported = isExtensionSupported("GL_ARB_vertex_buffer_object");
}

void Engine::setSettings(Settings* reader) {
    settings = reader;
}

// The reader makes one forward pass, so the keys are asked for in the order the file lists them.
void Engine::loadSettings() {
    if (settings == nullptr) {
        return;
    }
    mouseSensPitch = settings->getInt("I_MOUSE_SENSPITCH");
    mouseSensYaw = settings->getInt("I_MOUSE_SENSYAW");
    gameSpeed = settings->getInt("GAME_SPEED");
}

void Engine::refuseStartUp(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    Logfile::getInstance()->write(message);
    std::exit(1);
}

Scene* Engine::level() const {
    return renderer == nullptr ? nullptr : renderer->scene;
}

HUD* Engine::levelHud() const {
    const Scene* scene = level();
    return scene == nullptr ? nullptr : scene->hud;
}

// Called every frame while a condition holds; a win set after a loss in the same frame replaces it.
void Engine::gameOver(bool won) {
    HUD* hud = levelHud();
    if (hud == nullptr) {
        return;
    }
    hud->showMessage(
        won ? "you won the game. hooray. press ESC to exit." : "you lost. hah. press ESC to exit.", 1000.0f);
}

bool Engine::isExtensionSupported(const char* name) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return listsExtension(extensions, name);
}

// A name only counts as a whole blank-separated word: "GL_ARB_vertex_buffer_object" must not match
// inside "GL_ARB_vertex_buffer_object_rgb32", nor at the tail of "GL_XGL_ARB_vertex_buffer_object".
bool Engine::listsExtension(const char* extensions, const char* name) {
    if (extensions == nullptr || name == nullptr || *name == '\0' || std::strchr(name, ' ') != nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    const char* start = extensions;
    for (const char* found = std::strstr(start, name); found != nullptr; found = std::strstr(start, name)) {
        const char* end = found + length;
        const bool wordStart = found == extensions || found[-1] == ' ';
        const bool wordEnd = *end == ' ' || *end == '\0';
        if (wordStart && wordEnd) {
            return true;
        }
        start = end;
    }
    return false;
}

void Vector3D::logPosition() const {
    std::ostringstream text;
    text << "vector/" << x << "/" << y << "/" << z;
    Logfile::getInstance()->write(text.str());
}
