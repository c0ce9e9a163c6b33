#include "AISheep.h"
#include "AIWolf.h"
#include "Engine.h"
#include "FBXModel.h"
#include "HUD.h"
#include "InputManager.h"
#include "List.h"
#include "Physics.h"
#include "Rocket.h"
#include "Scene.h"
#include "Timer.h"

#include <cstdlib>

namespace {

// Wolves come once every this many seconds of game time.
constexpr int kWolfInterval = 30;
constexpr float kWolfHeight = 1.0f;
constexpr float kWolfRadius = 2.0f;
// A ray from above everything down through the level meshes.
constexpr float kRayTop = 10000.0f;
// Room left between a lifted wolf's capsule and the surface it is set on: the controller's skin.
constexpr float kLiftClearance = 0.1f;
// Time beyond this since the last tick counts as mouse motion already used.
constexpr float kMouseMotionWindow = 0.00001f;
// The rocket model's constructor scale is too large for the rocket in flight.
constexpr float kRocketScale = 0.003f;
constexpr float kRocketPush = 30.0f;

// Visits every 3D object of the list once, from the head in list order.
template <typename Visit>
void forEachObject3D(List& objects, Visit visit) {
    Node* node = objects.head;
    do {
        if (node->is3D) {
            visit(static_cast<Object3D*>(node));
        }
        node = node->next;
    } while (node != objects.head);
}

// One of -1.5, -0.5 and 0.5, so that called sheep do not crowd onto one point.
float callOffset() {
    return static_cast<float>(std::rand() % 3 - 1.5);
}

// One of -20 to -11: wolves come from behind the player's back at the start.
float wolfOffset() {
    return static_cast<float>(std::rand() % 10 - 20);
}

} // namespace

void Scene::update() {
    setFrameTime(timer->getElapsedTime());
    framesThisSecond += 1;
    secondTime += frameTime;
    physicsTime += frameTime;

    moveControllers();
    Physics* physics = Engine::getInstance()->physics;
    // Fast frames only gather time; the physics steps once with all of it.
    if (physicsTime > physics->timeStep) {
        physics->update(physicsTime);
        physicsTime = 0;
    }
    if (secondTime > kMouseMotionWindow) {
        InputManager::getInstance()->mouseMoved = false;
    }
    if (secondTime >= 1.0f) {
        tickSecond();
    }
    if (InputManager::getInstance()->renderMode != renderMode) {
        applyRenderMode();
    }
    // Once per shared model, however many objects show it.
    for (FBXModel* model : models) {
        model->advanceAnimation(frameTime);
    }
    objects->update(frameTime);
}

void Scene::moveControllers() {
    forEachObject3D(*objects, [this](Object3D* object) {
        if (object->controller) {
            object->moveController(frameTime);
        }
    });
}

// The once-a-second work. Time beyond the full second is dropped.
void Scene::tickSecond() {
    hud->setFPS(static_cast<int>(framesThisSecond));
    framesThisSecond = 0;
    secondTime = 0;
    gameTime += 1;
    hud->tick();
    if (static_cast<int>(gameTime) % kWolfInterval == 0) {
        spawnWolf();
    }
}

void Scene::spawnWolf() {
    // The wolf's constructor draws its prey before the placement draws below.
    AIWolf* wolf = new AIWolf(this);
    wolf->setModel(wolfModel);
    wolf->setName(numberedName("wolf", wolfCount).c_str());
    const float z = wolfOffset();
    const float x = wolfOffset();
    wolf->setPosition(clearOfTheLevel(player->position + Vector3D(x, 10.0f, z)));
    wolf->yawOffset = 90.0f;
    objects->attach(wolf);
    wolf->createController(kWolfHeight, kWolfRadius);
    if (wolf->controller) {
        NxActor* body = wolf->controller->getActor();
        body->setGroup(ACTOR_GROUP_WOLF);
        body->userData = wolf;
    }
    ++wolfCount;
}

// Near a cliff or in the canyon the spawn point can lie inside the rock, where the wolf would hang or
// fall out of the level. A point whose capsule clears the highest level surface at its x, z is kept;
// any other is lifted onto that surface.
Vector3D Scene::clearOfTheLevel(Vector3D point) const {
    const NxRay down(NxVec3(point.x, kRayTop, point.z), NxVec3(0.0f, -1.0f, 0.0f));
    NxRaycastHit hit;
    const NxScene* physicsScene = Engine::getInstance()->physics->scene;
    if (!physicsScene || !physicsScene->raycastClosestShape(down, NX_STATIC_SHAPES, hit,
                                                            shapeGroupBit(SHAPE_GROUP_LEVEL), 2 * kRayTop)) {
        return point;
    }
    // The capsule reaches its radius below the wolf's position.
    const float lowest = hit.worldImpact.y + kWolfRadius;
    if (point.y >= lowest) {
        return point;
    }
    return Vector3D(point.x, lowest + kLiftClearance, point.z);
}

void Scene::callSheep(Vector3D target) {
    const bool byPath = Engine::getInstance()->useWaypoints;
    forEachObject3D(*objects, [byPath, target](Object3D* object) {
        if (object->kind != KIND_SHEEP) {
            return;
        }
        AISheep* sheep = static_cast<AISheep*>(object);
        // A sheep led by a wolf ignores a call by path and draws no offsets.
        if (byPath && sheep->ledByWolf) {
            return;
        }
        const float z = callOffset();
        const float x = callOffset();
        const Vector3D point = target + Vector3D(x, 0.0f, z);
        if (byPath) {
            sheep->findPath(point);
        } else {
            sheep->setDestination(point);
        }
    });
    marker->setPosition(player->position - Vector3D(0.0f, 1.0f, 0.0f));
    marker->visible = true;
}

void Scene::launchRocket(Vector3D position, Vector3D velocity, Vector3D) {
    ++rocketCount;
    Rocket* rocket = new Rocket(objects);
    rocket->setModel(rocketModel);
    rocket->setPosition(position);
    rocket->setName(numberedName("rocket", rocketCount).c_str());
    rocket->createActor(0.1f, 0.2f);
    rocketModel->scale = kRocketScale;
    rocket->yawOffset = 90.0f;
    rocket->setDirection(player->direction);
    rocket->setBoundingRadius(0.3f);
    if (rocket->actor) {
        rocket->actor->setGlobalPosition(NxVec3(position.x, position.y, position.z));
        const Vector3D push = velocity * kRocketPush;
        rocket->actor->addForce(NxVec3(push.x, push.y, push.z), NX_FORCE, true);
        rocket->actor->userData = rocket;
        rocket->actor->setGroup(ACTOR_GROUP_ROCKET);
    }
    objects->attach(rocket);
}
