/*
 * Implements the SDK object: parameters are read and written through a slot lookup in
 * SdkParameters, and the SDK owns its scenes and cooked meshes in vectors of unique pointers.
 * Scenes are built from valid descriptors and freed by address. Meshes of both kinds are decoded
 * from a stream checked against a per-kind magic value, share one vector, and are released only
 * while no users remain.
 */
#include "Sdk.h"

#include "Scene.h"

#include <algorithm>

namespace nxbt {

SdkImpl::SdkImpl() = default;

// Scenes go first: their actors still count as users of the meshes.
SdkImpl::~SdkImpl() {
    scenes.clear();
}

bool SdkImpl::setParameter(NxParameter parameter, NxReal value) {
    NxReal* slot = SdkParameters::find(params, parameter);
    // An unknown parameter (null slot) or a NaN or infinite value returns false and leaves every
    // parameter unchanged.
    if (!slot || !std::isfinite(value)) {
        return false;
    }
    *slot = value;
    return true;
}

NxReal SdkImpl::getParameter(NxParameter parameter) const {
    const NxReal* slot = SdkParameters::find(params, parameter);
    // An unknown parameter reads as 0, the same as a parameter set to 0.
    return slot ? *slot : 0;
}

NxScene* SdkImpl::createScene(const NxSceneDesc& desc) {
    if (!desc.isValid()) {
        return nullptr;
    }
    scenes.push_back(std::make_unique<SceneImpl>(*this, desc));
    // The SDK keeps ownership; the pointer stays valid until releaseScene or SDK destruction.
    return scenes.back().get();
}

void SdkImpl::releaseScene(NxScene& scene) {
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it != scenes.end()) {
        scenes.erase(it);
    }
}

NxTriangleMesh* SdkImpl::createTriangleMesh(const NxStream& stream) {
    std::optional<MeshData> data = readCookedMesh(kTriangleMeshMagic, stream);
    if (!data) {
        return nullptr;
    }
    auto mesh = std::make_unique<TriangleMeshImpl>(std::move(*data));
    // The raw pointer is taken before the move, after which mesh is empty.
    TriangleMeshImpl* result = mesh.get();
    meshes.push_back(std::move(mesh));
    return result;
}

NxConvexMesh* SdkImpl::createConvexMesh(const NxStream& stream) {
    std::optional<MeshData> data = readCookedMesh(kConvexMeshMagic, stream);
    if (!data) {
        return nullptr;
    }
    auto mesh = std::make_unique<ConvexMeshImpl>(std::move(*data));
    ConvexMeshImpl* result = mesh.get();
    meshes.push_back(std::move(mesh));
    return result;
}

void SdkImpl::releaseTriangleMesh(NxTriangleMesh& mesh) {
    releaseMesh(&mesh);
}

void SdkImpl::releaseConvexMesh(NxConvexMesh& mesh) {
    releaseMesh(&mesh);
}

// Meshes are compared by the address the caller holds, without touching a pointer that may be stale.
MeshBase* SdkImpl::findMesh(const void* mesh) const {
    for (const auto& m : meshes) {
        if (m->handle == mesh) {
            return m.get();
        }
    }
    return nullptr;
}

void SdkImpl::releaseMesh(const void* mesh) {
    MeshBase* found = findMesh(mesh);
    // A mesh with users still counted stays, and the call does nothing.
    if (!found || found->users > 0) {
        return;
    }
    meshes.erase(std::find_if(meshes.begin(), meshes.end(), [&](const auto& m) { return m.get() == found; }));
}

} // namespace nxbt

NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 sdkVersion, NxUserAllocator*, NxUserOutputStream*,
                                 const NxPhysicsSDKDesc& desc, NxSDKCreateError* errorCode) {
    // An invalid descriptor is also reported as NXCE_WRONG_VERSION.
    const bool ok = sdkVersion == NX_PHYSICS_SDK_VERSION && desc.isValid();
    if (errorCode) {
        *errorCode = ok ? NXCE_NO_ERROR : NXCE_WRONG_VERSION;
    }
    return ok ? new nxbt::SdkImpl : nullptr;
}

void NxReleasePhysicsSDK(NxPhysicsSDK* sdk) {
    // Deleting null does nothing; any other pointer must come from NxCreatePhysicsSDK.
    delete static_cast<nxbt::SdkImpl*>(sdk);
}
