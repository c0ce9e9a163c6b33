// Frames per second of the running game at 1024x768 (run it under scripts/headless-x.sh, once with
// LP_NUM_THREADS=1 and once with 2), beside an empty frame (clear and swap) in the same run, and the
// time of the HUD and of the lens flare on their own. Every case ends with glFinish, so the time is
// the drawing's and not only the queueing's.
#include "Camera.h"
#include "Engine.h"
#include "HUD.h"
#include "LensFlare.h"
#include "LevelFixture.h"
#include "Object3D.h"
#include "Renderer.h"
#include "Scene.h"

#include "NxControllerManager.h"

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

namespace {

const int kWidth = 1024;
const int kHeight = 768;

void drawNothing() {}

// The real level in a window of the game-mode size. GLUT needs a display callback to process the
// resize; the frames themselves are run by the cases.
void prepare() {
    static bool prepared = false;
    if (prepared) {
        return;
    }
    level();
    glutDisplayFunc(drawNothing);
    glutReshapeWindow(kWidth, kHeight);
    for (int i = 0; i < 20; ++i) {
        glutMainLoopEvent();
    }
    Engine::screenWidth = kWidth;
    Engine::screenHeight = kHeight;
    level().renderer->reshape();
    prepared = true;
}

// At the start the player faces away from the sun. From (-20, -20), turned toward it, the sun stands
// in view above the plateau and the flare is drawn in full.
void placePlayer(bool facingSun) {
    Object3D* player = level().scene->player;
    const Vector3D start = facingSun ? Vector3D(-20.0f, 8.0f, -20.0f) : Vector3D(0.0f, 5.0f, 0.0f);
    player->controller->setPosition(NxExtendedVec3(start.x, start.y, start.z));
    player->setDirection(facingSun ? Vector3D(0.7071f, 0.0f, 0.7071f) : Vector3D(0.0f, 0.0f, -1.0f));
    runFrames(30, 1.0f / 60.0f);
}

void countFrames(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EmptyFrame(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glutSwapBuffers();
        glFinish();
    }
    countFrames(state);
}
BENCHMARK(BM_EmptyFrame)->UseRealTime()->MinTime(2.0);

// One displayed frame of the game as the display callback runs it, at 60 frames a second of game time.
void BM_GameFrame(benchmark::State& state) {
    prepare();
    placePlayer(state.range(0) != 0);
    for (auto _ : state) {
        runFrame(1.0f / 60.0f);
        glutSwapBuffers();
        glFinish();
    }
    countFrames(state);
    state.SetLabel(state.range(0) != 0 ? "sun and flare in view" : "start view, sun behind");
}
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(1)->UseRealTime()->MinTime(3.0);

// The HUD with its three texts shown, over the last game frame.
void BM_HUD(benchmark::State& state) {
    prepare();
    HUD* hud = level().scene->hud;
    hud->fpsText->shown = true;
    hud->showMessage("displayLists disabled", 1000.0f);
    for (auto _ : state) {
        hud->draw();
        glFinish();
    }
    countFrames(state);
}
BENCHMARK(BM_HUD)->UseRealTime()->MinTime(2.0);

// The lens flare under the view of a game frame with the sun in view: the sun and all sixteen elements.
void BM_LensFlare(benchmark::State& state) {
    prepare();
    placePlayer(true);
    Renderer* renderer = level().renderer;
    glLoadIdentity();
    renderer->camera->draw();
    for (auto _ : state) {
        glClear(GL_DEPTH_BUFFER_BIT);
        renderer->lensFlare->render();
        glFinish();
    }
    countFrames(state);
}
BENCHMARK(BM_LensFlare)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
