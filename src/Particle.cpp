/*
 * Each particle is a small sphere riding a tiny physics capsule that gets one push at birth and
 * fades until its lifetime runs out. A ParticleSystem is itself a level object. It emits particles
 * into the level list at a set rate during its emit time and hides dead ones. Once its own
 * lifetime passes, it sends every particle and then itself out of play.
 */
#include "Particle.h"

#include "Engine.h"
#include "Frustum.h"
#include "List.h"
#include "NxPhysics.h"
#include "Physics.h"
#include "Renderer.h"
#include "Scene.h"

#include <GL/glut.h>

#include <cmath>
#include <cstdlib>

namespace {

NxVec3 toNx(const Vector3D& v) {
    return NxVec3(v.x, v.y, v.z);
}

List* levelObjects() {
    return Engine::getInstance()->level()->objects;
}

// A random fraction (rand() mod 100) / divisor.
float randomFraction(float divisor) {
    // randomFraction(100) gives 0 to 0.99, and randomFraction(80) gives 0 to 1.2375.
    return static_cast<float>(std::rand() % 100) / divisor;
}

} // namespace

Particle::Particle(Vector3D position, float lifetime, Vector3D force, float size, Vector3D colour)
    : size(size), colour(colour), alive(true), lifetime(lifetime), age(0.0f), initialForce(force) {
    // Set before createPhysics, which places the actor there.
    this->position = position;
    setBoundingRadius(2.0f);
    createPhysics();
}

void Particle::createPhysics() {
    createActor(0.001f, 0.05f);
    if (actor == nullptr) {
        return;
    }
    // The particle group: Physics turns off collision between two particles.
    actor->getShapes()[0]->setGroup(SHAPE_GROUP_PARTICLE);
    actor->setGlobalPosition(toNx(position));
    // The force is applied once; after that, only the simulation moves the particle.
    actor->addForce(toNx(initialForce), NX_FORCE, true);
    actor->userData = this;
}

bool Particle::isAlive() const {
    return alive;
}

float Particle::alpha() const {
    // Falls from 0.5 at birth to 0 at lifetime: a lifetime of 7 and an age of 3.5 give 0.25.
    return 0.5f - (age / lifetime) / 2.0f;
}

void Particle::update(float dt) {
    // A dead particle's update returns at once, so its position no longer follows the actor.
    if (!alive) {
        return;
    }
    Object3D::update(dt);
    age += dt;
    if (age > lifetime) {
        alive = false;
    }
}

void Particle::draw() {
    Renderer* renderer = Engine::getInstance()->renderer;
    // Culled whatever the culling switch says: an explosion is hundreds of spheres.
    if (boundingRadius > 0.0f && renderer->frustum->sphereInFrustum(position, boundingRadius) == 0) {
        return;
    }
    applyTransform();
    glEnable(GL_BLEND);
    // Additive blending with depth writes off, so overlapping particles brighten rather than hide
    // each other.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glColor4f(colour.x, colour.y, colour.z, alpha());
    glutSolidSphere(size, 12, 8);

    // Restores white, colour material off, the renderer's ambient and depth writes for whatever
    // draws next.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT, GL_AMBIENT, renderer->defaultAmbient);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void Particle::destroy() {
    leavePlay(*levelObjects());
}

ParticleSystem::ParticleSystem(float systemLifetime, int ratePerSecond, float particleLifetime,
                               Vector3D baseVelocity)
    : emitDuration(5.0f), colour(1.0f, 0.3f, 0.3f), particleSize(0.8f), systemLifetime(systemLifetime),
      age(0.0f), ratePerSecond(ratePerSecond), baseVelocity(baseVelocity), particleLifetime(particleLifetime),
      angle(0.0f), maxParticles(200), emittedCount(0), emitAccumulator(0.0f) {}

ParticleSystem* ParticleSystem::startExplosion(NxActor* source, Vector3D baseVelocity, float particleSize) {
    // Emits 400 per second for 0.2 seconds, lets particles live 7 seconds, and ends the burst
    // after 8.
    auto* burst = new ParticleSystem(8.0f, 400, 7.0f, baseVelocity);
    burst->emitDuration = 0.2f;
    burst->particleSize = particleSize;
    const NxVec3 at = source->getGlobalPosition();
    burst->setPosition(Vector3D(at.x, at.y, at.z));
    levelObjects()->attach(burst);
    return burst;
}

void ParticleSystem::draw() {}

void ParticleSystem::update(float dt) {
    // Emission stops after emitDuration, but live particles keep updating until systemLifetime.
    if (age <= emitDuration) {
        emitBurst(dt);
    }
    for (std::size_t i = 0; i < particles.size(); ++i) {
        if (particles[i] == nullptr) {
            continue;
        }
        particles[i]->update(dt);
        if (!particles[i]->isAlive()) {
            hideParticle(static_cast<int>(i));
        }
    }
    age += dt;
    if (age > systemLifetime) {
        destroyAll();
    }
}

void ParticleSystem::emitBurst(float dt) {
    emitAccumulator += dt;
    if (emitAccumulator <= 1.0f / static_cast<float>(ratePerSecond) || emittedCount >= maxParticles) {
        return;
    }
    // At 400 per second the step is 0.0025 s. A 0.016 s frame makes due 6.4, so seven particles
    // come out and the accumulator restarts.
    const float due = static_cast<float>(ratePerSecond) * emitAccumulator;
    const int n = static_cast<int>(std::ceil(due));
    for (int i = 0; i < n; ++i) {
        emit();
        ++emittedCount;
    }
    emitAccumulator = 0.0f;
}

void ParticleSystem::emit() {
    angle += 0.5f;
    if (angle > 360.0f) {
        angle = 0.0f;
    }
    const float fx = randomFraction(100.0f);
    const float fy = randomFraction(80.0f);
    const float fz = randomFraction(100.0f);
    // y carries a 1.5 upward bias; x and z spread around zero, scaled by the sine and cosine of
    // angle.
    const Vector3D heading((fx - 0.5f) * std::sin(angle) * 2.0f, (fy - 0.5f) * std::tan(angle) + 1.5f,
                           (fz - 0.5f) * std::cos(angle) * 2.0f);
    const Vector3D force = heading * 4.0f + baseVelocity;
    auto* particle = new Particle(position, particleLifetime, force, particleSize, colour);
    particles.push_back(particle);
    levelObjects()->attach(particle);
}

void ParticleSystem::hideParticle(int index) {
    // The particle stays in the list and in the level until destroyAll.
    particles[index]->visible = false;
}

void ParticleSystem::destroyAll() {
    // Particles leave play before the system does, and the list is emptied so none is reached
    // twice.
    visible = false;
    for (Particle* particle : particles) {
        particle->destroy();
    }
    particles.clear();
    leavePlay(*levelObjects());
}
