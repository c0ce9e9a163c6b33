#pragma once

#include "AIObject3D.h"

class AISheep;
class Scene;

// Where a wolf leads a caught sheep: the waypoint at the canyon's start.
extern Vector3D hitTargetPosition;

// Hunts a sheep of the flock, leads it away on contact, dies after two rocket hits.
class AIWolf : public AIObject3D {
public:
    bool alive;
    bool huntingByPath;
    Scene* scene;
    AISheep* prey;
    float health;

    explicit AIWolf(Scene* level);
    void update(float dt) override;
    void huntByPath(AISheep* sheep);
    void hit(float damage);
    void die();

private:
    // Writes "wolf <name> <event>.\n" to the log and shows it on the HUD.
    void announce(const char* event);
};
