// One game frame of physics at the heaviest load the game reaches: the player, six sheep and twenty
// wolves as character controllers, and 800 explosion particles as capsule actors, over a terrain
// mesh of 40,000 triangles. Explosions follow one another without pause, as in a fight: every 0.2 s
// a new one throws out 80 particles, ten a frame, reusing the oldest, so that each particle is out
// for 2 s (less than its 3.5 s in the game, so more of them are in flight at once) and the frames
// measured cover flight, landing and rest alike. A second load keeps 400 particles in flight: each
// is thrown again after 0.5 s, before it comes down.
#include "GameScene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kCellsX = 100, kCellsZ = 200; // 40,000 triangles
constexpr NxReal kCellSize = 3.0f;
constexpr int kPerExplosion = 80;
constexpr int kExplosionPoints = 10;

struct Particles {
    int count;
    int perFrame;
};
constexpr Particles kFight{800, 10};    // 80 particles over 0.2 s of 0.025 s frames
constexpr Particles kInFlight{400, 20}; // each thrown again after 20 frames

NxReal terrainHeight(NxReal x, NxReal z) {
    return 2.0f * std::sin(x / 15.0f) * std::cos(z / 20.0f);
}

MeshGeometry terrain() {
    MeshGeometry g;
    const NxReal x0 = -kCellsX * kCellSize / 2, z0 = -kCellsZ * kCellSize / 2;
    for (int i = 0; i <= kCellsX; ++i) {
        for (int k = 0; k <= kCellsZ; ++k) {
            const NxReal x = x0 + i * kCellSize, z = z0 + k * kCellSize;
            g.points.push_back(NxVec3(x, terrainHeight(x, z), z));
        }
    }
    auto at = [](int i, int k) { return NxU32(i * (kCellsZ + 1) + k); };
    for (int i = 0; i < kCellsX; ++i) {
        for (int k = 0; k < kCellsZ; ++k) {
            g.indices.insert(g.indices.end(), {at(i, k), at(i, k + 1), at(i + 1, k + 1), at(i, k),
                                               at(i + 1, k + 1), at(i + 1, k)});
        }
    }
    return g;
}

struct Mover {
    NxController* controller;
    NxReal speed;
    NxReal heading;
};

class GameLoad : public GameScene {
public:
    explicit GameLoad(Particles load) : particles(std::size_t(load.count)), perFrame(load.perFrame) {
        NxTriangleMeshShapeDesc shape;
        shape.meshData = cook(terrain());
        shape.group = SHAPE_GROUP_LEVEL;
        NxActorDesc desc;
        desc.shapes.push_back(&shape);
        desc.density = 1;
        scene->createActor(desc)->setGroup(ACTOR_GROUP_TERRAIN);

        addMover(2.0f, 0.5f, NxVec3(0, 5, 0), 2.4f); // the player walking
        for (int i = 0; i < 6; ++i) {
            addMover(0.5f, 1.0f, NxVec3(NxReal(i * 10 - 30), 10, -20), 1.0f)
                ->getActor()
                ->setGroup(ACTOR_GROUP_SHEEP);
        }
        for (int i = 0; i < 20; ++i) {
            const NxReal a = NxReal(i) * 0.314f;
            addMover(1.0f, 2.0f, NxVec3(40 * std::cos(a), 10, 40 * std::sin(a)), 1.0f)
                ->getActor()
                ->setGroup(ACTOR_GROUP_WOLF);
        }
        std::srand(1);
        for (int i = 0; i < load.count / load.perFrame; ++i) {
            frame();
        }
    }

    // Each controller moved once, as the level moves them, then one physics step.
    void frame() {
        moveControllers();
        stepPhysics();
    }

    void moveControllers() {
        for (Mover& m : movers) {
            m.heading += 0.01f;
            moveLikeGame(m.controller, NxVec3(std::cos(m.heading), 0, std::sin(m.heading)) * m.speed, kStep);
        }
    }

    void stepPhysics() {
        scene->simulate(kStep);
        scene->flushStream();
        scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        manager->updateControllers();
        launchParticles();
    }

private:
    NxController* addMover(NxReal height, NxReal radius, const NxVec3& feet, NxReal speed) {
        NxController* c = controller(height, radius, feet);
        movers.push_back(Mover{c, speed, feet.x});
        return c;
    }

    // The next few particles of the current explosion, made and pushed as the game's particle systems
    // make and push them, in place of the oldest.
    void launchParticles() {
        for (int n = 0; n < perFrame; ++n, next = (next + 1) % int(particles.size())) {
            const int explosion = (next / kPerExplosion) % kExplosionPoints;
            const NxReal x = NxReal(explosion * 8 - 40), z = -10;
            if (particles[next]) {
                scene->releaseActor(*particles[next]);
            }
            NxActor* p = particles[next] =
                capsuleActor(0.001f, 0.05f, NxVec3(x, terrainHeight(x, z) + 0.5f, z));
            p->getShapes()[0]->setGroup(SHAPE_GROUP_PARTICLE);
            angle = angle + 0.5f > 360 ? 0 : angle + 0.5f;
            const NxReal fx = NxReal(std::rand() % 100) / 100, fy = NxReal(std::rand() % 100) / 80,
                         fz = NxReal(std::rand() % 100) / 100;
            const NxVec3 direction((fx - 0.5f) * std::sin(angle) * 2, (fy - 0.5f) * std::tan(angle) + 1.5f,
                                   (fz - 0.5f) * std::cos(angle) * 2);
            p->addForce(direction * 4.0f + NxVec3(0, 0.5f, 0), NX_FORCE, true);
        }
    }

    std::vector<Mover> movers;
    std::vector<NxActor*> particles;
    int perFrame;
    int next = 0;
    NxReal angle = 0;
};

void BM_PhysicsFrame(benchmark::State& state) {
    GameLoad load(kFight);
    for (auto _ : state) {
        load.frame();
    }
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMillisecond);

// The two halves of the frame, for where the time goes.
void BM_ControllerMoves(benchmark::State& state) {
    GameLoad load(kFight);
    for (auto _ : state) {
        load.moveControllers();
        state.PauseTiming();
        load.stepPhysics();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ControllerMoves)->Unit(benchmark::kMillisecond);

void BM_SimulateFetchUpdate(benchmark::State& state) {
    GameLoad load(kFight);
    for (auto _ : state) {
        state.PauseTiming();
        load.moveControllers();
        state.ResumeTiming();
        load.stepPhysics();
    }
}
BENCHMARK(BM_SimulateFetchUpdate)->Unit(benchmark::kMillisecond);

void BM_PhysicsFrameParticlesInFlight(benchmark::State& state) {
    GameLoad load(kInFlight);
    for (auto _ : state) {
        load.frame();
    }
}
BENCHMARK(BM_PhysicsFrameParticlesInFlight)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
