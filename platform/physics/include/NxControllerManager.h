// Character controllers: kinematic capsules moved by collide-and-slide, and their manager.
#pragma once

#include "NxPhysics.h"

class NxController;

enum NxControllerAction { NX_ACTION_NONE = 0 };

enum NxControllerFlag {
    NXCC_COLLISION_SIDES = 1 << 0,
    NXCC_COLLISION_UP = 1 << 1,
    NXCC_COLLISION_DOWN = 1 << 2
};

struct NxGroupsMask;

struct NxControllerShapeHit {
    NxController* controller;
    NxShape* shape;
    NxExtendedVec3 worldPos;
    NxVec3 worldNormal;
    NxVec3 dir;
    NxF32 length;
};

struct NxControllersHit {
    NxController* controller; // the one that moved
    NxController* other;
};

class NxUserControllerHitReport {
public:
    virtual NxControllerAction onShapeHit(const NxControllerShapeHit& hit) = 0;
    virtual NxControllerAction onControllerHit(const NxControllersHit& hit) = 0;
    virtual ~NxUserControllerHitReport() {}
};

class NxControllerDesc {
public:
    NxExtendedVec3 position; // the capsule's centre
    NxHeightFieldAxis upDirection;
    NxF32 slopeLimit; // cosine of the steepest walkable slope
    NxF32 skinWidth;
    NxF32 stepOffset;
    NxUserControllerHitReport* callback;
    void* userData;

    virtual ~NxControllerDesc() {}
    void setToDefault() {
        position.set(0, 0, 0);
        upDirection = NX_Y;
        slopeLimit = 0.707f;
        skinWidth = 0.1f;
        stepOffset = 0.5f;
        callback = nullptr;
        userData = nullptr;
    }
    virtual bool isValid() const;

protected:
    NxControllerDesc() { setToDefault(); }
};

class NxCapsuleControllerDesc : public NxControllerDesc {
public:
    NxF32 radius;
    NxF32 height; // between the hemisphere centres

    NxCapsuleControllerDesc() : radius(0), height(0) {}
    bool isValid() const override;
};

class NxController {
public:
    // Collide-and-slide against the shapes whose collision group is in activeGroups and against the
    // other controllers; collisionFlags receives NXCC_COLLISION_SIDES, _UP and _DOWN.
    virtual void move(const NxVec3& disp, NxU32 activeGroups, NxF32 minDist, NxU32& collisionFlags,
                      NxF32 sharpness = 1.0f, const NxGroupsMask* groupsMask = nullptr) = 0;
    virtual bool setPosition(const NxExtendedVec3& position) = 0;
    virtual const NxExtendedVec3& getPosition() const = 0;
    virtual NxActor* getActor() const = 0;
    virtual void setCollision(bool enabled) = 0;
    virtual void* getUserData() const = 0;

protected:
    virtual ~NxController() {}
};

class NxControllerManager {
public:
    // Null for a null scene or an invalid descriptor.
    virtual NxController* createController(NxScene* scene, const NxControllerDesc& desc) = 0;
    virtual void releaseController(NxController& controller) = 0;
    virtual NxU32 getNbControllers() const = 0;
    // Brings every controller's actor to its controller's position.
    virtual void updateControllers() = 0;

protected:
    virtual ~NxControllerManager() {}
};

NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator);
// Releases the manager and its controllers.
void NxReleaseControllerManager(NxControllerManager* manager);
