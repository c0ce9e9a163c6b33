#pragma once

#include "Singleton.h"
#include "Vector3D.h"

#include <string>

class Renderer;
class Physics;
class Scene;
class Settings;
class HUD;

// The central service: owns the renderer and the physics wrapper, holds the three numeric settings and
// the window and clip-plane values, and runs one frame per display callback.
class Engine : public Singleton<Engine> {
public:
    int mouseSensPitch;
    int mouseSensYaw;
    int gameSpeed;
    bool useWaypoints;
    Renderer* renderer;
    Physics* physics;
    bool vboSupported;
    Settings* settings;

    // Written only by the reshape callback; 0 until the first reshape.
    static int screenWidth;
    static int screenHeight;
    static int zNear;
    static int zFar;

    void gameCycle();
    void handleInput();
    void gameOver(bool won);
    void setSettings(Settings* reader);
    void loadSettings();
    bool isExtensionSupported(const char* name);
    // Whether the blank-separated list names the extension as a whole word; false for a null list.
    static bool listsExtension(const char* extensions, const char* name);
    // The game cannot start: the message goes to the terminal and to the log, and the program ends with
    // status 1.
    [[noreturn]] static void refuseStartUp(const std::string& message);
    // The level, the one way every part reaches it: the renderer's. Null while the renderer is missing.
    Scene* level() const;
    // The level's HUD, or null while the renderer or the level is missing.
    HUD* levelHud() const;

private:
    friend class Singleton<Engine>;
    // Needs a current OpenGL context: it asks the extension string for vertex buffer objects.
    Engine();
};
