/*
 * Tests Vector3D and Matrix4x4. New vectors from constructors, binary operators and cross always
 * get w = 1, while in-place operators and normalize keep the existing w. dot uses only its two
 * arguments. Matrix4x4 holds 16 floats in column-major order. Its rotation setters take radians,
 * rebuild the whole matrix as glRotatef would, and return it. transform multiplies by all four
 * rows and may write into its own input.
 */
#include "Vector3D.h"
#include "Matrix4x4.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

namespace {

// π/2 radians, a quarter turn for the matrix setters.
const float kHalfPi = 1.57079632679f;

void expectVector(const Vector3D& v, float x, float y, float z, float w) {
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
    EXPECT_NEAR(v.w, w, 1e-6f);
}

// Gives a vector a w other than 1, so the tests can see which operations keep w.
Vector3D withW(Vector3D v, float w) {
    v.w = w;
    return v;
}

TEST(Vector3D, ConstructorsSetWToOne) {
    expectVector(Vector3D(), 0, 0, 0, 1);
    expectVector(Vector3D(1, 2, 3), 1, 2, 3, 1);
}

TEST(Vector3D, NewVectorsHaveWOneWhateverTheOperands) {
    const Vector3D a = withW(Vector3D(1, 2, 3), 7);
    const Vector3D b = withW(Vector3D(4, -5, 6), 9);
    expectVector(a - a, 0, 0, 0, 1);
    expectVector(a + b, 5, -3, 9, 1);
    expectVector(a - b, -3, 7, -3, 1);
    expectVector(a * 2, 2, 4, 6, 1);
    // (2·6 − 3·(−5), 3·4 − 1·6, 1·(−5) − 2·4) = (27, 6, −13), with w reset to 1.
    expectVector(Vector3D::cross(a, b), 2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4, 1);
}

TEST(Vector3D, InPlaceOperationsKeepW) {
    Vector3D v = withW(Vector3D(1, 2, 3), 5);
    v += withW(Vector3D(1, 1, 1), 9);
    expectVector(v, 2, 3, 4, 5);
    v *= 0.5f;
    expectVector(v, 1, 1.5f, 2, 5);
}

TEST(Vector3D, CrossIsRightHanded) {
    expectVector(Vector3D::cross(Vector3D(1, 0, 0), Vector3D(0, 1, 0)), 0, 0, 1, 1);
    expectVector(Vector3D::cross(Vector3D(0, 1, 0), Vector3D(0, 0, 1)), 1, 0, 0, 1);
    expectVector(Vector3D::cross(Vector3D(0, 0, 1), Vector3D(1, 0, 0)), 0, 1, 0, 1);
}

TEST(Vector3D, DotIgnoresTheVectorItIsCalledOn) {
    const Vector3D a(1, 2, 3), b(-4, 5, 0.5f);
    // 1·(−4) + 2·5 + 3·0.5 = 7.5, whatever the receiver holds.
    EXPECT_FLOAT_EQ(Vector3D().dot(a, b), 7.5f);
    EXPECT_FLOAT_EQ(Vector3D(100, -3, 8).dot(a, b), 7.5f);
}

TEST(Vector3D, LengthAndNormalize) {
    Vector3D v = withW(Vector3D(3, 0, 4), 2);
    // Length uses only x, y and z: (3, 0, 4) gives 5 even with w = 2.
    EXPECT_FLOAT_EQ(v.length(), 5);
    v.normalize();
    expectVector(v, 0.6f, 0, 0.8f, 2);
    EXPECT_FLOAT_EQ(v.length(), 1);
}

struct RotationCase {
    const char* name;
    // The setters return the matrix, so their result can be handed straight to expectGlRotation.
    Matrix4x4& (Matrix4x4::*setter)(float);
    Vector3D in;
    Vector3D expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RotationCase& c, std::ostream* out) {
    *out << c.name;
}

class Matrix4x4Rotation : public testing::TestWithParam<RotationCase> {};

TEST_P(Matrix4x4Rotation, QuarterTurnsAreRightHanded) {
    const RotationCase& c = GetParam();
    Matrix4x4 m;
    (m.*c.setter)(kHalfPi);
    Vector3D out;
    m.transform(c.in, out);
    expectVector(out, c.expected.x, c.expected.y, c.expected.z, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, Matrix4x4Rotation,
    testing::Values(RotationCase{"X", &Matrix4x4::setRotationX, Vector3D(0, 1, 0), Vector3D(0, 0, 1)},
                    RotationCase{"Y", &Matrix4x4::setRotationY, Vector3D(1, 0, 0), Vector3D(0, 0, -1)},
                    RotationCase{"Z", &Matrix4x4::setRotationZ, Vector3D(1, 0, 0), Vector3D(0, 1, 0)}),
    [](const testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

// The entries that glRotatef builds for a unit axis, in column-major order.
void expectGlRotation(const Matrix4x4& m, float angle, float ax, float ay, float az) {
    // t = 1 − cos θ, as in the glRotatef formula for a unit axis.
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const double expected[16] = {ax * ax * t + c,
                                 ay * ax * t + az * s,
                                 ax * az * t - ay * s,
                                 0,
                                 ax * ay * t - az * s,
                                 ay * ay * t + c,
                                 ay * az * t + ax * s,
                                 0,
                                 ax * az * t + ay * s,
                                 ay * az * t - ax * s,
                                 az * az * t + c,
                                 0,
                                 0,
                                 0,
                                 0,
                                 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m.m[i], expected[i], 1e-6) << "entry " << i;
    }
}

TEST(Matrix4x4, RotationSettersMatchGlRotateAndDropEarlierContent) {
    const float angle = 0.7f;
    Matrix4x4 m;
    // Stray values in a translation entry and in the bottom row must be cleared by the setter.
    // Each setter below meets a newly seeded entry.
    m.m[12] = 5;
    m.m[3] = 2;
    expectGlRotation(m.setRotationX(angle), angle, 1, 0, 0);
    m.m[13] = 5;
    expectGlRotation(m.setRotationY(angle), angle, 0, 1, 0);
    m.m[14] = 5;
    expectGlRotation(m.setRotationZ(angle), angle, 0, 0, 1);
}

TEST(Matrix4x4, DefaultAndLoadIdentityGiveTheIdentity) {
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i) {
        // i % 5 == 0 selects entries 0, 5, 10 and 15, which form the diagonal in either order.
        EXPECT_EQ(m.m[i], (i % 5 == 0) ? 1.0f : 0.0f) << "entry " << i;
        m.m[i] = 9;
    }
    m.loadIdentity();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m.m[i], (i % 5 == 0) ? 1.0f : 0.0f) << "entry " << i;
    }
}

TEST(Matrix4x4, TransformUsesAllFourRowsAndMayWorkInPlace) {
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i) {
        m.m[i] = static_cast<float>(i + 1);
    }
    const Vector3D v = withW(Vector3D(1, -2, 3), 0.5f);
    Vector3D separate;
    m.transform(v, separate);
    // Row r is (m[r], m[r + 4], m[r + 8], m[r + 12]).
    expectVector(separate, 1 - 10 + 27 + 6.5f, 2 - 12 + 30 + 7, 3 - 14 + 33 + 7.5f, 4 - 16 + 36 + 8);
    Vector3D same = v;
    // Input and output are the same object, and the result must still match the separate one.
    m.transform(same, same);
    expectVector(same, separate.x, separate.y, separate.z, separate.w);
}

} // namespace
