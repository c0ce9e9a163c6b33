// The SDK object: its parameters, and the scenes and meshes it owns.
#pragma once

#include "Mesh.h"
#include "NxPhysics.h"

#include <memory>
#include <vector>

namespace nxbt {

class SceneImpl;

struct SdkParameters {
    NxReal skinWidth = 0.025f;
    NxReal sleepLinVelSquared = 0.15f * 0.15f;
    NxReal bounceThreshold = -2.0f;
    NxReal visualizationScale = 0;
    NxReal visualizeActorAxes = 0;
    NxReal visualizeCollisionShapes = 0;

    NxReal* find(NxParameter parameter);
};

class SdkImpl : public NxPhysicsSDK {
public:
    SdkImpl();
    ~SdkImpl() override;

    bool setParameter(NxParameter parameter, NxReal value) override;
    NxReal getParameter(NxParameter parameter) const override;
    NxScene* createScene(const NxSceneDesc& desc) override;
    void releaseScene(NxScene& scene) override;
    NxTriangleMesh* createTriangleMesh(const NxStream& stream) override;
    void releaseTriangleMesh(NxTriangleMesh& mesh) override;
    NxConvexMesh* createConvexMesh(const NxStream& stream) override;
    void releaseConvexMesh(NxConvexMesh& mesh) override;

    const SdkParameters& parameters() const { return params; }
    // The mesh behind a shape descriptor's mesh pointer, or null when this SDK holds no such mesh.
    MeshBase* findMesh(const void* mesh) const;

private:
    void releaseMesh(const void* mesh);

    SdkParameters params;
    std::vector<std::unique_ptr<MeshBase>> meshes;
    std::vector<std::unique_ptr<SceneImpl>> scenes;
};

} // namespace nxbt
