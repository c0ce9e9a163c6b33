// Small fast bodies against the level's single-layer triangle meshes: explosion particles and rockets
// launched with the game's pushes must meet the ground and thin walls, not pass them.
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr NxReal kParticleHeight = 0.001f, kParticleRadius = 0.05f;
constexpr NxReal kRocketHeight = 0.1f, kRocketRadius = 0.2f;

int wall, rocket;

using ContinuousCollision = PhysicsFixture;

// An explosion's pushes: the emission angle advances by 0.5 per particle and three random fractions
// shape the direction; the tangent makes a few pushes very strong, up or down.
class Explosion {
public:
    explicit Explosion(const NxVec3& base) : baseForce(base) {}

    NxVec3 nextForce() {
        angle = angle + 0.5f > 360 ? 0 : angle + 0.5f;
        const NxReal fx = NxReal(std::rand() % 100) / 100, fy = NxReal(std::rand() % 100) / 80,
                     fz = NxReal(std::rand() % 100) / 100;
        const NxVec3 direction((fx - 0.5f) * std::sin(angle) * 2, (fy - 0.5f) * std::tan(angle) + 1.5f,
                               (fz - 0.5f) * std::cos(angle) * 2);
        return direction * 4.0f + baseForce;
    }

private:
    NxVec3 baseForce;
    NxReal angle = 0;
};

// Two hundred particles thrown out at ten per step, as a sheep's explosion throws them, over flat
// ground: when their 3.5 s are up, every one is still above the ground (its sphere's centre is).
TEST_F(ContinuousCollision, ExplosionParticlesStayAboveTheGround) {
    MeshGeometry geometry;
    geometry.ground(0);
    meshActor(geometry);
    std::srand(1);
    Explosion explosion(NxVec3(0, 0.5f, 0));
    std::vector<NxActor*> particles;
    while (particles.size() < 200) {
        for (int i = 0; i < 10; ++i) {
            NxActor* p = capsuleActor(kParticleHeight, kParticleRadius, NxVec3(0, 1, 0));
            p->getShapes()[0]->setGroup(SHAPE_GROUP_PARTICLE);
            p->addForce(explosion.nextForce(), NX_FORCE, true);
            particles.push_back(p);
        }
        step(kStep);
    }
    runFor(3.5f);
    const auto below = std::count_if(particles.begin(), particles.end(), [](const NxActor* p) {
        return p->getGlobalPosition().y + kParticleRadius < 0;
    });
    EXPECT_EQ(below, 0);
}

// Twenty rockets fired as the player fires them (40 units a second ahead and 5 up, the force thirty
// times that, once) at a wall of one triangle layer, each from a little further back so that the
// wall falls at a different point of a sub-step's travel: each one stops where it touches the wall,
// bounces back and is reported once.
TEST_F(ContinuousCollision, RocketsHitAThinWallAndAreReportedOnce) {
    MeshGeometry geometry;
    geometry.quad(NxVec3(10, -50, -50), NxVec3(10, 50, -50), NxVec3(10, 50, 50), NxVec3(10, -50, 50));
    meshActor(geometry, 6, &wall);
    const NxVec3 launchVelocity(40, 5, 0);
    for (int i = 0; i < 20; ++i) {
        contacts.reports.clear();
        NxActor* shot =
            capsuleActor(kRocketHeight, kRocketRadius, NxVec3(-0.04f * NxReal(i), 2.5f, 0), 4, &rocket);
        shot->addForce(launchVelocity * 30, NX_FORCE, true);
        NxReal furthest = shot->getGlobalPosition().x;
        for (NxReal t = 0; t < 1; t += kStep) {
            step(kStep);
            furthest = std::max(furthest, shot->getGlobalPosition().x);
        }
        EXPECT_EQ(contacts.reports.size(), 1u) << "rocket " << i;
        EXPECT_NEAR(furthest, 10 - kRocketRadius, 0.01f) << "rocket " << i;
        EXPECT_LT(shot->getLinearVelocity().x, 0) << "rocket " << i;
        scene->releaseActor(*shot);
    }
}

} // namespace
