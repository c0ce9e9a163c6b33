/*
 * Checks the rotation, normalisation, packing and arithmetic rules of Vec2, Vec3 and Vec4. Angles
 * are in degrees and turns are counter-clockwise. Three results come back exact: a zero angle,
 * in-place rotation that matches the copying form, and a zero vector that stays zero when
 * normalised. Division by zero is handled differently by the copying and in-place forms. Vec4
 * keeps w through rotations and converts to and from Vec3 through w.
 */
#include "MathVector.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Compares each component within an absolute 1e-6, because rotations pass through sine and cosine
// and rarely land exactly on whole numbers.
void expectVec3(const Vec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

struct RotationCase {
    const char* name;
    // Pointers to the copying and in-place rotation members, so one parameterised test covers all
    // three axes.
    Vec3 (Vec3::*getRotated)(double) const;
    void (Vec3::*rotate)(double);
    Vec3 expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RotationCase& c, std::ostream* out) {
    *out << c.name;
}

class Vec3Rotation : public testing::TestWithParam<RotationCase> {};

TEST_P(Vec3Rotation, QuarterTurnsAreCounterClockwiseAndTheInPlaceFormAgrees) {
    const RotationCase& c = GetParam();
    const Vec3 v(1, 2, 3);
    // Worked X case: (1, 2, 3) turned 90 degrees gives y' = 2·0 − 3·1 = −3 and z' = 2·1 + 3·0 = 2,
    // so (1, −3, 2).
    const Vec3 rotated = (v.*c.getRotated)(90);
    expectVec3(rotated, c.expected.x, c.expected.y, c.expected.z);
    Vec3 inPlace = v;
    (inPlace.*c.rotate)(90);
    // Exact equality: the in-place form must compute the same floats as the copying form, not
    // merely close ones.
    EXPECT_TRUE(inPlace == rotated);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, Vec3Rotation,
    testing::Values(RotationCase{"X", &Vec3::getRotatedX, &Vec3::rotateX, Vec3(1, -3, 2)},
                    RotationCase{"Y", &Vec3::getRotatedY, &Vec3::rotateY, Vec3(3, 2, -1)},
                    RotationCase{"Z", &Vec3::getRotatedZ, &Vec3::rotateZ, Vec3(-2, 1, 3)}),
    [](const testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

TEST(Vec3, RotationAboutAnAxisMatchesTheCoordinateAxes) {
    const Vec3 v(1, 2, 3);
    const Vec3 aboutZ = v.getRotatedZ(90);
    // The axes (0, 0, 2) and (4, 0, 0) are not unit length, yet give the coordinate-axis result,
    // so the axis length does not scale the rotation.
    expectVec3(v.getRotatedAxis(90, Vec3(0, 0, 2)), aboutZ.x, aboutZ.y, aboutZ.z);
    const Vec3 aboutX = v.getRotatedX(-35);
    expectVec3(v.getRotatedAxis(-35, Vec3(4, 0, 0)), aboutX.x, aboutX.y, aboutX.z);
    const Vec3 aboutY = v.getRotatedY(123);
    expectVec3(v.getRotatedAxis(123, Vec3(0, 1, 0)), aboutY.x, aboutY.y, aboutY.z);
}

TEST(Vec3, RotationAboutAnAxisKeepsTheAxisAndTurnsCounterClockwise) {
    const Vec3 axis(1, 2, 2);
    const Vec3 u = axis.getNormalized();
    // A vector lying along the axis is left where it is by any angle about that axis.
    expectVec3(axis.getRotatedAxis(77, axis), 1, 2, 2);
    // (2, -1, 0) is perpendicular to the axis; a quarter turn takes it to u x (2, -1, 0).
    const Vec3 p(2, -1, 0);
    // With u = (1, 2, 2)/3 and p = (2, −1, 0), u × p = (2·0 − 2·(−1), 2·2 − 1·0, 1·(−1) − 2·2)/3 =
    // (2, 4, −5)/3.
    const Vec3 expected = u.cross(p);
    expectVec3(p.getRotatedAxis(90, axis), expected.x, expected.y, expected.z);
    Vec3 inPlace = p;
    inPlace.rotateAxis(90, axis);
    EXPECT_TRUE(inPlace == p.getRotatedAxis(90, axis));
}

TEST(Vec3, ZeroAngleReturnsTheExactComponents) {
    const Vec3 v(0.1f, -1e-30f, 12345.678f);
    EXPECT_TRUE(v.getRotatedX(0) == v);
    EXPECT_TRUE(v.getRotatedY(0) == v);
    EXPECT_TRUE(v.getRotatedZ(0) == v);
    // The exact answer for zero also holds for the arbitrary-axis form, with a non-unit axis.
    EXPECT_TRUE(v.getRotatedAxis(0, Vec3(1, 1, 0)) == v);
    // A full turn passes through a sine and cosine and does not come back exactly.
    EXPECT_FALSE(v.getRotatedX(360) == v);
}

TEST(Vec3, ZeroAxisScalesByTheCosine) {
    // With a zero axis only the cosine term remains: (1, 2, 3)·cos 60° = (0.5, 1, 1.5).
    expectVec3(Vec3(1, 2, 3).getRotatedAxis(60, Vec3()), 0.5f, 1, 1.5f);
}

TEST(Vec4, RotationsKeepW) {
    const Vec4 v(1, 2, 3, 5);
    // A quarter turn about X moves y and z and leaves w at 5.
    EXPECT_TRUE(v.getRotatedX(90) == Vec4(1, -3, 2, 5));
    const Vec4 aboutY = v.getRotatedY(90);
    EXPECT_FLOAT_EQ(aboutY.x, 3);
    EXPECT_FLOAT_EQ(aboutY.z, -1);
    EXPECT_EQ(aboutY.w, 5);
    Vec4 inPlace = v;
    inPlace.rotateAxis(90, Vec3(0, 0, 1));
    EXPECT_NEAR(inPlace.x, -2, 1e-6f);
    EXPECT_NEAR(inPlace.y, 1, 1e-6f);
    EXPECT_EQ(inPlace.w, 5);
}

TEST(Vec3, PackTo01) {
    // Normalising (3, 0, −4) gives (0.6, 0, −0.8), then ·0.5 + 0.5 gives (0.8, 0.5, 0.1). The zero
    // vector stays zero, so it packs to 0.5 in every component.
    expectVec3(Vec3(3, 0, -4).getPackedTo01(), 0.8f, 0.5f, 0.1f);
    Vec3 v(0, 0, 0);
    v.packTo01();
    expectVec3(v, 0.5f, 0.5f, 0.5f);
}

TEST(Vec3, Normalize) {
    struct Case {
        Vec3 in;
        Vec3 expected;
    };
    const Case cases[] = {
        {Vec3(0, 0, 0), Vec3(0, 0, 0)}, {Vec3(1, 0, 0), Vec3(1, 0, 0)}, {Vec3(3, 0, 4), Vec3(0.6f, 0, 0.8f)}};
    for (const Case& c : cases) {
        Vec3 v = c.in;
        v.normalize();
        expectVec3(v, c.expected.x, c.expected.y, c.expected.z);
        // The copying form must equal the in-place result exactly.
        EXPECT_TRUE(c.in.getNormalized() == v);
    }
    Vec2 v2(3, 4);
    v2.normalize();
    EXPECT_FLOAT_EQ(v2.x, 0.6f);
    EXPECT_FLOAT_EQ(v2.y, 0.8f);
    EXPECT_TRUE(Vec2(0, 0).getNormalized() == Vec2(0, 0));
    EXPECT_FLOAT_EQ(Vec2(6, 8).getLength(), 10);
}

TEST(Vec3, ArithmeticAndDivisionByZero) {
    const Vec3 v(1, 2, 3);
    // The copying division by zero yields the zero vector, while the in-place form below leaves
    // the vector unchanged.
    EXPECT_TRUE(v / 0 == Vec3(0, 0, 0));
    EXPECT_TRUE(v / 2 == Vec3(0.5f, 1, 1.5f));
    Vec3 w = v;
    w /= 0;
    EXPECT_TRUE(w == v);
    w /= 2;
    EXPECT_TRUE(w == Vec3(0.5f, 1, 1.5f));
    EXPECT_TRUE(v + Vec3(1, 1, 1) == Vec3(2, 3, 4));
    EXPECT_TRUE(v - Vec3(1, 1, 1) == Vec3(0, 1, 2));
    EXPECT_TRUE(2 * v == v * 2);
    EXPECT_TRUE(v * 2 == Vec3(2, 4, 6));
    EXPECT_FLOAT_EQ(v.dot(Vec3(4, -5, 6)), 12);
    EXPECT_TRUE(Vec3(1, 0, 0).cross(Vec3(0, 1, 0)) == Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(Vec3(2, 3, 6).getLength(), 7);
    EXPECT_TRUE(Vec2(1, 2) * 3 == 3 * Vec2(1, 2));
    EXPECT_FALSE(Vec2(1, 2) == Vec2(1, 3));
}

TEST(Vec4, ConversionsAndScaling) {
    // Widening a Vec3 sets w to 1. toVec3 divides by w except when w is 0, so (2, 4, 6, 2) becomes
    // (1, 2, 3).
    EXPECT_TRUE(Vec4(Vec3(70, 35, 70)) == Vec4(70, 35, 70, 1));
    EXPECT_TRUE(Vec4(2, 4, 6, 0).toVec3() == Vec3(2, 4, 6));
    EXPECT_TRUE(Vec4(2, 4, 6, 1).toVec3() == Vec3(2, 4, 6));
    EXPECT_TRUE(Vec4(2, 4, 6, 2).toVec3() == Vec3(1, 2, 3));
    EXPECT_TRUE(Vec4(1, 2, 3, 4) * 0.5f == Vec4(0.5f, 1, 1.5f, 2));
    EXPECT_TRUE(0.5f * Vec4(1, 2, 3, 4) == Vec4(1, 2, 3, 4) * 0.5f);
    Vec4 light(Vec3(1, 2, 3));
    // The float-pointer conversion points at x, with the components laid out in order so that
    // index 3 is w.
    const float* p = light;
    EXPECT_EQ(p, &light.x);
    EXPECT_EQ(p[3], 1);
}

} // namespace
