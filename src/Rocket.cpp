/*
 * A rocket object holds its damage and the scene's object list; explode takes effect only once,
 * starting a yellow particle burst at the rocket's actor, hiding the rocket and calling leavePlay
 * with that list.
 */
#include "Rocket.h"

#include "Particle.h"

#include <GL/glut.h>

Rocket::Rocket(List* objects) : damage(50.0f), objects(objects), exploded(false) {
    kind = KIND_ROCKET;
}

void Rocket::update(float dt) {
    Object3D::update(dt);
}

void Rocket::onCollision(Object3D*) {}

void Rocket::explode() {
    if (exploded) {
        return;
    }
    exploded = true;
    ParticleSystem* burst = ParticleSystem::startExplosion(actor, Vector3D(0.0f, 0.2f, 0.0f), 0.4f);
    burst->colour = Vector3D(1.0f, 1.0f, 0.1f);
    visible = false;
    leavePlay(*objects);
}

SolidCube::SolidCube(float size) : size(size) {}

void SolidCube::draw() {
    setColor(0.7f, 0.3f, 0.0f, 0.0f);
    Object3D::draw();
    glutSolidCube(size);
}
