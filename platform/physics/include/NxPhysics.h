// The physics SDK: the SDK object, scenes, actors, shapes, materials, meshes and their descriptors.
#pragma once

#include "NxDebugRenderable.h"
#include "NxFoundation.h"
#include "NxStream.h"

#include <vector>

#define NX_PHYSICS_SDK_VERSION 0x02070000

typedef NxU16 NxActorGroup;
typedef NxU16 NxCollisionGroup;
typedef NxU16 NxMaterialIndex;

class NxActor;
class NxScene;
class NxShape;
class NxTriangleMesh;
class NxConvexMesh;

enum NxParameter {
    NX_SKIN_WIDTH = 1,
    NX_DEFAULT_SLEEP_LIN_VEL_SQUARED = 2,
    NX_BOUNCE_THRESHOLD = 4,
    NX_VISUALIZATION_SCALE = 9,
    NX_VISUALIZE_ACTOR_AXES = 37,
    NX_VISUALIZE_COLLISION_SHAPES = 39,
};

enum NxTimeStepMethod { NX_TIMESTEP_FIXED = 0 };

enum NxSimulationStatus { NX_RIGID_BODY_FINISHED = 1 << 0 };

enum NxForceMode { NX_FORCE = 0 };

enum NxContactPairFlag { NX_NOTIFY_ON_START_TOUCH = 1 << 1 };

enum NxShapeFlag { NX_SF_FEATURE_INDICES = 1 << 5 };

enum NxShapeType { NX_SHAPE_CAPSULE, NX_SHAPE_MESH, NX_SHAPE_CONVEX };

enum NxSDKCreateError { NXCE_NO_ERROR = 0, NXCE_WRONG_VERSION = 1 };

// ---- descriptors ------------------------------------------------------------------------------

class NxPhysicsSDKDesc {
public:
    NxPhysicsSDKDesc() { setToDefault(); }
    void setToDefault() {}
    bool isValid() const { return true; }
};

class NxSceneDesc {
public:
    NxVec3 gravity;

    NxSceneDesc() { setToDefault(); }
    void setToDefault() { gravity.zero(); }
    bool isValid() const;
};

// Points (three floats each) and triangles (three 32-bit indices each) with their strides.
class NxSimpleTriangleMesh {
public:
    NxU32 numVertices;
    NxU32 numTriangles;
    NxU32 pointStrideBytes;
    NxU32 triangleStrideBytes;
    const void* points;
    const void* triangles;
    NxU32 flags; // 0: 32-bit indices, the only layout offered

    NxSimpleTriangleMesh() { setToDefault(); }
    void setToDefault();
    // At least three points and one triangle, both arrays given, strides that hold an element, finite
    // points and every index below the point count.
    bool isValid() const;
};

class NxTriangleMeshDesc : public NxSimpleTriangleMesh {
public:
    NxHeightFieldAxis heightFieldVerticalAxis;
    NxReal heightFieldVerticalExtent;

    NxTriangleMeshDesc() { setToDefault(); }
    void setToDefault() {
        NxSimpleTriangleMesh::setToDefault();
        heightFieldVerticalAxis = NX_NOT_HEIGHTFIELD;
        heightFieldVerticalExtent = 0;
    }
};

class NxConvexMeshDesc : public NxSimpleTriangleMesh {};

class NxShapeDesc {
public:
    NxMat34 localPose;
    NxCollisionGroup group;
    NxU32 shapeFlags;
    void* userData;

    virtual ~NxShapeDesc() {}
    NxShapeType getType() const { return type; }
    virtual bool isValid() const;

protected:
    explicit NxShapeDesc(NxShapeType t) : group(0), shapeFlags(0), userData(nullptr), type(t) {}

private:
    NxShapeType type;
};

// A capsule along the local Y axis; height is the distance between the hemisphere centres.
class NxCapsuleShapeDesc : public NxShapeDesc {
public:
    NxReal radius;
    NxReal height;

    NxCapsuleShapeDesc() : NxShapeDesc(NX_SHAPE_CAPSULE), radius(1), height(1) {}
    bool isValid() const override;
};

class NxTriangleMeshShapeDesc : public NxShapeDesc {
public:
    NxTriangleMesh* meshData;

    NxTriangleMeshShapeDesc() : NxShapeDesc(NX_SHAPE_MESH), meshData(nullptr) {}
    bool isValid() const override;
};

class NxConvexShapeDesc : public NxShapeDesc {
public:
    NxConvexMesh* meshData;

    NxConvexShapeDesc() : NxShapeDesc(NX_SHAPE_CONVEX), meshData(nullptr) {}
    bool isValid() const override;
};

// Present on an actor descriptor, it makes the actor dynamic.
class NxBodyDesc {
public:
    NxBodyDesc() { setToDefault(); }
    void setToDefault() {}
    bool isValid() const { return true; }
};

// One shape per actor; a dynamic actor has a body, a capsule or convex shape and a positive density.
class NxActorDesc {
public:
    std::vector<NxShapeDesc*> shapes;
    const NxBodyDesc* body;
    NxReal density;
    NxMat34 globalPose;
    NxActorGroup group;
    void* userData;

    NxActorDesc() { setToDefault(); }
    void setToDefault() {
        shapes.clear();
        body = nullptr;
        density = 0;
        globalPose.id();
        group = 0;
        userData = nullptr;
    }
    bool isValid() const;
};

// ---- objects ----------------------------------------------------------------------------------

class NxMaterial {
public:
    virtual void setRestitution(NxReal r) = 0;
    virtual NxReal getRestitution() const = 0;
    virtual void setStaticFriction(NxReal f) = 0;
    virtual NxReal getStaticFriction() const = 0;
    virtual void setDynamicFriction(NxReal f) = 0;
    virtual NxReal getDynamicFriction() const = 0;

protected:
    virtual ~NxMaterial() {}
};

class NxShape {
public:
    void* userData = nullptr;

    virtual NxActor& getActor() const = 0;
    virtual void setGroup(NxCollisionGroup group) = 0;
    virtual NxCollisionGroup getGroup() const = 0;

protected:
    virtual ~NxShape() {}
};

class NxActor {
public:
    void* userData = nullptr;

    virtual void setGlobalPosition(const NxVec3& position) = 0;
    virtual void setGlobalOrientation(const NxMat33& orientation) = 0;
    virtual NxMat34 getGlobalPose() const = 0;
    virtual NxVec3 getGlobalPosition() const = 0;
    virtual NxU32 getNbShapes() const = 0;
    virtual NxShape* const* getShapes() const = 0;
    virtual void setGroup(NxActorGroup group) = 0;
    virtual NxActorGroup getGroup() const = 0;
    // Dynamic actors only; others have no mass and no velocity.
    virtual NxReal getMass() const = 0;
    virtual NxVec3 getLinearVelocity() const = 0;
    virtual bool isSleeping() const = 0;
    virtual void addForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wakeup = true) = 0;

protected:
    virtual ~NxActor() {}
};

class NxTriangleMesh {
protected:
    virtual ~NxTriangleMesh() {}
};

class NxConvexMesh {
protected:
    virtual ~NxConvexMesh() {}
};

struct NxContactPair {
    NxActor* actors[2];
};

class NxUserContactReport {
public:
    virtual void onContactNotify(NxContactPair& pair, NxU32 events) = 0;
    virtual ~NxUserContactReport() {}
};

class NxScene {
public:
    // Fixed sub-steps of maxTimestep, at most maxIter of them per simulate.
    virtual void setTiming(NxReal maxTimestep = 1.0f / 60.0f, NxU32 maxIter = 8,
                           NxTimeStepMethod method = NX_TIMESTEP_FIXED) = 0;
    // Index 0 is the default material, used by every shape.
    virtual NxMaterial* getMaterialFromIndex(NxMaterialIndex index) = 0;
    virtual void setUserContactReport(NxUserContactReport* report) = 0;
    virtual void setActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2, NxU32 flags) = 0;
    virtual NxU32 getActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2) const = 0;
    virtual void setGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2, bool enable) = 0;
    virtual bool getGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2) const = 0;
    virtual NxActor* createActor(const NxActorDesc& desc) = 0;
    virtual void releaseActor(NxActor& actor) = 0;
    virtual NxU32 getNbActors() const = 0;
    virtual void simulate(NxReal elapsedTime) = 0;
    virtual bool flushStream() = 0;
    virtual bool fetchResults(NxSimulationStatus status, bool block = false, NxU32* errorState = nullptr) = 0;
    virtual const NxDebugRenderable* getDebugRenderable() = 0;

protected:
    virtual ~NxScene() {}
};

class NxPhysicsSDK {
public:
    virtual bool setParameter(NxParameter parameter, NxReal value) = 0;
    virtual NxReal getParameter(NxParameter parameter) const = 0;
    virtual NxScene* createScene(const NxSceneDesc& desc) = 0;
    virtual void releaseScene(NxScene& scene) = 0;
    // Reads cooked data; null for data that is not a cooked mesh of this version.
    virtual NxTriangleMesh* createTriangleMesh(const NxStream& stream) = 0;
    virtual void releaseTriangleMesh(NxTriangleMesh& mesh) = 0;
    virtual NxConvexMesh* createConvexMesh(const NxStream& stream) = 0;
    virtual void releaseConvexMesh(NxConvexMesh& mesh) = 0;

protected:
    virtual ~NxPhysicsSDK() {}
};

// Null for any version but NX_PHYSICS_SDK_VERSION. The SDK uses its own allocator and reports nothing.
NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 sdkVersion, NxUserAllocator* allocator = nullptr,
                                 NxUserOutputStream* outputStream = nullptr,
                                 const NxPhysicsSDKDesc& desc = NxPhysicsSDKDesc(),
                                 NxSDKCreateError* errorCode = nullptr);
// Releases the SDK with its scenes and meshes.
void NxReleasePhysicsSDK(NxPhysicsSDK* sdk);
