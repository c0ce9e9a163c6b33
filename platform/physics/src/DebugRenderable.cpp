/*
 * Turns actors into debug wire lines and caches them for the SDK's debug renderable.
 * appendActorLines draws each actor's one shape at its collision object's world transform: a mesh
 * as the edges of its triangles, anything else as a capsule outline. When asked, it also draws
 * three axis lines at the actor's global pose. DebugRenderableImpl fills its line list through its
 * builder only while marked stale, so getNbLines and getLines see the same lines until it is
 * marked stale again.
 */
#include "DebugRenderable.h"

#include "Actor.h"
#include "Convert.h"

#include <cmath>

namespace nxbt {

namespace {

// A full ring gets 16 segments and each half-circle outline gets 8.
constexpr int kCircleSegments = 16;
constexpr btScalar kTwoPi = 6.28318530718f;

void addLine(const btVector3& a, const btVector3& b, NxU32 colour, std::vector<NxDebugLine>& lines) {
    lines.push_back(NxDebugLine{toNx(a), toNx(b), colour});
}

// An arc of a circle about the local point centre, in the plane of the local unit axes u and v.
void addArc(const btTransform& world, const btVector3& centre, const btVector3& u, const btVector3& v,
            btScalar radius, btScalar from, btScalar to, int segments, NxU32 colour,
            std::vector<NxDebugLine>& lines) {
    auto at = [&](int i) {
        // Point i lies a fraction i/segments of the way from `from` to `to`, so neighbouring
        // segments share ends; over 0..2π the 16th point returns to the 0th and closes the ring.
        const btScalar a = from + (to - from) * btScalar(i) / btScalar(segments);
        return world * (centre + (u * std::cos(a) + v * std::sin(a)) * radius);
    };
    for (int i = 0; i < segments; ++i) {
        addLine(at(i), at(i + 1), colour, lines);
    }
}

// Two rings at the hemisphere centres, four lines joining them, and the two hemispheres' outlines.
void addCapsule(const btTransform& world, btScalar radius, btScalar height, NxU32 colour,
                std::vector<NxDebugLine>& lines) {
    const btVector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // The axis is local y, and the hemisphere centres sit at ±height/2, so height is measured
    // without the caps.
    const btVector3 top = y * (height / 2), bottom = -top;
    const int half = kCircleSegments / 2;
    for (const btVector3& c : {top, bottom}) {
        addArc(world, c, x, z, radius, 0, kTwoPi, kCircleSegments, colour, lines);
    }
    for (const btVector3& side : {x, -x, z, -z}) {
        addLine(world * (bottom + side * radius), world * (top + side * radius), colour, lines);
    }
    for (const btVector3& u : {x, z}) {
        // Over 0..π the sine is never negative, so the top arc bulges up; the bottom arc runs
        // π..2π and bulges down.
        addArc(world, top, u, y, radius, 0, kTwoPi / 2, half, colour, lines);
        addArc(world, bottom, u, y, radius, kTwoPi / 2, kTwoPi, half, colour, lines);
    }
}

void addTriangleEdges(const btTransform& world, const MeshData& mesh, NxU32 colour,
                      std::vector<NxDebugLine>& lines) {
    // Only whole triangles are drawn; with 7 indices, two triangles are drawn and the last index
    // is skipped.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            addLine(world * toBt(mesh.points[mesh.indices[t + e]]),
                    world * toBt(mesh.points[mesh.indices[t + (e + 1) % 3]]), colour, lines);
        }
    }
}

} // namespace

void appendActorLines(const ActorImpl& actor, const DebugSettings& settings,
                      std::vector<NxDebugLine>& lines) {
    const btTransform& shapePose = actor.object().getWorldTransform();
    if (settings.shapes) {
        const ShapeImpl& shape = actor.shape();
        const NxU32 colour =
            actor.motion() == ActorImpl::Motion::Static ? kStaticShapeColour : kMovingShapeColour;
        if (const MeshBase* mesh = shape.meshData()) {
            addTriangleEdges(shapePose, mesh->data, colour, lines);
        } else {
            addCapsule(shapePose, shape.capsuleRadius(), shape.capsuleHeight(), colour, lines);
        }
    }
    if (settings.axes) {
        const btTransform pose = toBt(actor.getGlobalPose());
        for (int axis = 0; axis < 3; ++axis) {
            btVector3 tip(0, 0, 0);
            tip[axis] = settings.axisLength;
            addLine(pose.getOrigin(), pose * tip, kAxisColours[axis], lines);
        }
    }
}

void DebugRenderableImpl::refresh() const {
    if (!stale) {
        return;
    }
    // Rebuilding clears the vector, so a pointer from an earlier getLines can stop being valid
    // once the list is rebuilt.
    lines.clear();
    builder(lines);
    stale = false;
}

NxU32 DebugRenderableImpl::getNbLines() const {
    refresh();
    return NxU32(lines.size());
}

const NxDebugLine* DebugRenderableImpl::getLines() const {
    refresh();
    return lines.data();
}

} // namespace nxbt
