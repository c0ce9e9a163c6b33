#pragma once

#include "AIObject3D.h"

class AIWolf;

// One of the flock: walks where it is sent, can be led away by a wolf, explodes when a rocket hits it.
class AISheep : public AIObject3D {
public:
    bool alive;
    bool ledByWolf;
    AIWolf* leader;

    AISheep();
    void update(float dt) override;
    void die();
    void explode();
};
