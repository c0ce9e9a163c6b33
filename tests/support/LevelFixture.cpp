/*
 * Builds the game's level once per process inside a temporary copy of the demo assets and drives
 * it frame by frame. prepareRunDirectory makes that copy, switches the working directory into it,
 * installs a fake performance counter and registers the directories for removal at exit. level()
 * builds everything on first use. runFrame moves the counter, which only advanceClock changes, and
 * then runs one game cycle and swaps the buffers. The remaining helpers read the circular object
 * list and the run's log.
 */
#include "LevelFixture.h"

#include "Engine.h"
#include "Frustum.h"
#include "GlWindow.h"
#include "InputManager.h"
#include "List.h"
#include "Logfile.h"
#include "Object3D.h"
#include "Physics.h"
#include "Renderer.h"
#include "Scene.h"
#include "Settings.h"

#include <PerformanceCounterHook.h>

#include <GL/glut.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace {

// The counter behind the game's timer, in nanoseconds.
LONGLONG counterNow = 0;

// The timer reads this instead of the system counter; only advanceClock moves it.
LONGLONG fixtureCounter() {
    return counterNow;
}

std::vector<std::filesystem::path> runDirectories;
// A child forked by a death test ends through exit as well; the directories are its parent's.
pid_t creator = 0;

void removeRunDirectories() {
    // A forked child has another pid and leaves its parent's directories alone.
    if (getpid() != creator) {
        return;
    }
    for (const auto& directory : runDirectories) {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
}

LevelFixture buildLevel() {
    LevelFixture built;
    built.directory = prepareRunDirectory();
    GlWindow::open();
    Settings* settings = new Settings(0);
    Logfile::getInstance()->write(settings->getValue("G_GAMEMODESTRING"));
    built.engine = Engine::getInstance();
    built.input = InputManager::getInstance();
    built.physics = new Physics();
    built.engine->physics = built.physics;
    built.scene = new Scene();
    built.renderer = new Renderer(built.scene);
    built.engine->renderer = built.renderer;
    built.renderer->debugRenderer = built.physics->debugRenderer;
    built.renderer->frustum = new Frustum();
    built.scene->init();
    built.engine->setSettings(settings);
    built.engine->loadSettings();
    // Set to the window's size before reshape runs.
    Engine::screenWidth = GlWindow::kWidth;
    Engine::screenHeight = GlWindow::kHeight;
    built.renderer->reshape();
    return built;
}

} // namespace

std::filesystem::path prepareRunDirectory() {
    // mkdtemp replaces the XXXXXX in place with a unique name.
    std::string pattern = (std::filesystem::temp_directory_path() / "herder-level-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a run directory");
    }
    const std::filesystem::path directory = pattern;
    // The exit handler and the creator's pid are set once, with the first directory.
    if (runDirectories.empty()) {
        creator = getpid();
        std::atexit(removeRunDirectories);
    }
    runDirectories.push_back(directory);
    // The directory is new, so copy_file finds no existing target; it would throw on one.
    for (const auto& asset : std::filesystem::directory_iterator(HERDER_ASSET_DIR)) {
        std::filesystem::copy_file(asset.path(), directory / asset.path().filename());
    }
    std::ofstream(directory / "settings.ini")
        << "G_GAMEMODESTRING=800x600:24\nI_MOUSE_SENSPITCH=1\nI_MOUSE_SENSYAW=1\nGAME_SPEED=1\n";
    // From here on the game reads its assets from the copy and writes log.txt into it.
    std::filesystem::current_path(directory);
    platform_os::setPerformanceCounterSource(fixtureCounter);
    return directory;
}

LevelFixture& level() {
    // Function-local static: built on the first call only, and returned by every later call.
    static LevelFixture built = buildLevel();
    return built;
}

void advanceClock(float seconds) {
    // Rounded to whole nanoseconds: a 1/60 s frame adds 16666667.
    counterNow += static_cast<LONGLONG>(std::llround(static_cast<double>(seconds) * 1e9));
}

// The game's display callback: the cycle, then the swap. Without the swap the driver keeps queueing
// every frame's drawing into the same back buffer.
void runFrame(float seconds) {
    // Makes sure the level and the fixture's counter exist before the clock moves.
    level();
    advanceClock(seconds);
    Engine::getInstance()->gameCycle();
    glutSwapBuffers();
}

void runFrames(int count, float seconds) {
    for (int i = 0; i < count; ++i) {
        runFrame(seconds);
    }
}

void bringWolves(int count) {
    Scene* scene = level().scene;
    for (int wolf = 0; wolf < count; ++wolf) {
        // One second before the next wolf is due: with no wolves yet, gameTime becomes 29 and the
        // one-second frame reaches 30.
        scene->gameTime = 30.0f * static_cast<float>(scene->wolfCount + 1) - 1;
        scene->secondTime = 0;
        runFrame(1.0f);
    }
}

std::vector<Node*> listNodes() {
    std::vector<Node*> nodes;
    Node* head = level().scene->objects->head;
    Node* node = head;
    // The list is circular, so the walk stops when it gets back to the head, which it includes.
    do {
        nodes.push_back(node);
        node = node->next;
    } while (node != head);
    return nodes;
}

Object3D* findObject(const std::string& name) {
    for (Node* node : listNodes()) {
        // The static_cast is only taken for nodes that report is3D.
        if (node->is3D && node->name == name) {
            return static_cast<Object3D*>(node);
        }
    }
    return nullptr;
}

std::string readLog() {
    std::ifstream in(level().directory / "log.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
