// KTime, KFbxXMatrix, Euler orders and curve interpolation.
#include "Curve.h"
#include "KFbxMath.h"
#include "KTime.h"
#include "Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using fbxscene::Curve;
using fbxscene::CurveKey;
using fbxscene::RotationOrder;

constexpr double kTolerance = 1e-9;

// Compares all four components, w included, so a transformed point must come back with the
// expected w (1 for points, 0 for directions) and not just the right x, y and z.
void expectNear(const KFbxVector4& actual, const KFbxVector4& expected, double tolerance = kTolerance) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
    }
}

// Builds T * R * S. Since the right factor acts first (tested below), a point is scaled, then
// rotated, then translated.
KFbxXMatrix transform(const KFbxVector4& t, const KFbxVector4& r, const KFbxVector4& s) {
    KFbxXMatrix translation, rotation, scaling;
    translation.SetT(t);
    rotation.SetR(r);
    scaling.SetS(s);
    return translation * rotation * scaling;
}

TEST(KTime, CountsExactTicksAndDividesTruncating) {
    // The tick rate is an exact integer. One second is 46186158000 ticks, so 23093079000 ticks is
    // exactly half a second.
    EXPECT_EQ(KTime::kTicksPerSecond, 46186158000LL);
    KTime second;
    second.SetSecondDouble(1.0);
    EXPECT_EQ(second.Get(), 46186158000LL);
    EXPECT_DOUBLE_EQ(KTime(23093079000LL).GetSecondDouble(), 0.5);

    // A take span that 30 does not divide: the quotient is truncated, and 30 steps stay below the stop.
    const KTime start(1924423250LL);
    // The span is 38488465000 - 1924423250 = 36564041750 ticks. Divided by 30 it is 1218801391.67,
    // truncated to 1218801391.
    const KTime stop(38488465000LL);
    const KTime interval = (stop - start) / 30;
    EXPECT_EQ(interval.Get(), (38488465000LL - 1924423250LL) / 30);
    // 30 * 1218801391 = 36564041730, which is 20 ticks short of the span. The last step never
    // reaches the stop.
    EXPECT_LE((30 * interval).Get(), (stop - start).Get());
    // KTime times KTime multiplies the raw tick counts (7 * 6 = 42) without any rescaling by the
    // tick rate.
    EXPECT_EQ((KTime(7) * KTime(6)).Get(), 42);
    EXPECT_TRUE(start < stop && stop >= start && start != stop);
}

TEST(KTime, LargeTicksStayExactAndEdgeCasesAreDefined) {
    // 2^62 + 1 needs more bits than a double's mantissa holds, so an exact difference shows the
    // arithmetic stays in integers.
    const kLongLong big = (kLongLong(1) << 62) + 1;
    EXPECT_EQ((KTime(big) - KTime(1)).Get(), kLongLong(1) << 62);
    // Dividing by a zero KTime gives 0 instead of faulting.
    EXPECT_EQ((KTime(big) / KTime(0)).Get(), 0);
    // The one overflowing quotient, min / -1, comes back as min.
    EXPECT_EQ((KTime(std::numeric_limits<kLongLong>::min()) / KTime(-1)).Get(),
              std::numeric_limits<kLongLong>::min());
    // Adding past the maximum wraps around to the minimum.
    EXPECT_EQ((KTime(std::numeric_limits<kLongLong>::max()) + KTime(1)).Get(),
              std::numeric_limits<kLongLong>::min());
}

TEST(KFbxXMatrix, ProductAppliesTheRightFactorFirst) {
    const KFbxXMatrix a = transform(KFbxVector4(1, 2, 3), KFbxVector4(10, 20, 30), KFbxVector4(1, 2, 3));
    const KFbxXMatrix b = transform(KFbxVector4(-4, 0.5, 7), KFbxVector4(-35, 5, 90), KFbxVector4(0.5, 1, 2));
    const KFbxVector4 point(0.3, -1.2, 2.5, 1.0);
    // (a * b) applied to a point equals b applied first and then a.
    expectNear((a * b).MultT(point), a.MultT(b.MultT(point)));
    KFbxXMatrix c = a;
    // The compound form appends on the right, so c becomes a * b.
    c *= b;
    expectNear(c.MultT(point), (a * b).MultT(point));
}

TEST(KFbxXMatrix, SettersLayOutTranslationRotationAndScale) {
    KFbxXMatrix m;
    m.SetT(KFbxVector4(4, 5, 6));
    // The translation lives in buffer elements 12, 13 and 14.
    EXPECT_EQ(m.Buffer()[12], 4);
    EXPECT_EQ(m.Buffer()[13], 5);
    EXPECT_EQ(m.Buffer()[14], 6);
    expectNear(m.GetT(), KFbxVector4(4, 5, 6, 1));

    // Each setter replaces the whole matrix. The translation (4,5,6) is gone after SetR, since
    // (1,0,0) lands on (0,1,0) with nothing added.
    m.SetR(KFbxVector4(0, 0, 90));
    // A 90 degree turn about z takes x to y.
    expectNear(m.MultT(KFbxVector4(1, 0, 0)), KFbxVector4(0, 1, 0, 1));
    m.SetR(KFbxVector4(90, 0, 0));
    expectNear(m.MultT(KFbxVector4(0, 1, 0)), KFbxVector4(0, 0, 1, 1));
    // XYZ: X applied first, then Y.
    m.SetR(KFbxVector4(90, 90, 0));
    // X first takes (0,1,0) to (0,0,1). Then Y by 90 takes z to x, giving (1,0,0).
    expectNear(m.MultT(KFbxVector4(0, 1, 0)), KFbxVector4(1, 0, 0, 1));

    m.SetS(KFbxVector4(2, 3, 4));
    // Only the scale is left: (1,1,1) goes to (2,3,4), with no rotation from the previous SetR.
    expectNear(m.MultT(KFbxVector4(1, 1, 1)), KFbxVector4(2, 3, 4, 1));
    // The full product: w takes part.
    expectNear(m.MultT(KFbxVector4(1, 1, 1, 0)), KFbxVector4(2, 3, 4, 0));
}

TEST(KFbxXMatrix, InverseUndoesTheTransformAndSingularGivesIdentity) {
    const KFbxXMatrix a = transform(KFbxVector4(1, -2, 3), KFbxVector4(15, -40, 70), KFbxVector4(2, 0.5, 3));
    const KFbxVector4 point(0.7, 1.1, -2.3, 1.0);
    expectNear(a.Inverse().MultT(a.MultT(point)), point);
    const KFbxXMatrix product = a * a.Inverse();
    for (int i = 0; i < 16; ++i) {
        // Indices 0, 5, 10 and 15 (i % 5 == 0) are the diagonal, so the product must be the
        // identity.
        EXPECT_NEAR(product.Buffer()[i], i % 5 == 0 ? 1.0 : 0.0, kTolerance);
    }
    KFbxXMatrix singular;
    // A zero y scale makes the matrix singular. Its Inverse is the identity, so the point comes
    // back unchanged.
    singular.SetS(KFbxVector4(1, 0, 1));
    expectNear(singular.Inverse().MultT(point), point);
}

TEST(EulerRotation, EveryOrderAppliesItsFirstLetterFirst) {
    struct Case {
        RotationOrder order;
        // Axis indices in the order they are applied: 0 is X, 1 is Y, 2 is Z.
        int axes[3];
    };
    const Case cases[] = {{RotationOrder::XYZ, {0, 1, 2}}, {RotationOrder::XZY, {0, 2, 1}},
                          {RotationOrder::YZX, {1, 2, 0}}, {RotationOrder::YXZ, {1, 0, 2}},
                          {RotationOrder::ZXY, {2, 0, 1}}, {RotationOrder::ZYX, {2, 1, 0}}};
    const KFbxVector4 angles(30, -50, 70);
    const KFbxVector4 point(0.2, 0.9, -0.4, 1.0);
    for (const Case& c : cases) {
        KFbxVector4 expected = point;
        // The expected point is built by applying one single-axis SetR rotation per listed axis,
        // each acting on the previous result.
        for (int axis : c.axes) {
            KFbxVector4 single(0, 0, 0);
            single[axis] = angles[axis];
            KFbxXMatrix rotation;
            rotation.SetR(single);
            expected = rotation.MultT(expected);
        }
        expectNear(fbxscene::eulerRotation(angles, c.order).MultT(point), expected);
    }
    // Values read from a file map onto RotationOrder as asserted here: 6 falls to XYZ and 5 gives
    // ZYX.
    EXPECT_EQ(fbxscene::rotationOrderFromFile(6), RotationOrder::XYZ);
    EXPECT_EQ(fbxscene::rotationOrderFromFile(5), RotationOrder::ZYX);
}

TEST(LocalTransform, PivotsAndOffsetsComposeInTheirOrder) {
    fbxscene::TransformParts parts;
    parts.translation = KFbxVector4(10, 0, 0);
    parts.rotation = KFbxVector4(0, 0, 90);
    parts.rotationPivot = KFbxVector4(1, 0, 0);
    parts.scaling = KFbxVector4(2, 2, 2);
    parts.scalingPivot = KFbxVector4(0, 1, 0);
    // Scaling by 2 about (0,1,0) takes (0,2,0) to (0,3,0); turning 90 degrees about z around (1,0,0)
    // takes that to (-2,-1,0); then the translation.
    expectNear(fbxscene::localTransform(parts).MultT(KFbxVector4(0, 2, 0)), KFbxVector4(8, -1, 0, 1));

    fbxscene::TransformParts pre;
    pre.preRotation = KFbxVector4(0, 0, 90);
    pre.rotation = KFbxVector4(90, 0, 0);
    pre.postRotation = KFbxVector4(0, 0, 90);
    // Rpre * R * Rpost^-1: (1,0,0) -> (0,-1,0) -> (0,0,-1) -> (0,0,-1).
    expectNear(fbxscene::localTransform(pre).MultT(KFbxVector4(1, 0, 0)), KFbxVector4(0, 0, -1, 1));
}

// Fills only time, value and interpolation. Slopes, weights and flags keep their CurveKey
// defaults.
CurveKey key(int64_t time, double value, CurveKey::Interpolation interpolation) {
    CurveKey k;
    k.time = time;
    k.value = value;
    k.interpolation = interpolation;
    return k;
}

TEST(CurveInterpolation, ConstantLinearAndHeldOutsideTheKeys) {
    using I = CurveKey::Interpolation;
    Curve curve;
    CurveKey next = key(200, 5, I::Constant);
    // constantNext makes the constant segment after this key hold the next key's value (9) rather
    // than its own (5).
    next.constantNext = true;
    ASSERT_TRUE(
        curve.setKeys({key(100, 1, I::Linear), next, key(300, 9, I::Constant), key(400, 2, I::Linear)}));
    // Before the first key the curve holds the first key's value.
    EXPECT_EQ(curve.evaluate(-1000), 1);
    EXPECT_EQ(curve.evaluate(100), 1);
    // The linear segment goes from 1 at tick 100 to 5 at tick 200, so halfway at 150 it is 3.
    EXPECT_DOUBLE_EQ(curve.evaluate(150), 3);
    EXPECT_EQ(curve.evaluate(250), 9); // constant, next key's value
    EXPECT_EQ(curve.evaluate(300), 9);
    EXPECT_EQ(curve.evaluate(399), 9); // constant, standard
    EXPECT_EQ(curve.evaluate(400), 2);
    // After the last key the curve holds the last value.
    EXPECT_EQ(curve.evaluate(1 << 30), 2);
}

TEST(CurveInterpolation, CubicFollowsTheSlopesAndWeights) {
    using I = CurveKey::Interpolation;
    const int64_t second = KTime::kTicksPerSecond;
    CurveKey from = key(0, 0, I::Cubic);
    // Slopes are per second. Value 0 to 3 over one second is a chord slope of 3, so slope 3 at
    // both ends traces the chord.
    from.rightSlope = 3;
    from.nextLeftSlope = 3;
    Curve line;
    ASSERT_TRUE(line.setKeys({from, key(second, 3, I::Cubic)}));
    // Slopes along the chord with the default weights give the straight line.
    EXPECT_NEAR(line.evaluate(second / 4), 0.75, 1e-9);

    // Flat tangents with default weights: the smoothstep 3u^2 - 2u^3.
    from.rightSlope = 0;
    from.nextLeftSlope = 0;
    Curve ease;
    ASSERT_TRUE(ease.setKeys({from, key(second, 1, I::Cubic)}));
    // At u = 0.25: 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(ease.evaluate(second / 4), 3 * 0.0625 - 2 * 0.015625, 1e-9);
    EXPECT_NEAR(ease.evaluate(second / 2), 0.5, 1e-9);

    // Heavier weights pull the curve longer along the flat tangents.
    from.rightWeight = 0.9;
    // Both weights are raised to 0.9, above the default.
    from.nextLeftWeight = 0.9;
    Curve weighted;
    ASSERT_TRUE(weighted.setKeys({from, key(second, 1, I::Cubic)}));
    // Equal weights on both ends keep the curve symmetric, so the midpoint stays 0.5 while the
    // quarter point drops lower.
    EXPECT_LT(weighted.evaluate(second / 4), ease.evaluate(second / 4));
    EXPECT_NEAR(weighted.evaluate(second / 2), 0.5, 1e-9);
}

TEST(CurveInterpolation, AutomaticTangentsFollowTheNeighboursAndAreFlatAtTheEnds) {
    using I = CurveKey::Interpolation;
    const int64_t second = KTime::kTicksPerSecond;
    std::vector<CurveKey> keys = {key(0, 0, I::Cubic), key(second, 1, I::Cubic),
                                  key(2 * second, 2, I::Cubic)};
    for (CurveKey& k : keys) {
        k.autoTangent = true;
    }
    Curve curve;
    ASSERT_TRUE(curve.setKeys(keys));
    // The end keys get flat tangents. The middle key takes the slope between its neighbours, (2 -
    // 0) / 2 s = 1 per second, seen as keys[0].nextLeftSlope and keys[1].rightSlope.
    EXPECT_EQ(curve.keys()[0].rightSlope, 0.0);
    EXPECT_EQ(curve.keys()[0].nextLeftSlope, 1.0);
    EXPECT_EQ(curve.keys()[1].rightSlope, 1.0);
    EXPECT_EQ(curve.keys()[1].nextLeftSlope, 0.0);
    // setKeys returns false for keys not in increasing time order.
    EXPECT_FALSE(curve.setKeys({key(10, 0, I::Linear), key(5, 1, I::Linear)}));
}

} // namespace
