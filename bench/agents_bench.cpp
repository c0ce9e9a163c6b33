// The flock's and the rockets' costs on the real level: agent steering with its controller move, a full
// waypoint search, and a frame's level update (physics step included) with and without explosions.
#include "AIObject3D.h"
#include "AgentTestSupport.h"
#include "Engine.h"
#include "LevelFixture.h"
#include "List.h"
#include "NxControllerManager.h"
#include "Particle.h"
#include "Physics.h"
#include "Scene.h"
#include "Waypoint.h"

#include <PerformanceCounterHook.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 1/32 s: exact in binary and above the physics step, so every frame steps the physics once.
const float kFrameSeconds = 1.0f / 32.0f;
const LONGLONG kFrameCounts = 31250000;

// After the fixture's frames the benchmark drives the counter itself, frame by frame, so that
// Scene::update runs without the renderer.
LONGLONG benchCounter = 0;

LONGLONG benchCounterSource() {
    return benchCounter;
}

void takeOverTheClock() {
    static bool taken = false;
    if (taken) {
        return;
    }
    level();
    // The fixture's counter has moved only by the frames below.
    const int warmFrames = 8;
    runFrames(warmFrames, kFrameSeconds);
    benchCounter = warmFrames * kFrameCounts;
    platform_os::setPerformanceCounterSource(benchCounterSource);
    taken = true;
}

void levelFrame() {
    benchCounter += kFrameCounts;
    level().scene->update();
}

void BM_FindPathFullChain(benchmark::State& state) {
    static WaypointGraph* graph = new WaypointGraph();
    for (auto _ : state) {
        benchmark::DoNotOptimize(graph->findPath(graph->waypoints[6], graph->waypoints[0]));
    }
}
BENCHMARK(BM_FindPathFullChain);

void measureLevelFrames(benchmark::State& state) {
    for (auto _ : state) {
        levelFrame();
    }
}

// Two seconds of frames, the flock standing.
void BM_LevelFrame(benchmark::State& state) {
    takeOverTheClock();
    measureLevelFrames(state);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(64);

// The same after two explosions have shot out all their particles, which fly for the two seconds.
void BM_LevelFrameWithTwoExplosions(benchmark::State& state) {
    takeOverTheClock();
    Scene* scene = level().scene;
    std::vector<ParticleSystem*> bursts;
    for (float side : {-4.0f, 4.0f}) {
        auto* burst = new ParticleSystem(8.0f, 400, 7.0f, Vector3D(0.0f, 0.5f, 0.0f));
        burst->emitDuration = 0.2f;
        burst->setPosition(scene->player->position + Vector3D(side, 2.0f, 10.0f));
        scene->objects->attach(burst);
        bursts.push_back(burst);
    }
    for (int i = 0; i < 8; ++i) {
        levelFrame();
    }
    measureLevelFrames(state);
    state.counters["particles"] = static_cast<double>(bursts[0]->emittedCount + bursts[1]->emittedCount);
}
BENCHMARK(BM_LevelFrameWithTwoExplosions)->Unit(benchmark::kMillisecond)->Iterations(64);

// The level's six sheep, called by path, and twenty hunting wolves.
// Runs after the frame benchmarks, which it would otherwise load with its wolves.
std::vector<AIObject3D*> huntingFlock() {
    static std::vector<AIObject3D*> agents;
    if (!agents.empty()) {
        return agents;
    }
    Scene* scene = level().scene;
    level().engine->useWaypoints = true;
    for (int i = 0; i < 20; ++i) {
        spawnWolf(scene->player->position + Vector3D(-15.0f - i % 5 * 5.0f, 10.0f, -15.0f - i / 5 * 5.0f),
                  "wolf" + std::to_string(i));
    }
    scene->callSheep(scene->player->position);
    agents = nodesOfType<AIObject3D>();
    return agents;
}

void BM_AgentUpdateAndControllerMove(benchmark::State& state) {
    takeOverTheClock();
    const std::vector<AIObject3D*> agents = huntingFlock();
    NxControllerManager* controllers = level().physics->controllerManager;
    for (auto _ : state) {
        for (AIObject3D* agent : agents) {
            agent->update(kFrameSeconds);
            agent->moveController(kFrameSeconds);
        }
        state.PauseTiming();
        controllers->updateControllers();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(agents.size()));
    state.counters["agents"] = static_cast<double>(agents.size());
}
BENCHMARK(BM_AgentUpdateAndControllerMove)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
