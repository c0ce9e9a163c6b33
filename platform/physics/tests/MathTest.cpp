#include "NxPhysics.h"

#include <gtest/gtest.h>

namespace {

// The pose the game hands to glMultMatrixf: columns of the rotation, then the translation.
TEST(NxMat34, ColumnMajor44) {
    const NxMat33 rotation(NxVec3(0, 0, 1), NxVec3(0, 1, 0), NxVec3(-1, 0, 0)); // 90 degrees about Y
    const NxMat34 pose(rotation, NxVec3(7, 8, 9));
    NxF32 m[16];
    pose.getColumnMajor44(m);
    const NxF32 expected[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 7, 8, 9, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], expected[i]) << i;
    const NxVec3 p = pose * NxVec3(1, 0, 0);
    EXPECT_EQ(p, NxVec3(7, 8, 8));
}

} // namespace
