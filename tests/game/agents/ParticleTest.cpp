#include "Particle.h"
#include "AISheep.h"
#include "AgentTestSupport.h"
#include "Engine.h"
#include "Frustum.h"
#include "InputManager.h"
#include "LevelFixture.h"
#include "List.h"
#include "NxPhysics.h"
#include "Physics.h"
#include "Renderer.h"
#include "Rocket.h"
#include "Scene.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const float kSixtieth = 1.0f / 60.0f;

// What sets the two explosions apart: the lift added to every push, the particles' size and colour.
struct Burst {
    Vector3D lift;
    float size;
    Vector3D colour;
};
const Burst kSheepBurst{Vector3D(0.0f, 0.5f, 0.0f), 1.0f, Vector3D(1.0f, 0.3f, 0.3f)};
const Burst kRocketBurst{Vector3D(0.0f, 0.2f, 0.0f), 0.4f, Vector3D(1.0f, 1.0f, 0.1f)};

// An explosion of the given burst, at the player's feet: 400 particles a second for 0.2 s,
// each living 7 s, the system 8 s.
ParticleSystem* explosion(const Burst& burst = kSheepBurst) {
    Scene* scene = level().scene;
    auto* system = new ParticleSystem(8.0f, 400, 7.0f, burst.lift);
    system->emitDuration = 0.2f;
    system->particleSize = burst.size;
    system->colour = burst.colour;
    system->setPosition(scene->player->position);
    scene->objects->attach(system);
    return system;
}

TEST(ParticleSystem, EachFrameAtSixtyPerSecondBurstsSevenParticles) {
    ParticleSystem* system = explosion();
    system->update(kSixtieth);
    EXPECT_EQ(system->emittedCount, 7);
    ASSERT_EQ(system->particles.size(), 7u);
    for (Particle* p : system->particles) {
        EXPECT_TRUE(inLevelList(p));
        EXPECT_NE(p->actor, nullptr);
        EXPECT_EQ(p->size, 1.0f);
    }
    system->update(kSixtieth);
    EXPECT_EQ(system->emittedCount, 14);
}

TEST(ParticleSystem, ABurstStartedBelowTheLimitIsNotCutShortAndNoLaterOneStarts) {
    ParticleSystem* system = explosion();
    system->emittedCount = 198;
    system->update(kSixtieth);
    EXPECT_EQ(system->emittedCount, 205);
    system->update(kSixtieth);
    EXPECT_EQ(system->emittedCount, 205);
    EXPECT_EQ(system->particles.size(), 7u);
}

TEST(ParticleSystem, EmissionStopsAfterItsDurationButAFrameStartingExactlyThereStillEmits) {
    ParticleSystem* system = explosion();
    system->emitDuration = 0.25f;
    system->update(0.25f);
    const int afterFirst = system->emittedCount;
    EXPECT_EQ(afterFirst, 100);
    system->update(0.25f);
    EXPECT_GT(system->emittedCount, afterFirst);
    const int afterSecond = system->emittedCount;
    system->update(0.25f);
    EXPECT_EQ(system->emittedCount, afterSecond);
}

TEST(ParticleSystem, TheEmissionAngleStepsByHalfADegreeAndWrapsAfter360ToZero) {
    ParticleSystem* system = explosion();
    system->emit();
    EXPECT_EQ(system->angle, 0.5f);
    system->emit();
    EXPECT_EQ(system->angle, 1.0f);
    system->angle = 359.5f;
    system->emit();
    EXPECT_EQ(system->angle, 360.0f);
    system->emit();
    EXPECT_EQ(system->angle, 0.0f);
    system->emit();
    EXPECT_EQ(system->angle, 0.5f);
}

// The three fractions are drawn x, y, z from the one generator, and the push is the direction times 4
// plus the base velocity.
TEST(ParticleSystem, AParticlesPushFollowsTheDrawsAndTheAngle) {
    ParticleSystem* system = explosion();
    srand(7);
    const float fx = static_cast<float>(rand() % 100) / 100.0f;
    const float fy = static_cast<float>(rand() % 100) / 80.0f;
    const float fz = static_cast<float>(rand() % 100) / 100.0f;
    srand(7);
    system->emit();
    const float a = 0.5f;
    const Vector3D force = system->particles[0]->initialForce;
    EXPECT_FLOAT_EQ(force.x, (fx - 0.5f) * std::sin(a) * 2.0f * 4.0f);
    EXPECT_FLOAT_EQ(force.y, ((fy - 0.5f) * std::tan(a) + 1.5f) * 4.0f + 0.5f);
    EXPECT_FLOAT_EQ(force.z, (fz - 0.5f) * std::cos(a) * 2.0f * 4.0f);
}

// How many particles a system has emitted after each of its first frames (the one starting at its
// emission time still emits), then every particle's push, size, colour and lifetime.
// A particle as emitted: push x, y and z, size, colour r, g and b, lifetime.
using Emitted = std::tuple<float, float, float, float, float, float, float, float>;
std::pair<std::vector<int>, std::vector<Emitted>> emissionOf(ParticleSystem* system) {
    srand(11);
    std::vector<int> counts;
    for (float dt : {0.2f, 0.01f, 0.01f}) {
        system->update(dt);
        counts.push_back(system->emittedCount);
    }
    std::vector<Emitted> particles;
    for (const Particle* p : system->particles) {
        particles.emplace_back(p->initialForce.x, p->initialForce.y, p->initialForce.z, p->size, p->colour.x,
                               p->colour.y, p->colour.z, p->lifetime);
    }
    return {counts, particles};
}

// A sheep goes up in a big red burst, a rocket in a small yellow one that rises less.
TEST(ParticleSystem, ASheepAndARocketExplodeInTheirOwnBursts) {
    level();
    struct Case {
        const char* name;
        std::function<void()> explode;
        Burst burst;
    };
    const Case cases[] = {
        {"sheep", [] { static_cast<AISheep*>(level().scene->sheep[0])->explode(); }, kSheepBurst},
        {"rocket",
         [] {
             launchRocket(level().scene->player->position + Vector3D(0.0f, 30.0f, 0.0f), Vector3D())
                 ->explode();
         },
         kRocketBurst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ParticleSystem*> systemsBefore = nodesOfType<ParticleSystem>();
        c.explode();
        ParticleSystem* burst = addedParticleSystem(systemsBefore);
        ASSERT_NE(burst, nullptr);
        const auto game = emissionOf(burst);
        const auto expected = emissionOf(explosion(c.burst));
        ASSERT_LT(expected.first[0], expected.first[1]) << "the second frame starts at the emission time";
        ASSERT_EQ(expected.first[1], expected.first[2]) << "the third starts after it";
        EXPECT_EQ(game.first, expected.first);
        EXPECT_EQ(game.second, expected.second);
    }
}

TEST(Particle, FadesToHalfItsOpacityAtHalfItsLifeAndDiesAfterItsLifetime) {
    auto* p = new Particle(level().scene->player->position, 7.0f, Vector3D(0.0f, 0.0f, 0.0f), 0.4f,
                           Vector3D(1.0f, 1.0f, 0.1f));
    keep(p);
    EXPECT_EQ(p->alpha(), 0.5f);
    p->update(3.5f);
    EXPECT_EQ(p->alpha(), 0.25f);
    EXPECT_TRUE(p->isAlive());
    p->update(3.5f);
    EXPECT_TRUE(p->isAlive());
    p->update(0.01f);
    EXPECT_FALSE(p->isAlive());
    const Vector3D last = p->position;
    const float age = p->age;
    p->update(1.0f);
    EXPECT_EQ(p->age, age);
    EXPECT_EQ(p->position.y, last.y);
}

// A particle sits in the level's list and in its system, so it is aged twice a frame: the explosions'
// particles, made to live 7 s, are gone after 3.5 s.
TEST(ParticleSystem, ParticlesAgeTwiceAFrameAndAreHiddenWhenTheyDie) {
    ParticleSystem* system = explosion();
    runFrame(kSixtieth);
    ASSERT_FALSE(system->particles.empty());
    Particle* first = system->particles[0];
    const float bornAt = first->age;
    runFrame(0.5f);
    EXPECT_FLOAT_EQ(first->age - bornAt, 1.0f);
    runFrames(6, 0.5f);
    EXPECT_FALSE(first->isAlive());
    // It dies in the list's update, after its system looked at it; the system hides it next frame.
    runFrame(kSixtieth);
    EXPECT_FALSE(first->visible);
    EXPECT_TRUE(inLevelList(first));
}

TEST(ParticleSystem, AtTheEndOfItsLifeItReleasesEveryActorAndLeavesTheList) {
    ParticleSystem* system = explosion();
    Physics* physics = level().physics;
    const NxU32 actorsBefore = physics->scene->getNbActors();
    system->update(0.1f);
    system->update(0.1f);
    const std::vector<Particle*> particles = system->particles;
    ASSERT_EQ(particles.size(), 80u);
    EXPECT_EQ(physics->scene->getNbActors(), actorsBefore + 80);
    system->update(7.0f);
    EXPECT_TRUE(inLevelList(system));
    system->update(1.0f);

    EXPECT_FALSE(system->visible);
    EXPECT_FALSE(inLevelList(system));
    EXPECT_TRUE(system->particles.empty());
    EXPECT_EQ(physics->scene->getNbActors(), actorsBefore);
    for (Particle* p : particles) {
        EXPECT_EQ(p->actor, nullptr);
        EXPECT_FALSE(inLevelList(p));
    }
}

// Draws the particle into a cleared frame whose projection shows it at the centre, and reads the
// centre back. The frustum test uses the particle's position, the drawing its actor.
bool drawsAtCentre(Particle* p) {
    glViewport(0, 0, 64, 64);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const NxVec3 at = p->actor->getGlobalPosition();
    glTranslatef(-at.x, -at.y, -at.z);
    p->draw();
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0] > 0;
}

// Whatever the list draws after a particle is neither blended nor tinted by it: blending off, depth
// writes on, no colour material, a white colour and the plain grey front ambient.
void expectStateOfTheSceneRestored() {
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    GLfloat ambient[4];
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(colour[c], 1.0f) << "colour " << c;
        EXPECT_EQ(ambient[c], level().renderer->defaultAmbient[c]) << "front ambient " << c;
    }
}

TEST(Particle, IsDrawnOnlyInTheViewWhateverTheCullingSwitchAndLeavesNoBlendOrTint) {
    runFrame(kSixtieth);
    level().input->culling = false;
    const Vector3D inView = level().scene->player->position;
    auto* p = new Particle(inView, 7.0f, Vector3D(0.0f, 0.0f, 0.0f), 0.5f, Vector3D(1.0f, 1.0f, 0.1f));
    keep(p);
    ASSERT_NE(level().renderer->frustum->sphereInFrustum(inView, 2.0f), Frustum::OUTSIDE);
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT, black);
    EXPECT_TRUE(drawsAtCentre(p));
    expectStateOfTheSceneRestored();

    const Vector3D behind = inView + Vector3D(0.0f, 5000.0f, 0.0f);
    ASSERT_EQ(level().renderer->frustum->sphereInFrustum(behind, 2.0f), Frustum::OUTSIDE);
    p->position = behind;
    EXPECT_FALSE(drawsAtCentre(p));
}

} // namespace
