/*
 * Cooks triangle and convex mesh descriptors into a byte stream, reads them back into MeshData,
 * and wraps that data in Bullet collision shapes. Cooking gathers points and indices from the
 * caller's strided arrays, checks that each point is finite and each index is in range, then
 * writes the header, the payload and the closing magic. Reading checks the magic, the version and
 * the count bounds before allocating, then checks the closing magic and runs the same test again.
 * The cooking library is returned only for the matching SDK version.
 */
#include "Mesh.h"

#include "Limits.h"
#include "NxCooking.h"

#include <cmath>
#include <cstring>

namespace nxbt {

namespace {

// Copies three floats from byte offset i times the stride, so points need not be packed or
// aligned; with a stride of 16 and i of 2 it reads bytes 32 to 43.
NxVec3 pointAt(const NxSimpleTriangleMesh& desc, NxU32 i) {
    NxF32 xyz[3];
    std::memcpy(xyz, static_cast<const NxU8*>(desc.points) + std::size_t(i) * desc.pointStrideBytes,
                sizeof xyz);
    return NxVec3(xyz[0], xyz[1], xyz[2]);
}

// Refuses before any read: at least 3 points and 1 triangle, counts within the cooked limits,
// strides wide enough for three floats or three indices, and flags of 0 only.
bool hasUsableLayout(const NxSimpleTriangleMesh& desc) {
    return desc.numVertices >= 3 && desc.numVertices <= kMaxMeshVertices && desc.numTriangles >= 1 &&
           desc.numTriangles <= kMaxMeshTriangles && desc.points && desc.triangles &&
           desc.pointStrideBytes >= 3 * sizeof(NxF32) && desc.triangleStrideBytes >= 3 * sizeof(NxU32) &&
           desc.flags == 0;
}

MeshData gatherMesh(const NxSimpleTriangleMesh& desc) {
    MeshData mesh;
    mesh.points.reserve(desc.numVertices);
    for (NxU32 i = 0; i < desc.numVertices; ++i) {
        mesh.points.push_back(pointAt(desc, i));
    }
    mesh.indices.resize(std::size_t(desc.numTriangles) * 3);
    for (NxU32 t = 0; t < desc.numTriangles; ++t) {
        std::memcpy(&mesh.indices[std::size_t(t) * 3],
                    static_cast<const NxU8*>(desc.triangles) + std::size_t(t) * desc.triangleStrideBytes,
                    3 * sizeof(NxU32));
    }
    return mesh;
}

// Cooking and reading share this test: any coordinate that is not finite, or any index not below
// the point count, fails; triangles that repeat an index still pass.
bool isWellFormed(const MeshData& mesh) {
    for (const NxVec3& p : mesh.points) {
        if (!isFinite(p)) {
            return false;
        }
    }
    for (NxU32 index : mesh.indices) {
        if (index >= mesh.points.size()) {
            return false;
        }
    }
    return true;
}

std::optional<MeshData> wellFormedMesh(const NxSimpleTriangleMesh& desc) {
    if (!hasUsableLayout(desc)) {
        return std::nullopt;
    }
    MeshData mesh = gatherMesh(desc);
    if (!isWellFormed(mesh)) {
        return std::nullopt;
    }
    return mesh;
}

} // namespace

// Nothing is written when the descriptor fails, so a false return leaves the stream as it was.
bool cookMesh(NxU32 magic, const NxSimpleTriangleMesh& desc, NxStream& stream) {
    std::optional<MeshData> mesh = wellFormedMesh(desc);
    if (!mesh) {
        return false;
    }
    stream.storeDword(magic);
    stream.storeDword(kCookedVersion);
    stream.storeDword(NxU32(mesh->points.size()));
    // The triangle count is recovered as indices divided by 3, since gatherMesh sizes indices at
    // three per triangle.
    stream.storeDword(NxU32(mesh->indices.size() / 3));
    stream.storeBuffer(mesh->points.data(), NxU32(mesh->points.size() * sizeof(NxVec3)));
    stream.storeBuffer(mesh->indices.data(), NxU32(mesh->indices.size() * sizeof(NxU32)));
    stream.storeDword(magic);
    return true;
}

std::optional<MeshData> readCookedMesh(NxU32 magic, const NxStream& stream) {
    // The opening magic ties the bytes to one kind of mesh, so a triangle stream read as convex
    // fails here.
    if (stream.readDword() != magic || stream.readDword() != kCookedVersion) {
        return std::nullopt;
    }
    const NxU32 vertexCount = stream.readDword();
    const NxU32 triangleCount = stream.readDword();
    // The counts are bounded before the resizes, so a corrupt count cannot ask for a huge
    // allocation.
    if (vertexCount < 3 || vertexCount > kMaxMeshVertices || triangleCount < 1 ||
        triangleCount > kMaxMeshTriangles) {
        return std::nullopt;
    }
    MeshData mesh;
    mesh.points.resize(vertexCount);
    mesh.indices.resize(std::size_t(triangleCount) * 3);
    stream.readBuffer(mesh.points.data(), NxU32(mesh.points.size() * sizeof(NxVec3)));
    stream.readBuffer(mesh.indices.data(), NxU32(mesh.indices.size() * sizeof(NxU32)));
    // A count that disagrees with the payload puts other bytes where the closing magic is read.
    if (stream.readDword() != magic || !isWellFormed(mesh)) {
        return std::nullopt;
    }
    return mesh;
}

TriangleMeshImpl::TriangleMeshImpl(MeshData d) : MeshBase(static_cast<NxTriangleMesh*>(this), std::move(d)) {
    // Bullet gets pointers into data through the const_casts; data belongs to the MeshBase base,
    // which is built before arrays and shape and destroyed after them.
    static_assert(sizeof(NxVec3) == 3 * sizeof(btScalar), "points are handed to Bullet in place");
    arrays = std::make_unique<btTriangleIndexVertexArray>(
        int(data.indices.size() / 3), reinterpret_cast<int*>(const_cast<NxU32*>(data.indices.data())),
        int(3 * sizeof(NxU32)), int(data.points.size()), const_cast<btScalar*>(&data.points[0].x),
        int(sizeof(NxVec3)));
    shape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
    // Sweeps of character controllers keep their skin exactly when the triangles have no margin.
    shape->setMargin(0);
}

// The MeshBase base is initialized before shape, so data's points are in place when the hull reads
// them with a stride of sizeof(NxVec3).
ConvexMeshImpl::ConvexMeshImpl(MeshData d)
    : MeshBase(static_cast<NxConvexMesh*>(this), std::move(d)),
      shape(&data.points[0].x, int(data.points.size()), int(sizeof(NxVec3))) {}

namespace {

class CookingLibrary : public NxCookingInterface {
public:
    // Init and close do nothing, because cooking keeps no state beyond the stream it is given.
    bool NxInitCooking(NxUserAllocator*, NxUserOutputStream*) override { return true; }
    void NxCloseCooking() override {}
    bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream) override {
        return cookMesh(kTriangleMeshMagic, desc, stream);
    }
    bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream) override {
        return cookMesh(kConvexMeshMagic, desc, stream);
    }
};

} // namespace

} // namespace nxbt

// The game tests a descriptor before it cooks it, so the test covers everything cooking refuses: an
// index out of range or a point that is not a number must not first show up as cooked bytes missing.
bool NxSimpleTriangleMesh::isValid() const {
    // Gathers and checks the whole mesh, so each call costs a full copy of its points and indices.
    return nxbt::wellFormedMesh(*this).has_value();
}

// Any other SDK version gets null instead of the single static library.
NxCookingInterface* NxGetCookingLib(NxU32 sdkVersion) {
    static nxbt::CookingLibrary library;
    return sdkVersion == NX_PHYSICS_SDK_VERSION ? &library : nullptr;
}
