#pragma once

#include "Vector3D.h"

#include <filesystem>
#include <string>
#include <vector>

class Engine;
class InputManager;
class Node;
class Object3D;
class Physics;
class Renderer;
class Scene;

// The real level, built once per test program from the demo assets the way the game's start-up builds
// it (engine, physics, level, renderer with the physics debug data and a frustum, the level's second
// stage, the settings), in the tests' GLUT window (GlWindow). In-process the game's objects are never torn
// down, so a program builds one level; ctest runs every case in a process of its own.
//
// Frame times are exact: the performance counter is the fixture's, set from before the level's timer
// starts, and advances only by what runFrame is given.
struct LevelFixture {
    Engine* engine;
    InputManager* input;
    Physics* physics;
    Scene* scene;
    Renderer* renderer;
    // The working directory: a copy of the demo assets, "settings.ini" and the run's "log.txt".
    std::filesystem::path directory;
};

// Builds the level on first use.
LevelFixture& level();

// Makes the working directory a fresh temporary copy of the demo assets with a default "settings.ini",
// and installs the fixture's counter. Returns the directory.
std::filesystem::path prepareRunDirectory();

// Moves the counter on by seconds: the next frame measures that much more time.
void advanceClock(float seconds);
// Moves the counter on by seconds, then runs one frame as the display callback does: Engine::gameCycle,
// which measures that time, and the buffer swap.
void runFrame(float seconds);
void runFrames(int count, float seconds);
// Brings count more wolves at once: each one-second frame ends on the next wolf's arrival time.
void bringWolves(int count);

// The object list from its head, in list order.
std::vector<Node*> listNodes();
// The first node of the list with that name, or null.
Object3D* findObject(const std::string& name);
std::string readLog();
