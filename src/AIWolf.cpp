#include "AIWolf.h"

#include "AISheep.h"
#include "Engine.h"
#include "HUD.h"
#include "Logfile.h"
#include "Scene.h"

#include <cstdlib>
#include <string>

Vector3D hitTargetPosition(-40.5126f, -16.1909f, 8.51358f);

namespace {

// Below this many path points (the destination included) a hunting wolf goes straight for its prey.
const std::size_t kStraightHuntPathLength = 4;

} // namespace

AIWolf::AIWolf(Scene* level)
    : alive(true), huntingByPath(false), scene(level), prey(nullptr), health(100.0f) {
    // With no sheep at all there is nothing to hunt and no number is drawn.
    if (!scene->sheep.empty()) {
        AISheep* chosen = static_cast<AISheep*>(scene->sheep[std::rand() % scene->sheep.size()]);
        if (Engine::getInstance()->useWaypoints) {
            huntByPath(chosen);
        } else {
            follow(chosen);
        }
    }
    setSpeed(1.0f);
    health = 100.0f;
    alive = true;
    kind = KIND_WOLF;
}

void AIWolf::update(float dt) {
    if (!alive) {
        return;
    }
    if (Engine::getInstance()->useWaypoints && huntingByPath && path.size() < kStraightHuntPathLength) {
        huntingByPath = false;
        follow(prey);
    }
    AIObject3D::update(dt);
    if (health <= 0.0f) {
        die();
    }
}

void AIWolf::huntByPath(AISheep* sheep) {
    prey = sheep;
    huntingByPath = true;
    findPath(sheep->position);
}

void AIWolf::announce(const char* event) {
    const std::string text = "wolf " + name + " " + event + ".\n";
    Logfile::getInstance()->write(text);
    scene->hud->showMessage(text, 2.0f);
}

void AIWolf::hit(float damage) {
    health -= damage;
    announce("hit");
}

void AIWolf::die() {
    announce("died");
    leavePlay(*scene->objects);
    alive = false;
}
