// A scene: Bullet's dynamics world with the SDK's groups, fixed stepping and contact reports.
#pragma once

#include "Actor.h"
#include "DebugRenderable.h"
#include "DeferredRelease.h"
#include "Limits.h"
#include "NxPhysics.h"
#include "Sdk.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <memory>
#include <unordered_set>
#include <vector>

namespace nxbt {

class SceneImpl : public NxScene {
public:
    SceneImpl(SdkImpl& sdk, const NxSceneDesc& desc);
    ~SceneImpl() override;

    void setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method) override;
    NxMaterial* getMaterialFromIndex(NxMaterialIndex index) override;
    void setUserContactReport(NxUserContactReport* report) override { contactReport = report; }
    void setActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2, NxU32 flags) override;
    NxU32 getActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2) const override;
    void setGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2, bool enable) override;
    bool getGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2) const override;
    NxActor* createActor(const NxActorDesc& desc) override;
    void releaseActor(NxActor& actor) override;
    NxU32 getNbActors() const override { return NxU32(actors.size()); }
    void simulate(NxReal elapsedTime) override;
    bool flushStream() override { return true; }
    bool fetchResults(NxSimulationStatus status, bool block, NxU32* errorState) override;
    const NxDebugRenderable* getDebugRenderable() override;
    NxShape* raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit,
                                 NxU32 groups, NxReal maxDist) const override;

    // Whether the pointer is a scene not yet released; controllers are created only in those.
    static bool exists(const NxScene* scene);

    // For actors and controllers.
    const SdkParameters& parameters() const { return sdk.parameters(); }
    const MaterialImpl& material() const { return defaultMaterial; }
    btCollisionWorld& world() const { return *dynamicsWorld; }
    bool isLive(const void* actor) const { return live.count(actor) != 0; }
    bool shapesCollide(const ActorImpl& a, const ActorImpl& b) const;
    void materialChanged();
    void poseChanged(ActorImpl& actor);
    // Re-enters the actor into the broadphase so that changed groups take effect.
    void refilter(ActorImpl& actor);
    // For the world's integration: a body whose centre would cross a static shape it collides with
    // during the step stops where its capsule first touches that shape.
    void stopAtFirstTouch(const btRigidBody& body, btTransform& predicted) const;
    ActorImpl* createControllerActor(ControllerImpl& owner, const NxCapsuleShapeDesc& capsule,
                                     const NxVec3& centre);
    void releaseControllerActor(ActorImpl& actor) {
        actor.forgetController();
        destroyActor(actor);
    }

private:
    struct TouchingPair {
        const ActorImpl* first;
        const ActorImpl* second;
        bool operator==(const TouchingPair& o) const { return first == o.first && second == o.second; }
        bool operator<(const TouchingPair& o) const {
            return first != o.first ? first < o.first : second < o.second;
        }
    };

    struct RayHit {
        const ActorImpl* actor = nullptr;
        btScalar distance = 0;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 1, 0}; // towards the ray's origin
    };
    template <typename Accepts>
    RayHit closestHit(const btVector3& origin, const btVector3& direction, btScalar length, NxU32 shapeTypes,
                      Accepts accepts) const;

    ActorImpl* addActor(std::unique_ptr<ActorImpl> actor);
    void addToWorld(ActorImpl& actor);
    void destroyActor(ActorImpl& actor);
    void subStep();
    std::vector<TouchingPair> touchingReportedPairs() const;
    void deliverContactReports();
    void buildDebugLines(std::vector<NxDebugLine>& lines) const;

    SdkImpl& sdk;
    btDefaultCollisionConfiguration configuration;
    mutable btCollisionDispatcher dispatcher; // Bullet offers no const access to its manifolds
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btOverlapFilterCallback> groupFilter;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamicsWorld;

    MaterialImpl defaultMaterial;
    NxU32 pairFlags[kGroupCount][kGroupCount] = {};
    NxU32 collisionMasks[kGroupCount]; // bit g of mask h: groups h and g collide

    double stepSize = 1.0 / 60.0;
    NxU32 maxSubSteps = 8;
    double accumulator = 0;
    bool resultsPending = false;

    NxUserContactReport* contactReport = nullptr;
    std::vector<TouchingPair> touching;        // after the last sub-step
    std::vector<TouchingPair> startedTouching; // since the last fetchResults

    std::vector<std::unique_ptr<ActorImpl>> actors;
    std::vector<const ActorImpl*> staticActors;
    std::unordered_set<const void*> live;
    DeferredRelease<ActorImpl> releasedActors;

    DebugRenderableImpl debugRenderable;
};

} // namespace nxbt
