/*
 * Helpers that build sheep, wolves and rockets on the shared level from level(), keep them alive
 * through keptForRun, and search the level's node list through listNodes.
 */
#include "AgentTestSupport.h"

#include "KeptForRun.h"

#include "AISheep.h"
#include "AIWolf.h"
#include "LevelFixture.h"
#include "List.h"
#include "NxControllerManager.h"
#include "Particle.h"
#include "Physics.h"
#include "Rocket.h"
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

Object3D* keep(Object3D* object) {
    return keptForRun(object);
}

AISheep* looseSheep(Vector3D at) {
    // Calling level() first makes sure the level exists before the sheep is made.
    level();
    auto* sheep = new AISheep();
    keep(sheep);
    sheep->setPosition(at);
    return sheep;
}

AIWolf* spawnWolf(Vector3D at, const std::string& name) {
    Scene* scene = level().scene;
    auto* wolf = new AIWolf(scene);
    wolf->setModel(scene->wolfModel);
    wolf->setName(name.c_str());
    wolf->setPosition(at);
    wolf->yawOffset = 90.0f;
    scene->objects->attach(wolf);
    wolf->createController(1.0f, 2.0f);
    // The wolves' group and a userData pointer back to the wolf let collision handling tell which
    // object the actor belongs to.
    wolf->controller->getActor()->setGroup(ACTOR_GROUP_WOLF);
    wolf->controller->getActor()->userData = wolf;
    return wolf;
}

Rocket* launchRocket(Vector3D from, Vector3D velocity) {
    Scene* scene = level().scene;
    scene->launchRocket(from, velocity, velocity * -0.4f);
    // Takes the node before the head, the last in the list, as the new rocket; this relies on
    // launchRocket attaching it there.
    return static_cast<Rocket*>(scene->objects->head->prev);
}

bool inLevelList(const Node* node) {
    for (Node* n : listNodes()) {
        if (n == node) {
            return true;
        }
    }
    return false;
}

int particleSystemsInList() {
    return static_cast<int>(nodesOfType<ParticleSystem>().size());
}

// Worked: with before = {A} and a list of {B, A, C}, B is taken, A is skipped, and C finds added
// already set, so the answer is null.
ParticleSystem* addedParticleSystem(const std::vector<ParticleSystem*>& before) {
    ParticleSystem* added = nullptr;
    for (ParticleSystem* system : nodesOfType<ParticleSystem>()) {
        if (std::find(before.begin(), before.end(), system) != before.end()) {
            continue;
        }
        if (added != nullptr) {
            return nullptr;
        }
        added = system;
    }
    return added;
}

bool finite(const Vector3D& v) {
    // NaN and both infinities fail.
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
