/*
 * Drives a steered agent through four states: idle, going to a destination, following an object,
 * and walking a path of points. update runs the step for the current state, and every step goes
 * through moveTo, which stores the steer target and speed and calls steer to set the controller
 * velocity and facing. findPath fills the point list from the level's waypoint graph and adds the
 * exact target as the last point. Arrival is always measured to steerTarget as the previous frame
 * left it, not to the destination.
 */
#include "AIObject3D.h"

#include "AIWolf.h"
#include "Engine.h"
#include "FBXModel.h"
#include "Renderer.h"
#include "Scene.h"
#include "Waypoint.h"

AIObject3D::AIObject3D()
    : state(idle), pathPointActive(true), destination(position), steerTarget(position), followed(nullptr),
      speed(1.0f), arrivalRadius(2.0f) {
    kind = KIND_AGENT;
    idlePose = false;
}

void AIObject3D::update(float dt) {
    if (model != nullptr && model->animated) {
        // Only animated models switch between the idle and moving poses.
        idlePose = (state == idle);
    }
    Object3D::update(dt);
    // Distance to the point steered at last frame. With arrivalRadius 2, the agent stops once it
    // is 2 units or less away.
    const float dist = (position - steerTarget).length();
    switch (state) {
    case goToDestination:
        if (dist >= arrivalRadius) {
            moveTo(destination);
        } else {
            state = idle;
        }
        break;
    case followObject:
        pressTowardFollowed();
        break;
    case followPath:
        walkPath(dist);
        break;
    default:
        break;
    }
}

void AIObject3D::pressTowardFollowed() {
    if (followed == nullptr) {
        return;
    }
    // Only a dead wolf ends a chase; any other followed object is chased until stopFollowing.
    if (followed->kind == KIND_WOLF && !static_cast<AIWolf*>(followed)->alive) {
        state = idle;
        return;
    }
    moveTo(followed->position);
}

void AIObject3D::walkPath(float dist) {
    if (path.empty()) {
        state = idle;
        return;
    }
    // After a point is reached, dist still measures to that old point, so the cleared flag forces
    // one move toward the new front point first.
    if (dist >= arrivalRadius || !pathPointActive) {
        moveTo(path.front());
        pathPointActive = true;
        return;
    }
    // Reached: the agent stands for this frame and heads for the next point in the next one.
    path.erase(path.begin());
    pathPointActive = false;
    if (path.empty()) {
        state = idle;
    }
}

void AIObject3D::setDestination(Vector3D point) {
    // A following agent ignores destinations until stopFollowing is called.
    if (state == followObject) {
        return;
    }
    destination = point;
    steerTarget = point;
    state = goToDestination;
}

void AIObject3D::findPath(Vector3D target) {
    WaypointGraph* graph = Engine::getInstance()->level()->waypointGraph;
    path.clear();
    Waypoint* goal = graph->findNearestWaypoint(target);
    Waypoint* start = graph->findNearestWaypoint(position);
    // Without both ends the search finds nothing and the agent walks straight to the target.
    graph->findPath(start, goal);
    // Drains the graph's result from its back, which also empties it for the next search.
    while (!graph->path.empty()) {
        path.push_back(graph->path.back()->position);
        graph->path.pop_back();
    }
    path.push_back(target);
    state = followPath;
}

void AIObject3D::follow(Object3D* object) {
    followed = object;
    state = followObject;
    steerTarget = object->position;
}

void AIObject3D::stopFollowing() {
    followed = nullptr;
    state = idle;
}

void AIObject3D::moveTo(Vector3D target, float newSpeed) {
    steerTarget = target;
    speed = newSpeed;
    steer();
}

// Keeps the current speed.
void AIObject3D::moveTo(Vector3D target) {
    moveTo(target, speed);
}

void AIObject3D::steer() {
    Vector3D heading = steerTarget - position;
    // Standing on the target: no move and the facing is kept, so nothing divides by a zero length.
    if (!(heading.length() > 0.0f)) {
        velocity = Vector3D();
        return;
    }
    heading.normalize();
    velocity = heading * speed;
    setControllerVelocity(velocity);
    setDirection(heading);
}

void AIObject3D::setSpeed(float newSpeed) {
    speed = newSpeed;
}

void AIObject3D::setState(int newState) {
    state = newState;
}
