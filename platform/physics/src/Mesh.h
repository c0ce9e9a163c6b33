// Cooked meshes: our own byte format, and the meshes the SDK builds from it.
#pragma once

#include "NxPhysics.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <memory>
#include <optional>
#include <vector>

namespace nxbt {

// Format: magic, version, vertex count, triangle count (32-bit words), the points (three floats
// each), the triangles (three 32-bit indices each), and the magic once more. The magic tells triangle
// meshes from convex ones; the closing magic shows that the counts match the bytes between.
constexpr NxU32 kTriangleMeshMagic = 0x4D495254; // "TRIM"
constexpr NxU32 kConvexMeshMagic = 0x4D585643;   // "CVXM"
constexpr NxU32 kCookedVersion = 2;

struct MeshData {
    std::vector<NxVec3> points;
    std::vector<NxU32> indices; // three per triangle
};

bool cookMesh(NxU32 magic, const NxSimpleTriangleMesh& desc, NxStream& stream);
std::optional<MeshData> readCookedMesh(NxU32 magic, const NxStream& stream);

// What shapes need of a mesh: its collision shape, its geometry for debug lines, and a count of the
// shapes that use it, so that it is not released from under them.
class MeshBase {
public:
    MeshBase(const void* h, MeshData d) : handle(h), data(std::move(d)) {}
    virtual ~MeshBase() = default;
    virtual btCollisionShape& collisionShape() = 0;

    const void* const handle; // the address the application holds
    const MeshData data;
    int users = 0;
};

class TriangleMeshImpl : public NxTriangleMesh, public MeshBase {
public:
    explicit TriangleMeshImpl(MeshData d);
    btCollisionShape& collisionShape() override { return *shape; }

private:
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

class ConvexMeshImpl : public NxConvexMesh, public MeshBase {
public:
    explicit ConvexMeshImpl(MeshData d);
    btCollisionShape& collisionShape() override { return shape; }

private:
    btConvexHullShape shape;
};

} // namespace nxbt
