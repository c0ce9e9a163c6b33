#pragma once

#include "Object3D.h"

#include <vector>

// What an agent steers to.
enum AIState {
    goToDestination = 0,
    followObject = 1,
    idle = 2,
    followPath = 3,
};

// Base of the autonomous characters: each frame a small state machine picks the point it steers to,
// and a velocity toward it goes to its character controller.
class AIObject3D : public Object3D {
public:
    int state;
    bool pathPointActive;
    Vector3D destination;
    Vector3D steerTarget;
    Object3D* followed;
    float speed;
    float arrivalRadius;
    std::vector<Vector3D> path;

    AIObject3D();
    void update(float dt) override;
    void setDestination(Vector3D point);
    void findPath(Vector3D destination);
    void follow(Object3D* object);
    void stopFollowing();
    void moveTo(Vector3D target, float newSpeed);
    void moveTo(Vector3D target);
    void steer();
    void setSpeed(float newSpeed);
    void setState(int newState);

private:
    void pressTowardFollowed();
    void walkPath(float distanceToTarget);
};
