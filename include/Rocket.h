#pragma once

#include "Object3D.h"

class List;

// The player's weapon: a capsule actor pushed once at launch and flown by the physics.
class Rocket : public Object3D {
public:
    float damage;
    List* objects;
    // Set by the first explode: a rocket reported in several contacts of one step explodes once.
    bool exploded;

    explicit Rocket(List* objects);
    void update(float dt) override;
    virtual void onCollision(Object3D* other);
    void explode();
};

// A coloured cube object.
class SolidCube : public Object3D {
public:
    float size;

    explicit SolidCube(float size);
    void draw() override;
};
