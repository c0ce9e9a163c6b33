#pragma once

#include "Object3D.h"

#include <vector>

class NxActor;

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
    // Opacity: 0.5 at birth, falling to 0 at the end of the lifetime.
    float alpha() const;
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
    // The burst of a sheep or a rocket going up: 400 particles a second for 0.2 s from where the actor
    // stands, each living 7 s, the system 8 s; attached to the level's object list.
    static ParticleSystem* startExplosion(NxActor* source, Vector3D baseVelocity, float particleSize);
    void draw() override;
    void update(float dt) override;
    // Emits the particles due since the last burst, while fewer than maxParticles were emitted.
    void emitBurst(float dt);
    void emit();
    void hideParticle(int index);
    void destroyAll();
};
