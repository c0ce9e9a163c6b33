// The cooking library: turns mesh descriptors into the bytes that NxPhysicsSDK reads back.
#pragma once

#include "NxPhysics.h"

class NxCookingInterface {
public:
    virtual bool NxInitCooking(NxUserAllocator* allocator = nullptr,
                               NxUserOutputStream* outputStream = nullptr) = 0;
    virtual void NxCloseCooking() = 0;
    // Both write nothing and return false for an invalid descriptor or out-of-range indices.
    virtual bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream) = 0;
    virtual bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream) = 0;

protected:
    virtual ~NxCookingInterface() {}
};

// The one cooking library of the process; null for any version but NX_PHYSICS_SDK_VERSION.
NxCookingInterface* NxGetCookingLib(NxU32 sdkVersion);
