#pragma once

#include "LevelFixture.h"
#include "Vector3D.h"

#include <string>
#include <vector>

class AISheep;
class AIWolf;
class Node;
class Object3D;
class ParticleSystem;
class Rocket;

// Helpers for the flock and rocket tests, on the real level of LevelFixture.

// Keeps an object made by a test reachable for the rest of the run, as the game keeps its own.
Object3D* keep(Object3D* object);

// A sheep outside the level: no controller, not in the object list, moving only by its own velocity.
AISheep* looseSheep(Vector3D at);

// A wolf made the way the level spawns one (model, name, list, controller of height 1 and radius 2,
// the wolves' actor group with the wolf as user data), placed at the given point.
AIWolf* spawnWolf(Vector3D at, const std::string& name);

// A rocket launched through the level from the point with the velocity.
Rocket* launchRocket(Vector3D from, Vector3D velocity);

// The nodes of the level's list that are of type T, in list order.
template <typename T>
std::vector<T*> nodesOfType() {
    std::vector<T*> found;
    for (Node* node : listNodes()) {
        if (auto* typed = dynamic_cast<T*>(node)) {
            found.push_back(typed);
        }
    }
    return found;
}

bool inLevelList(const Node* node);
int particleSystemsInList();
// The particle system that came into the level's list since `before` (an earlier
// nodesOfType<ParticleSystem>()), or null when none or several did. Unlinking an exploded object moves the
// list's head, so the newest system need not be the last in list order.
ParticleSystem* addedParticleSystem(const std::vector<ParticleSystem*>& before);

// True when every component is a finite number.
bool finite(const Vector3D& v);
