// The level's two costs: building it from the demo assets, and one Scene::update under load.
#include "LevelFixture.h"

#include "Engine.h"
#include "KeptForRun.h"
#include "Object3D.h"
#include "Physics.h"
#include "Scene.h"

#include <benchmark/benchmark.h>

namespace {

// The flock of six, 20 wolves hunting it and 10 rockets high in the air, at 60 frames per second;
// ten seconds of play, in which the rockets are still in flight.
void sceneUpdate(benchmark::State& state) {
    Scene* scene = level().scene;
    runFrame(0.1f);
    bringWolves(20);
    const Vector3D above = scene->player->position + Vector3D(0, 1000, 0);
    for (int rocket = 0; rocket < 10; ++rocket) {
        scene->launchRocket(above + Vector3D(rocket * 5.0f, 0, 0), Vector3D(0, 40, -10), Vector3D(0, -16, 4));
    }
    for (auto _ : state) {
        advanceClock(1.0f / 60);
        scene->update();
    }
    state.counters["wolves"] = scene->wolfCount;
    state.counters["rockets"] = scene->rocketCount;
}
BENCHMARK(sceneUpdate)->Unit(benchmark::kMicrosecond)->Iterations(600);

// Models with textures, cooking of the three level meshes, the player's and the flock's controllers.
// Every level built stays, as in the game nothing is torn down, so the run is kept short.
void levelConstruction(benchmark::State& state) {
    level();
    for (auto _ : state) {
        keptForRun(new Scene());
    }
}
BENCHMARK(levelConstruction)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
