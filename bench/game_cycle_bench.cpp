// One full Engine::gameCycle (input, level update with physics and agents, drawing) on the demo level
// under load: 20 wolves hunting the flock of six and two rocket explosions in flight, at 60 frames per
// second, each frame followed by the buffer swap of the game's display callback and a glFinish, so that
// the drawing is counted and not only its queueing. Run under the headless X server; the process CPU
// time counts the renderer's threads as well.
#include "LevelFixture.h"

#include "Object3D.h"
#include "Particle.h"
#include "Rocket.h"
#include "Scene.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr float kFrameTime = 1.0f / 60;
// Three seconds of frames, within the particles' life: the live_particles counter shows them still
// flying at the end.
constexpr int kFrames = 180;

Rocket* lastRocket() {
    Rocket* found = nullptr;
    for (Node* node : listNodes()) {
        if (node->is3D && static_cast<Object3D*>(node)->kind == KIND_ROCKET) {
            found = static_cast<Rocket*>(node);
        }
    }
    return found;
}

// A rocket that goes up at once, a few metres ahead of the player, where the camera sees it.
void explodeAhead(Scene* scene, float sideways) {
    const Object3D* player = scene->player;
    const Vector3D at = player->position + player->direction * 8.0f + Vector3D(sideways, 2.0f, 0.0f);
    scene->launchRocket(at, Vector3D(0, 0, 0), Vector3D(0, 0, 0));
    lastRocket()->explode();
}

int liveParticles() {
    int count = 0;
    for (Node* node : listNodes()) {
        const auto* particle = dynamic_cast<Particle*>(node);
        count += particle != nullptr && particle->isAlive() ? 1 : 0;
    }
    return count;
}

void gameCycleUnderLoad(benchmark::State& state) {
    Scene* scene = level().scene;
    std::srand(1);
    runFrame(0.1f);
    bringWolves(20);
    explodeAhead(scene, -3.0f);
    explodeAhead(scene, 3.0f);
    for (auto _ : state) {
        runFrame(kFrameTime);
        glFinish();
    }
    state.counters["wolves"] = scene->wolfCount;
    state.counters["sheep"] = scene->sheepCount;
    state.counters["live_particles"] = liveParticles();
}
BENCHMARK(gameCycleUnderLoad)->Unit(benchmark::kMicrosecond)->Iterations(kFrames)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
