// Capsule character controllers: collide-and-slide on Bullet's convex sweeps, with a kinematic
// actor that the rigid bodies meet.
#pragma once

#include "DeferredRelease.h"
#include "NxControllerManager.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <memory>
#include <vector>

namespace nxbt {

class ActorImpl;
class ControllerManagerImpl;
class SceneImpl;

class ControllerImpl : public NxController {
public:
    ControllerImpl(ControllerManagerImpl& manager, SceneImpl& scene, const NxCapsuleControllerDesc& desc);
    ~ControllerImpl() override;

    void move(const NxVec3& disp, NxU32 activeGroups, NxF32 minDist, NxU32& collisionFlags, NxF32 sharpness,
              const NxGroupsMask* groupsMask) override;
    bool setPosition(const NxExtendedVec3& position) override;
    const NxExtendedVec3& getPosition() const override { return position; }
    NxActor* getActor() const override;
    void setCollision(bool enabled) override { collision = enabled; }
    void* getUserData() const override { return userData; }

    void updateActor();
    // Its scene is being released: the controller keeps its position and does nothing more.
    void detachFromScene() { actor = nullptr; }

    struct Hit {
        btScalar fraction = 1;
        btVector3 normal{0, 1, 0}; // from the surface towards the controller
        btVector3 point{0, 0, 0};
        const NxActor* actor = nullptr;       // a shape's actor, or
        ControllerImpl* controller = nullptr; // another controller
        bool found() const { return actor || controller; }
    };

private:
    // The face stood on, as a plane: a point of it and its normal. The point is where a step onto it
    // is measured: under the capsule's axis on a walkable face, else at the contact (on an edge).
    struct Ground {
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 1, 0};
        bool underAxis = false; // the point lies under the axis
    };
    struct Attempt {
        btVector3 end;
        NxU32 flags = 0;
        bool landed = false;
        Ground ground;
        std::vector<Hit> touched;
    };
    // Which side contacts stop the capsule like a vertical wall; it slides up the others.
    enum class Walls { Steep, Everything };

    btVector3 centre() const;
    Attempt attempt(const btVector3& start, const btVector3& disp, btScalar lift, Walls walls,
                    NxU32 activeGroups, btScalar minDist) const;
    void upPass(Attempt& a, btScalar rise, NxU32 activeGroups) const;
    void sidePass(Attempt& a, const btVector3& horizontal, Walls walls, NxU32 activeGroups,
                  btScalar minDist) const;
    void downPass(Attempt& a, btScalar fall, btScalar probe, NxU32 activeGroups) const;
    Ground groundOf(const Hit& h, const btVector3& centre) const;
    btScalar heightOn(const Ground& ground, const btVector3& point) const;
    btScalar climbOnto(const Ground& ground) const;
    static bool rose(const Attempt& a, const btVector3& start);
    bool climbedTooFar(const Attempt& a, const btVector3& start) const;
    void rememberGround(const Attempt& a, const btVector3& start);
    Hit sweep(const btVector3& from, const btVector3& to, NxU32 activeGroups) const;
    Hit sweepDown(const btVector3& from, btScalar fall, btScalar probe, NxU32 activeGroups,
                  btScalar& moved) const;
    Hit sweepShapes(const btVector3& from, const btVector3& to, NxU32 activeGroups) const;
    Hit sweepControllers(const btVector3& from, const btVector3& to) const;
    void reportHits(const std::vector<Hit>& hits, const NxVec3& disp);

    ControllerManagerImpl& manager;
    SceneImpl& scene;
    ActorImpl* actor; // null once the scene is gone
    NxExtendedVec3 position;
    NxF32 radius;
    NxF32 height;
    NxF32 skinWidth;
    NxF32 stepOffset;
    NxF32 slopeLimit;
    NxUserControllerHitReport* callback;
    void* userData;
    bool collision = true;
    // Whether the last move landed, and its ground, which the step offset is measured from.
    bool onGround = false;
    Ground lastGround;
    // The capsule grown by the skin width: where it touches, the controller stops.
    btCapsuleShape sweepShape;
};

class ControllerManagerImpl : public NxControllerManager {
public:
    ~ControllerManagerImpl() override;

    NxController* createController(NxScene* scene, const NxControllerDesc& desc) override;
    void releaseController(NxController& controller) override;
    NxU32 getNbControllers() const override { return NxU32(controllers.size()); }
    void updateControllers() override;

    const std::vector<std::unique_ptr<ControllerImpl>>& all() const { return controllers; }
    bool isLive(const NxController* controller) const;
    DeferredRelease<ControllerImpl>& releases() { return releasedControllers; }

private:
    std::vector<std::unique_ptr<ControllerImpl>> controllers;
    DeferredRelease<ControllerImpl> releasedControllers;
};

} // namespace nxbt
