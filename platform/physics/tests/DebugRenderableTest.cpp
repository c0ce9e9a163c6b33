#include "PhysicsFixture.h"

#include <algorithm>

namespace {

using DebugData = PhysicsFixture;

std::vector<NxDebugLine> linesOf(const NxDebugRenderable& debug, NxU32 colour) {
    std::vector<NxDebugLine> out;
    std::copy_if(debug.getLines(), debug.getLines() + debug.getNbLines(), std::back_inserter(out),
                 [&](const NxDebugLine& l) { return l.color == colour; });
    return out;
}

// Each actor's axes start at its origin, run 0.5 (the visualisation scale) along x, y and z, in red,
// green and blue; a capsule's outline lies on its surface and sits on the shape's local pose.
TEST_F(DebugData, ShapesAndActorAxesInTheirColours) {
    NxActor* body = capsuleActor(1.0f, 0.5f, NxVec3(3, 4, 5));
    const NxDebugRenderable* debug = scene->getDebugRenderable();
    EXPECT_EQ(debug->getNbPoints(), 0u);
    EXPECT_EQ(debug->getNbTriangles(), 0u);
    const NxU32 colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int axis = 0; axis < 3; ++axis) {
        const auto lines = linesOf(*debug, colours[axis]);
        ASSERT_EQ(lines.size(), 1u);
        NxVec3 tip(3, 4, 5);
        tip[axis] += 0.5f;
        EXPECT_LT((lines[0].p0 - NxVec3(3, 4, 5)).magnitude(), 1e-5f);
        EXPECT_LT((lines[0].p1 - tip).magnitude(), 1e-5f);
    }
    const auto outline = linesOf(*debug, 0xFFFFFF);
    ASSERT_FALSE(outline.empty());
    const NxVec3 centre = body->getGlobalPosition() + NxVec3(0, 1.0f, 0);
    for (const NxDebugLine& l : outline)
        for (const NxVec3& p : {l.p0, l.p1}) {
            // Distance from the capsule's axis segment equals the radius.
            const NxVec3 d = p - centre;
            const NxReal along = std::max(-0.5f, std::min(0.5f, d.y));
            EXPECT_NEAR((d - NxVec3(0, along, 0)).magnitude(), 0.5f, 1e-4f);
        }
}

TEST_F(DebugData, NothingWithoutVisualisation) {
    sdk->setParameter(NX_VISUALIZATION_SCALE, 0);
    capsuleActor(1.0f, 0.5f, NxVec3(3, 4, 5));
    EXPECT_EQ(scene->getDebugRenderable()->getNbLines(), 0u);
}

TEST_F(DebugData, RecordFollowsTheStep) {
    NxActor* body = capsuleActor(1.0f, 0.5f, NxVec3(0, 10, 0));
    const NxDebugRenderable* debug = scene->getDebugRenderable();
    const NxReal before = linesOf(*debug, 0x00FF00)[0].p0.y;
    step(kStep);
    debug = scene->getDebugRenderable();
    EXPECT_LT(linesOf(*debug, 0x00FF00)[0].p0.y, before);
    EXPECT_FLOAT_EQ(linesOf(*debug, 0x00FF00)[0].p0.y, body->getGlobalPosition().y);
}

} // namespace
