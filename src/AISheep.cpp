/*
 * A sheep agent that drops its wolf leader once the wolf is missing or dead. It leaves play at
 * most once, through die or explode, and lowers the level's sheep count by one.
 */
#include "AISheep.h"

#include "AIWolf.h"
#include "Engine.h"
#include "NxControllerManager.h"
#include "Particle.h"
#include "Scene.h"

AISheep::AISheep() : alive(true), ledByWolf(false), leader(nullptr) {
    kind = KIND_SHEEP;
    setSpeed(1.0f);
}

void AISheep::update(float dt) {
    AIObject3D::update(dt);
    if (ledByWolf && (leader == nullptr || !leader->alive)) {
        ledByWolf = false;
        leader = nullptr;
    }
}

void AISheep::die() {
    if (!alive) {
        return;
    }
    Scene* level = Engine::getInstance()->level();
    leavePlay(*level->objects);
    alive = false;
    --level->sheepCount;
}

void AISheep::explode() {
    if (!alive) {
        return;
    }
    // The blast starts half a unit above the controller's actor, and the sheep is hidden before it
    // leaves play.
    ParticleSystem::startExplosion(controller->getActor(), Vector3D(0.0f, 0.5f, 0.0f), 1.0f);
    visible = false;
    die();
}
