/*
 * Cooks a small mesh and checks the result. It checks that the loaded mesh draws exactly its
 * triangle edges, and that the cooked bytes have a fixed layout: a magic word, a version, the
 * point and triangle counts, the points, the indices and the magic word again. It also checks that
 * corrupting any header field or index makes the SDK return no mesh. Convex-cooked bytes and
 * invalid descriptors are refused as triangle meshes, and a cooked convex mesh stops a falling
 * capsule.
 */
#include "PhysicsFixture.h"

#include <algorithm>
#include <cstring>

namespace {

using Cooking = PhysicsFixture;

// Endpoints come out of a pose transform in floats, so exact equality would fail on rounding; 1e-5
// allows for that.
bool samePoint(const NxVec3& a, const NxVec3& b) {
    return (a - b).magnitude() < 1e-5f;
}

// An edge counts whichever way round it was drawn, since the edge order within a triangle is not
// fixed by the check.
bool hasLine(const NxDebugRenderable& debug, const NxVec3& a, const NxVec3& b, NxU32 colour) {
    const NxDebugLine* lines = debug.getLines();
    return std::any_of(lines, lines + debug.getNbLines(), [&](const NxDebugLine& l) {
        return l.color == colour &&
               ((samePoint(l.p0, a) && samePoint(l.p1, b)) || (samePoint(l.p0, b) && samePoint(l.p1, a)));
    });
}

MeshGeometry twoTriangles() {
    MeshGeometry g;
    // The cooked-bytes test expects these four corners to give 4 points and 2 triangles.
    g.quad(NxVec3(0, 0, 0), NxVec3(0, 1, 2), NxVec3(3, 1, 2), NxVec3(3, 0, 0));
    return g;
}

// The cooked mesh comes back with its points and triangles: the mesh actor's debug lines are the
// triangles' edges, placed by the actor's pose.
TEST_F(Cooking, RoundTripKeepsPointsAndTriangles) {
    // With the actor axes off, the only lines left are mesh edges, so the count below is 2
    // triangles times 3 edges.
    sdk->setParameter(NX_VISUALIZE_ACTOR_AXES, 0);
    const MeshGeometry g = twoTriangles();
    NxActor* actor = meshActor(g);
    ASSERT_NE(actor, nullptr);
    actor->setGlobalPosition(NxVec3(10, 0, 0));
    const NxDebugRenderable* debug = scene->getDebugRenderable();
    ASSERT_EQ(debug->getNbLines(), 6u);
    const NxVec3 offset(10, 0, 0);
    // Edge e of triangle t runs from index t+e to index t+(e+1)%3, so for e = 2 it closes back to
    // the first corner. Each point is shifted by the actor's x offset of 10.
    for (std::size_t t = 0; t < g.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e)
            EXPECT_TRUE(hasLine(*debug, g.points[g.indices[t + e]] + offset,
                                g.points[g.indices[t + (e + 1) % 3]] + offset, 0x808080));
}

TEST_F(Cooking, CookedBytesAreMagicVersionCountsPointsIndicesMagic) {
    const MeshGeometry g = twoTriangles();
    ByteStream stream;
    ASSERT_TRUE(NxGetCookingLib(NX_PHYSICS_SDK_VERSION)->NxCookTriangleMesh(g.desc(), stream));
    // 16 header bytes (magic, version, point count, triangle count) plus 4 points of 12 bytes, 6
    // indices of 4 bytes and a 4-byte closing magic word give 92 bytes.
    ASSERT_EQ(stream.bytes.size(), 16 + 4 * 12 + 6 * 4 + 4u);
    NxU32 counts[2];
    // memcpy reads the two counts at bytes 8 and 12 without relying on the vector's alignment.
    std::memcpy(counts, &stream.bytes[8], sizeof counts);
    EXPECT_EQ(counts[0], 4u);
    EXPECT_EQ(counts[1], 2u);
    // The closing four bytes repeat the opening magic word.
    EXPECT_EQ(std::memcmp(&stream.bytes[0], &stream.bytes[stream.bytes.size() - 4], 4), 0);
}

// One 32-bit word is written over a valid cooked stream at a byte offset, leaving everything else
// intact.
struct Corruption {
    const char* name;
    std::size_t offset;
    NxU32 value;
};

// Gives GoogleTest the case name to print instead of the raw bytes of the struct.
void PrintTo(const Corruption& c, std::ostream* os) {
    *os << c.name;
}

class CorruptCookedData : public PhysicsFixture, public ::testing::WithParamInterface<Corruption> {};

TEST_P(CorruptCookedData, GivesNoMesh) {
    ByteStream stream;
    ASSERT_TRUE(NxGetCookingLib(NX_PHYSICS_SDK_VERSION)->NxCookTriangleMesh(twoTriangles().desc(), stream));
    // Only the chosen word changes; the stream length stays the same.
    std::memcpy(&stream.bytes[GetParam().offset], &GetParam().value, sizeof(NxU32));
    EXPECT_EQ(sdk->createTriangleMesh(stream), nullptr);
}

// Offset 0 is the magic word, 4 the version, 8 the point count, 12 the triangle count, and 16 + 48
// = 64 the first index after the points. An index of 4 is out of range for points 0 to 3.
// OnePointMore and OneTriangleLess keep the stream length, so the counts no longer match the bytes
// that follow.
INSTANTIATE_TEST_SUITE_P(
    Fields, CorruptCookedData,
    ::testing::Values(Corruption{"Magic", 0, 0x12345678}, Corruption{"Version", 4, 99},
                      Corruption{"TooFewPoints", 8, 2}, Corruption{"HugePointCount", 8, 0xFFFFFFF0},
                      Corruption{"NoTriangles", 12, 0}, Corruption{"HugeTriangleCount", 12, 0x7FFFFFFF},
                      Corruption{"IndexOutOfRange", 16 + 48, 4}, Corruption{"OnePointMore", 8, 5},
                      Corruption{"OneTriangleLess", 12, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cooking, ConvexCookedDataIsNoTriangleMesh) {
    const MeshGeometry g = twoTriangles();
    NxConvexMeshDesc desc;
    // Only the shared simple-mesh part of the descriptor is copied; the convex fields keep their
    // defaults.
    static_cast<NxSimpleTriangleMesh&>(desc) = g.desc();
    ByteStream stream;
    ASSERT_TRUE(NxGetCookingLib(NX_PHYSICS_SDK_VERSION)->NxCookConvexMesh(desc, stream));
    EXPECT_EQ(sdk->createTriangleMesh(stream), nullptr);
}

// The game cooks only what passes the validity test, so the test refuses everything cooking would.
TEST_F(Cooking, InvalidDescriptorsCookNothing) {
    const MeshGeometry g = twoTriangles();
    NxTriangleMeshDesc fewPoints = g.desc();
    fewPoints.numVertices = 2;
    NxTriangleMeshDesc noTriangles = g.desc();
    noTriangles.numTriangles = 0;
    NxTriangleMeshDesc sixteenBit = g.desc();
    // The case name ties flag value 2 to 16-bit indices, which must be refused.
    sixteenBit.flags = 2;
    MeshGeometry badIndex = g;
    // Index 4 names a fifth point, but the mesh has only four.
    badIndex.indices[5] = 4;
    MeshGeometry notANumber = g;
    notANumber.points[2].y = NAN;
    const std::pair<const char*, NxTriangleMeshDesc> cases[] = {{"few points", fewPoints},
                                                                {"no triangles", noTriangles},
                                                                {"16-bit indices", sixteenBit},
                                                                {"index out of range", badIndex.desc()},
                                                                {"point not a number", notANumber.desc()}};
    for (const auto& [name, desc] : cases) {
        EXPECT_FALSE(desc.isValid()) << name;
        ByteStream stream;
        EXPECT_FALSE(NxGetCookingLib(NX_PHYSICS_SDK_VERSION)->NxCookTriangleMesh(desc, stream)) << name;
        // A refused cook must also leave the stream untouched, not half-written.
        EXPECT_TRUE(stream.bytes.empty()) << name;
    }
    // The unchanged descriptor is valid, so each refusal above comes from its one altered field.
    EXPECT_TRUE(g.desc().isValid());
}

TEST_F(Cooking, ConvexMeshCollides) {
    // A tetrahedron with its base at y = 0 and apex at y = 1, given as its four faces.
    const NxVec3 points[] = {NxVec3(-1, 0, -1), NxVec3(1, 0, -1), NxVec3(0, 0, 1), NxVec3(0, 1, 0)};
    // Each triple of indices is one face of the tetrahedron.
    const NxU32 faces[] = {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0};
    NxConvexMeshDesc desc;
    desc.numVertices = 4;
    desc.numTriangles = 4;
    desc.pointStrideBytes = sizeof(NxVec3);
    desc.triangleStrideBytes = 3 * sizeof(NxU32);
    desc.points = points;
    desc.triangles = faces;
    ByteStream stream;
    ASSERT_TRUE(NxGetCookingLib(NX_PHYSICS_SDK_VERSION)->NxCookConvexMesh(desc, stream));
    NxConvexShapeDesc shape;
    shape.meshData = sdk->createConvexMesh(stream);
    ASSERT_NE(shape.meshData, nullptr);
    shape.group = SHAPE_GROUP_LEVEL;
    NxActorDesc actorDesc;
    actorDesc.shapes.push_back(&shape);
    actorDesc.density = 1;
    ASSERT_NE(scene->createActor(actorDesc), nullptr);
    NxActor* body = capsuleActor(0.1f, 0.2f, NxVec3(0, 3, 0));
    runFor(1);
    // Dropped from y = 3, the capsule stays above 0.5, so it rests on the convex shape instead of
    // falling through it.
    EXPECT_GT(body->getGlobalPosition().y, 0.5f);
}

} // namespace
