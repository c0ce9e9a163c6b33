/*
 * Tests Mat4, the column-major 4x4 matrix, together with MathPlane. Entry e[c * 4 + r] is row r of
 * column c. The helpers below build matrices of known kinds (rigid, affine with scale,
 * perspective, general) so that each kind of operand passes through the product and the inverse.
 * Results are checked against references worked out separately: a textbook product in double
 * precision, each row dotted with a vector, the glRotate formula written out, and single-axis
 * rotations combined by hand. The MathPlane tests cover point classification with a tolerance,
 * construction from points, three-plane intersection, blending and normalising.
 */
#include "Mat4.h"
#include "MathPlane.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Entry i holds i, so each value in a result shows which entry it came from. The columns are
// evenly spaced, which makes this matrix singular.
Mat4 sequence() {
    Mat4 m;
    for (int i = 0; i < 16; ++i) {
        m.e[i] = static_cast<float>(i);
    }
    return m;
}

// The textbook product, in double precision, as the reference for every path of operator*.
Mat4 referenceProduct(const Mat4& a, const Mat4& b) {
    // The default constructor gives the identity, but the loops overwrite every entry.
    Mat4 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                // Row r of a is a.e[k * 4 + r] across k, and column c of b is b.e[c * 4 + k].
                // Summing in double keeps the reference more precise than the float product it
                // checks.
                sum += static_cast<double>(a.e[k * 4 + r]) * b.e[c * 4 + k];
            }
            result.e[c * 4 + r] = static_cast<float>(sum);
        }
    }
    return result;
}

void expectMatrixNear(const Mat4& actual, const Mat4& expected, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.e[i], expected.e[i], tolerance) << "entry " << i;
    }
}

void expectVec3Near(const Vec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

// The matrix sums in double precision, the vector rotations in single.
void expectSameVec3(const Vec3& actual, const Vec3& expected) {
    expectVec3Near(actual, expected.x, expected.y, expected.z);
}

// The rotation is applied first and then the translation, which gives an affine matrix with bottom
// row (0, 0, 0, 1) and no scale.
Mat4 rigid() {
    Mat4 rotation;
    rotation.setRotationAxis(37, Vec3(1, -2, 0.5f));
    Mat4 translation;
    translation.setTranslation(Vec3(4, -5, 6));
    return translation * rotation;
}

// The scale is applied before the rigid part, so the matrix is still affine but its upper 3x3 is
// no longer orthonormal.
Mat4 affineWithScale() {
    Mat4 scale;
    scale.setScale(Vec3(2, 0.5f, 3));
    return rigid() * scale;
}

Mat4 perspective() {
    Mat4 m;
    m.setPerspective(60, 1.5f, 1, 100);
    return m;
}

// Arguments go in storage order, column by column, so the bottom row is e[3], e[7], e[11], e[15] =
// (0.25, 0.5, -1, 2) and the matrix is not affine.
Mat4 general() {
    return Mat4(2, -1, 0.5f, 0.25f, 1, 3, -2, 0.5f, 0, 1, 4, -1, 5, -3, 2, 2);
}

TEST(Mat4, EntryAccessIgnoresIndicesOutOfRange) {
    Mat4 m = sequence();
    // Out-of-range indices read as 0, and writes to them are dropped.
    EXPECT_EQ(m.getEntry(16), 0);
    EXPECT_EQ(m.getEntry(-1), 0);
    EXPECT_EQ(m.getEntry(7), 7);
    m.setEntry(16, 99);
    m.setEntry(-1, 99);
    EXPECT_TRUE(m == sequence());
    m.setEntry(3, 99);
    EXPECT_EQ(m.e[3], 99);
    // A row or column out of range comes back as all zeros.
    EXPECT_TRUE(m.getRow(4) == Vec4(0, 0, 0, 0));
    EXPECT_TRUE(m.getColumn(-1) == Vec4(0, 0, 0, 0));
    // Row 1 of the sequence matrix is e[1], e[5], e[9], e[13], which confirms column-major
    // storage.
    EXPECT_TRUE(sequence().getRow(1) == Vec4(1, 5, 9, 13));
    EXPECT_TRUE(sequence().getColumn(2) == Vec4(8, 9, 10, 11));
}

TEST(Mat4, ConstructionAndStorageOrder) {
    const float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Mat4 fromArray(values);
    const Mat4 fromArguments(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_TRUE(fromArray == fromArguments);
    // The fifth argument lands in e[4], the first entry of the second column.
    EXPECT_EQ(fromArguments.e[4], 5);
    const float* p = fromArray;
    EXPECT_EQ(p, fromArray.e);
    Mat4 zero = fromArray;
    zero.loadZero();
    // Mat4() is the identity, so scaling it by 0 gives the zero matrix.
    EXPECT_TRUE(zero == Mat4() * 0);
    zero.loadIdentity();
    EXPECT_TRUE(zero == Mat4());
}

TEST(Mat4, EntrywiseArithmetic) {
    const Mat4 a = sequence();
    const Mat4 b = Mat4() * 2;
    EXPECT_EQ((a + b).e[5], 7);
    EXPECT_EQ((a - b).e[5], 3);
    // 2I has zeros off the diagonal, so e[6] keeps 6, while e[5] sits on the diagonal: 5 - 2 = 3.
    EXPECT_EQ((a - b).e[6], 6);
    EXPECT_EQ((-a).e[9], -9);
    EXPECT_TRUE(0.5f * a == a * 0.5f);
    // Dividing by zero leaves the matrix unchanged instead of producing infinities.
    EXPECT_TRUE(a / 0 == a);
    EXPECT_TRUE(a / 1 == a);
    EXPECT_TRUE(a / 4 == a * 0.25f);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a != a);
    Mat4 c = a;
    c += b;
    EXPECT_TRUE(c == a + b);
    c -= b;
    EXPECT_TRUE(c == a);
    c *= 2;
    EXPECT_TRUE(c == a * 2);
    c /= 2;
    EXPECT_TRUE(c == a);
    c *= b;
    EXPECT_TRUE(c == a * b);
}

// Every combination of affine and general operands takes its own path; all must give the full product.
TEST(Mat4, ProductOfEveryOperandKindMatchesTheFullProduct) {
    const Mat4 operands[] = {rigid(), affineWithScale(), perspective(), general()};
    for (const Mat4& a : operands) {
        for (const Mat4& b : operands) {
            expectMatrixNear(a * b, referenceProduct(a, b), 1e-4f);
        }
    }
    const Mat4 affineProduct = rigid() * affineWithScale();
    // When both operands are affine, the product's bottom row is exactly (0, 0, 0, 1), not just
    // close to it.
    EXPECT_EQ(affineProduct.e[3], 0);
    EXPECT_EQ(affineProduct.e[7], 0);
    EXPECT_EQ(affineProduct.e[11], 0);
    EXPECT_EQ(affineProduct.e[15], 1);
    // Negative zeros still make an affine matrix; the product of two affine matrices has the plain
    // bottom row (0, 0, 0, 1) all the same.
    Mat4 negativeZeros = affineWithScale();
    negativeZeros.e[3] = negativeZeros.e[7] = negativeZeros.e[11] = -0.0f;
    const Mat4 product = rigid() * negativeZeros;
    for (int i : {3, 7, 11}) {
        // signbit checks that these come out as +0, which EXPECT_EQ against 0 cannot tell apart
        // from -0.
        EXPECT_FALSE(std::signbit(product.e[i])) << "entry " << i;
    }
}

TEST(Mat4, ProductAppliesTheRightOperandFirst) {
    Mat4 turn;
    turn.setRotationZ(90);
    Mat4 shift;
    shift.setTranslation(Vec3(10, 0, 0));
    // shift * turn applies the turn first: (1, 0, 0) turns to (0, 1, 0) and then shifts to (10, 1,
    // 0).
    const Vec4 turnedThenShifted = (shift * turn) * Vec4(1, 0, 0, 1);
    EXPECT_NEAR(turnedThenShifted.x, 10, 1e-6f);
    EXPECT_NEAR(turnedThenShifted.y, 1, 1e-6f);
    Mat4 inPlace = turn;
    inPlace *= inPlace;
    // With a tolerance of 0, multiplying a matrix by itself in place has to give exactly the
    // copy-based product, so *= cannot read entries it has already overwritten.
    expectMatrixNear(inPlace, turn * turn, 0);
}

TEST(Mat4, VectorProduct) {
    const Vec4 v(1, -2, 3, 0.5f);
    for (const Mat4& m : {affineWithScale(), general()}) {
        const Vec4 product = m * v;
        for (int r = 0; r < 4; ++r) {
            const Vec4 row = m.getRow(r);
            // The expected component is row r dotted with v, in double precision.
            const double expected = static_cast<double>(row.x) * v.x + static_cast<double>(row.y) * v.y +
                                    static_cast<double>(row.z) * v.z + static_cast<double>(row.w) * v.w;
            EXPECT_NEAR((&product.x)[r], expected, 1e-5) << "row " << r;
        }
    }
    // A rigid matrix's bottom row is (0, 0, 0, 1), so w passes through: 0.5 in, 0.5 out.
    EXPECT_EQ((rigid() * v).w, 0.5f);
}

TEST(Mat4, Vec3Operations) {
    const Mat4 m = sequence();
    const Vec3 v(1, 2, 3);
    // rotateVec3 uses only the upper 3x3, adding the columns weighted by x, y and z: x = 0*1 + 4*2
    // + 8*3 = 32.
    expectVec3Near(m.rotateVec3(v), 0 + 8 + 24, 1 + 10 + 27, 2 + 12 + 30);
    // inverseRotateVec3 multiplies by the transpose of that 3x3, so each component is a column
    // dotted with v: column 0 gives 0 + 2 + 6 = 8.
    expectVec3Near(m.inverseRotateVec3(v), 0 + 2 + 6, 4 + 10 + 18, 8 + 18 + 30);
    // The translation column is e[12], e[13], e[14] = (12, 13, 14). translateVec3 adds it, giving
    // 1 + 12 = 13, and the inverse subtracts it, giving 1 - 12 = -11.
    expectVec3Near(m.translateVec3(v), 13, 15, 17);
    expectVec3Near(m.inverseTranslateVec3(v), -11, -11, -11);
}

TEST(Mat4, InverseTimesMatrixIsTheIdentity) {
    for (const Mat4& m : {rigid(), affineWithScale(), perspective(), general()}) {
        expectMatrixNear(m * m.getInverse(), Mat4(), 1e-5f);
        expectMatrixNear(m.getInverse() * m, Mat4(), 1e-5f);
        Mat4 inPlace = m;
        inPlace.invert();
        EXPECT_TRUE(inPlace == m.getInverse());
    }
    // The identity inverts to itself exactly.
    EXPECT_TRUE(Mat4().getInverse() == Mat4());
}

TEST(Mat4, InverseOfASingularMatrixIsTheIdentity) {
    // A singular matrix inverts to the identity instead of failing. The sequence matrix, a matrix
    // with a zero scale and the zero matrix all have determinant zero.
    EXPECT_TRUE(sequence().getInverse() == Mat4());
    Mat4 flat;
    flat.setScale(Vec3(1, 0, 1));
    EXPECT_TRUE(flat.getInverse() == Mat4());
    Mat4 zero;
    zero.loadZero();
    EXPECT_TRUE(zero.getInverse() == Mat4());
}

TEST(Mat4, AffineInverseAgreesWithTheGeneralInverseForARigidTransform) {
    const Mat4 m = rigid();
    expectMatrixNear(m.getAffineInverse(), m.getInverse(), 1e-5f);
    expectMatrixNear(m.getAffineInverseTranspose(), m.getInverseTranspose(), 1e-5f);
    expectMatrixNear(m * m.getAffineInverse(), Mat4(), 1e-5f);
}

TEST(Mat4, InPlaceMembersMatchTheirNewMatrixPartners) {
    struct Pair {
        // Member-function pointers pair each in-place operation with the const member that returns
        // a new matrix, so one loop checks all five pairs.
        void (Mat4::*inPlace)();
        Mat4 (Mat4::*getNew)() const;
    };
    const Pair pairs[] = {{&Mat4::invert, &Mat4::getInverse},
                          {&Mat4::invertTranspose, &Mat4::getInverseTranspose},
                          {&Mat4::affineInvert, &Mat4::getAffineInverse},
                          {&Mat4::affineInvertTranspose, &Mat4::getAffineInverseTranspose},
                          {&Mat4::transpose, &Mat4::getTranspose}};
    const Mat4 m = general();
    for (const Pair& pair : pairs) {
        Mat4 changed = m;
        (changed.*pair.inPlace)();
        EXPECT_TRUE(changed == (m.*pair.getNew)());
    }
    // The inverse transpose equals the transpose of the inverse exactly, not just within a
    // tolerance.
    EXPECT_TRUE(m.getInverseTranspose() == m.getInverse().getTranspose());
    const Mat4 t = sequence().getTranspose();
    EXPECT_TRUE(t.getRow(2) == sequence().getColumn(2));
}

TEST(Mat4, TranslationAndScaleSetters) {
    Mat4 m = sequence();
    m.setTranslationPart(Vec3(-1, -2, -3));
    // setTranslationPart replaces only e[12] to e[14] and keeps the rest, e[15] included, while
    // setTranslation starts again from the identity.
    EXPECT_TRUE(m == Mat4(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, -2, -3, 15));
    m.setTranslation(Vec3(7, 8, 9));
    EXPECT_TRUE(m == Mat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1));
    m.setScale(Vec3(2, 3, 4));
    EXPECT_TRUE(m == Mat4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1));
    m.setUniformScale(5);
    EXPECT_TRUE(m == Mat4(5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 1));
}

TEST(Mat4, AxisRotations) {
    Mat4 m;
    m.setRotationX(30);
    // The X rotation puts cos 30 in e[5] and e[10], sin 30 in e[6] (row 2, column 1) and -sin 30
    // in e[9]: a counter-clockwise turn of a column vector.
    EXPECT_FLOAT_EQ(m.e[5], std::sqrt(3.0f) / 2);
    EXPECT_FLOAT_EQ(m.e[6], 0.5f);
    EXPECT_FLOAT_EQ(m.e[9], -0.5f);
    EXPECT_FLOAT_EQ(m.e[10], std::sqrt(3.0f) / 2);
    // Each turns a vector as the vector's own rotation about the same axis does.
    const Vec3 v(1, 2, 3);
    m.setRotationX(25);
    expectSameVec3(m.rotateVec3(v), v.getRotatedX(25));
    m.setRotationY(25);
    expectSameVec3(m.rotateVec3(v), v.getRotatedY(25));
    m.setRotationZ(25);
    expectSameVec3(m.rotateVec3(v), v.getRotatedZ(25));
}

TEST(Mat4, RotationAboutAnAxisIsGlRotate) {
    Mat4 m;
    m.setRotationAxis(30, Vec3(1, 2, 2));
    // glRotatef(30, 1/3, 2/3, 2/3), written out.
    const double c = std::cos(3.141592653589793 / 6), s = 0.5, t = 1 - c;
    const double x = 1.0 / 3, y = 2.0 / 3, z = 2.0 / 3;
    const Mat4 expected(x * x * t + c, y * x * t + z * s, x * z * t - y * s, 0, x * y * t - z * s,
                        y * y * t + c, y * z * t + x * s, 0, x * z * t + y * s, y * z * t - x * s,
                        z * z * t + c, 0, 0, 0, 0, 1);
    expectMatrixNear(m, expected, 1e-6f);
    const Vec3 v(3, -1, 2);
    expectSameVec3(m.rotateVec3(v), v.getRotatedAxis(30, Vec3(1, 2, 2)));
}

TEST(Mat4, EulerRotationTurnsAboutXThenYThenZ) {
    Mat4 euler;
    euler.setRotationEuler(10, 20, 30);
    Mat4 x, y, z;
    x.setRotationX(10);
    y.setRotationY(20);
    z.setRotationZ(30);
    // In z * y * x the x rotation is applied first, so the Euler angles turn about X, then Y, then
    // Z.
    expectMatrixNear(euler, z * y * x, 1e-6f);
    Mat4 part = sequence();
    part.setRotationPartEuler(10, 20, 30);
    // setRotationPartEuler writes only the upper 3x3 and leaves the translation column and the
    // bottom row as they were.
    for (int i : {3, 7, 11, 12, 13, 14, 15}) {
        EXPECT_EQ(part.e[i], i) << "entry " << i;
    }
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) {
        EXPECT_EQ(part.e[i], euler.e[i]) << "entry " << i;
    }
}

TEST(Mat4, Perspective) {
    struct Case {
        float left, right, bottom, top, near, far;
        Mat4 expected;
    };
    // The arguments are left, right, bottom, top, near and far. e[0] = 2n/(r-l), e[5] = 2n/(t-b),
    // e[8] = (r+l)/(r-l), e[9] = (t+b)/(t-b), e[10] = -(f+n)/(f-n) and e[14] = -2fn/(f-n). In the
    // first case n = 1 and f = 100, so e[10] = -101/99 = -1.020202. In the third, e[8] = 2/2 = 1
    // and e[9] = 2/4 = 0.5.
    const Case cases[] = {
        {-1, 1, -0.75f, 0.75f, 1, 100,
         Mat4(1, 0, 0, 0, 0, 1.333333f, 0, 0, 0, 0, -1.020202f, -1, 0, 0, -2.020202f, 0)},
        {-1, 1, -0.75f, 0.75f, 2, -1,
         Mat4(2, 0, 0, 0, 0, 2.666667f, 0, 0, 0, 0, -0.999f, -1, 0, 0, -3.996f, 0)},
        {0, 2, -1, 3, 1, 3, Mat4(1, 0, 0, 0, 0, 0.5f, 0, 0, 1, 0.5f, -2, -1, 0, 0, -3, 0)},
    };
    for (const Case& c : cases) {
        Mat4 m;
        m.setPerspective(c.left, c.right, c.bottom, c.top, c.near, c.far);
        expectMatrixNear(m, c.expected, 1e-6f);
    }
    Mat4 infinite;
    // A negative far value gives a matrix with no far plane, with e[10] = -0.999 and e[14] = -2 *
    // near * 0.999.
    infinite.setPerspective(-1, 1, -1, 1, 2, -1);
    EXPECT_EQ(infinite.e[10], -0.999f);
    // With near = 2 the expected e[14] is -4 * 0.999, worked out in double and rounded to float
    // once, so the comparison can be exact.
    EXPECT_EQ(infinite.e[14], static_cast<float>(-4 * static_cast<double>(0.999f)));
}

TEST(Mat4, DegeneratePerspectiveIsZero) {
    Mat4 zero;
    zero.loadZero();
    // Zero width (left equals right), zero height (bottom equals top) or near equal to far gives
    // the zero matrix instead of dividing by zero.
    const float degenerate[][6] = {{1, 1, -1, 1, 1, 10}, {-1, 1, 2, 2, 1, 10}, {-1, 1, -1, 1, 5, 5}};
    for (const auto& d : degenerate) {
        Mat4 m;
        m.setPerspective(d[0], d[1], d[2], d[3], d[4], d[5]);
        EXPECT_TRUE(m == zero);
    }
}

TEST(Mat4, PerspectiveFromAngle) {
    Mat4 m;
    m.setPerspective(60, 1.5f, 1, 100);
    // The 60 degree angle is the vertical field of view: e[5] = 1 / tan 30 = 1.732051, and e[0] =
    // e[5] / 1.5 = 1.154701. A symmetric frustum leaves e[8] at 0.
    EXPECT_NEAR(m.e[5], 1.732051f, 1e-6f);
    EXPECT_NEAR(m.e[0], 1.154701f, 1e-6f);
    EXPECT_NEAR(m.e[10], -101.0f / 99, 1e-6f);
    EXPECT_EQ(m.e[11], -1);
    EXPECT_EQ(m.e[8], 0);
}

TEST(Mat4, Ortho) {
    Mat4 m;
    // x in [-2, 4] maps to [-1, 1]: e[0] = 2/6 and e[12] = -(4 - 2)/6 = -1/3. For z, e[10] =
    // -2/(f-n) = -0.2 and e[14] = -(f+n)/(f-n) = -1.2.
    m.setOrtho(-2, 4, -1, 3, 1, 11);
    expectMatrixNear(m, Mat4(1.0f / 3, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.2f, 0, -1.0f / 3, -0.5f, -1.2f, 1),
                     1e-6f);
}

// The plane is built straight from normal and intercept, with no normalising. Its points p satisfy
// normal . p + intercept = 0, so (0, 0, 3) lies at distance 3 - 1 = 2 from the plane z = 1.
MathPlane plane(float nx, float ny, float nz, float intercept) {
    MathPlane p;
    p.normal = Vec3(nx, ny, nz);
    p.intercept = intercept;
    return p;
}

TEST(MathPlane, ClassifyPointWithTolerance) {
    const MathPlane p = plane(0, 0, 1, -1);
    struct Case {
        float z;
        int expected;
    };
    // A point counts as on the plane when it is closer than a tolerance that lies between 0.005
    // and 0.02: z of 1.005 and 0.995 are on the plane, while 1.02 and 0.98 are not.
    const Case cases[] = {{1.02f, MathPlane::POINT_IN_FRONT_OF_PLANE},
                          {1.005f, MathPlane::POINT_ON_PLANE},
                          {1, MathPlane::POINT_ON_PLANE},
                          {0.995f, MathPlane::POINT_ON_PLANE},
                          {0.98f, MathPlane::POINT_BEHIND_PLANE}};
    for (const Case& c : cases) {
        EXPECT_EQ(p.classifyPoint(Vec3(5, -7, c.z)), c.expected) << "z " << c.z;
    }
    EXPECT_FLOAT_EQ(p.getDistance(Vec3(0, 0, 3)), 2);
}

TEST(MathPlane, FromPoints) {
    MathPlane p;
    p.setFromPoints(Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(0, 1, 1));
    EXPECT_TRUE(p == plane(0, 0, 1, -1));
    // calculateIntercept keeps the normal and moves the plane through the given point: -(0*3 + 0*3
    // + 1*4) = -4.
    p.calculateIntercept(Vec3(3, 3, 4));
    EXPECT_EQ(p.intercept, -4);
}

TEST(MathPlane, IntersectThreePlanes) {
    Vec3 result(9, 9, 9);
    EXPECT_TRUE(plane(1, 0, 0, -1).intersect3(plane(0, 1, 0, -2), plane(0, 0, 1, -3), result));
    expectVec3Near(result, 1, 2, 3);
    Vec3 untouched(9, 9, 9);
    // The planes x = 1 and x = 2 are parallel, so false comes back and the result vector is not
    // written.
    EXPECT_FALSE(plane(1, 0, 0, -1).intersect3(plane(1, 0, 0, -2), plane(0, 0, 1, -3), untouched));
    EXPECT_TRUE(untouched == Vec3(9, 9, 9));
    // Tilted planes: x + y = 3, y = 1, z = -2 meet at (2, 1, -2).
    MathPlane tilted = plane(1, 1, 0, -3);
    // Normalising scales the intercept together with the normal, so the plane is still x + y = 3.
    tilted.normalize();
    EXPECT_TRUE(tilted.intersect3(plane(0, 1, 0, -1), plane(0, 0, 1, 2), result));
    expectVec3Near(result, 2, 1, -2);
}

TEST(MathPlane, LerpAndNormalize) {
    // The normals are blended and then normalised: 0.75 * (1, 0, 0) + 0.25 * (0, 1, 0) = (0.75,
    // 0.25, 0), of length 0.790569, gives (0.948683, 0.316228). The intercept blends to 0.75 * -1
    // + 0.25 * -3 = -1.5 and is not rescaled.
    const MathPlane blended = plane(1, 0, 0, -1).lerp(plane(0, 1, 0, -3), 0.25f);
    expectVec3Near(blended.normal, 0.9486833f, 0.3162278f, 0);
    EXPECT_FLOAT_EQ(blended.intercept, -1.5f);
    MathPlane p = plane(0, 3, 4, 10);
    // (0, 3, 4) has length 5, so the normal becomes (0, 0.6, 0.8) and the intercept becomes 10 / 5
    // = 2.
    p.normalize();
    expectVec3Near(p.normal, 0, 0.6f, 0.8f);
    EXPECT_FLOAT_EQ(p.intercept, 2);
    // Plane equality has no tolerance, so an intercept that is off by 0.0001 makes the planes
    // differ.
    EXPECT_FALSE(p == plane(0, 0.6f, 0.8f, 2.0001f));
}

} // namespace
