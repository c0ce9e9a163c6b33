#pragma once

#include "NxControllerManager.h"
#include "NxPhysics.h"

class DebugRenderer;
class FBXModel;
class Object3D;

// The gravity of the physics scene, also added whole to every character-controller move.
extern NxVec3 gravity;

// The game's side of the physics SDK: the one scene, its step, mesh cooking, capsule actors and
// character controllers.
class Physics {
public:
    NxPhysicsSDK* sdk;
    NxScene* scene;
    DebugRenderer* debugRenderer;
    bool debugEnabled;
    float timeStep;
    NxControllerManager* controllerManager;

    Physics();
    void update(float elapsed);
    void renderDebug();
    void simulate(float elapsed);
    void fetchResults();
    NxActor* createTriangleMeshActor(FBXModel* model);
    NxActor* createConvexMeshActor(FBXModel* model);
    NxController* createCapsuleController(Object3D* owner, float height, float radius);
    NxActor* createCapsuleActor(Object3D* owner, float height, float radius);
};
