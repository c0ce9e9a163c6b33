#pragma once

#include "Object3D.h"

#include <vector>

// A small translucent sphere on a tiny physics capsule, pushed once and fading over its lifetime.
class Particle : public Object3D {
public:
    float size;
    Vector3D colour;
    bool alive;
    float lifetime;
    float age;
    Vector3D initialForce;

    Particle(Vector3D position, float lifetime, Vector3D force, float size, Vector3D colour);
    void draw() override;
    void update(float dt) override;
    void createPhysics();
    bool isAlive() const;
    void destroy();
};

// An explosion: an invisible object that shoots out particles for a short time after it is placed.
class ParticleSystem : public Object3D {
public:
    float emitDuration;
    std::vector<Particle*> particles;
    Vector3D colour;
    float particleSize;
    float systemLifetime;
    float age;
    int ratePerSecond;
    Vector3D baseVelocity;
    float particleLifetime;
    float angle;
    int maxParticles;
    int emittedCount;
    float emitAccumulator;

    ParticleSystem(float systemLifetime, int ratePerSecond, float particleLifetime, Vector3D baseVelocity);
    void draw() override;
    void update(float dt) override;
    void emit();
    void hideParticle(int index);
    void destroyAll();
};
