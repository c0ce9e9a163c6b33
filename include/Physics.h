#pragma once

#include "NxControllerManager.h"
#include "NxPhysics.h"

class DebugRenderer;
class FBXModel;
class Object3D;

// The level's physics groups, one table for the whole game. An actor's group selects the contact reports
// it raises; a shape's collision group selects what it collides with.
enum ActorGroup : NxActorGroup {
    ACTOR_GROUP_WOLF = 2,
    ACTOR_GROUP_SHEEP = 3,
    ACTOR_GROUP_ROCKET = 4,
    // The terrain and the power plant.
    ACTOR_GROUP_TERRAIN = 6,
    ACTOR_GROUP_CANYON = 10,
};

enum ShapeGroup : NxCollisionGroup {
    // The cooked level meshes.
    SHAPE_GROUP_LEVEL = 1,
    // The capsule actors: rockets.
    SHAPE_GROUP_CAPSULE = 2,
    // Explosion particles, which pass through one another.
    SHAPE_GROUP_PARTICLE = 9,
};

// The actor-group pairs whose start of touch reaches the contact report: a rocket with a wolf, with the
// terrain or power plant, with the canyon, with a sheep.
constexpr ActorGroup kReportedGroupPairs[][2] = {{ACTOR_GROUP_WOLF, ACTOR_GROUP_ROCKET},
                                                 {ACTOR_GROUP_ROCKET, ACTOR_GROUP_TERRAIN},
                                                 {ACTOR_GROUP_ROCKET, ACTOR_GROUP_CANYON},
                                                 {ACTOR_GROUP_SHEEP, ACTOR_GROUP_ROCKET}};

// A shape group as a bit of the masks that raycasts and controller moves take.
constexpr NxU32 shapeGroupBit(ShapeGroup group) {
    return 1u << group;
}

// Character controllers move against the level meshes and the rocket capsules.
constexpr NxU32 kControllerActiveGroups =
    shapeGroupBit(SHAPE_GROUP_LEVEL) | shapeGroupBit(SHAPE_GROUP_CAPSULE);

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
