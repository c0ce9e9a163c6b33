#include "AISheep.h"

#include "AIWolf.h"
#include "Engine.h"
#include "List.h"
#include "NxControllerManager.h"
#include "Particle.h"
#include "Physics.h"
#include "Renderer.h"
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
    Engine* engine = Engine::getInstance();
    Scene* level = engine->renderer->scene;
    if (controller != nullptr) {
        engine->physics->controllerManager->releaseController(*controller);
    }
    level->objects->detach(this);
    controller = nullptr;
    alive = false;
    --level->sheepCount;
}

void AISheep::explode() {
    if (!alive) {
        return;
    }
    ParticleSystem::startExplosion(controller->getActor(), Vector3D(0.0f, 0.5f, 0.0f), 1.0f);
    visible = false;
    die();
}
