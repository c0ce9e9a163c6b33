/*
 * Checks the Color value type through what it does: the named constants, scaling by a float from
 * either side, exact componentwise equality, clamping each channel into [0, 1], and reading the
 * four channels through a float pointer. Each test builds colors directly and compares them
 * channel by channel, so no other engine code takes part.
 */
#include "Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A quiet NaN compares unequal to everything, itself included, so it shows that == rejects it and
// that clamping leaves it where it is.
const float kNan = std::numeric_limits<float>::quiet_NaN();

void expectColor(const Color& c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

TEST(Color, NamedConstants) {
    expectColor(WHITE, 1, 1, 1, 1);
    // BLACK is the only constant here with alpha 0.
    expectColor(BLACK, 0, 0, 0, 0);
    expectColor(RED, 1, 0, 0, 1);
    expectColor(GREEN, 0, 1, 0, 1);
    expectColor(BLUE, 0, 0, 1, 1);
    expectColor(CYAN, 0, 1, 1, 1);
    expectColor(MAGENTA, 1, 0, 1, 1);
    expectColor(YELLOW, 1, 1, 0, 1);
}

TEST(Color, ScalingScalesAlphaTooFromEitherSide) {
    expectColor(WHITE * 0.2f, 0.2f, 0.2f, 0.2f, 0.2f);
    const Color c(0.5f, -1, 3, 0.25f);
    EXPECT_TRUE(0.5f * c == c * 0.5f);
    expectColor(0.5f * c, 0.25f, -0.5f, 1.5f, 0.125f);
}

TEST(Color, EqualityIsExact) {
    EXPECT_TRUE(BLACK == Color(0, 0, 0, 0));
    EXPECT_FALSE(BLACK == Color(0, 0, 0, 1));
    // The two colors differ by one float step in blue, and that is enough for == to say they
    // differ.
    EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f, 1) == Color(0.5f, 0.5f, std::nextafter(0.5f, 1.0f), 1));
    const Color withNan(1, kNan, 0, 1);
    EXPECT_FALSE(withNan == withNan);
}

TEST(Color, ClampTo01) {
    struct Case {
        Color in;
        Color expected;
    };
    const Case cases[] = {
        {Color(1.5f, -0.25f, 0.5f, 2), Color(1, 0, 0.5f, 1)},
        {Color(0, 1, 0, 1), Color(0, 1, 0, 1)},
        {Color(-0.0f, 1e30f, -1e30f, 0.999f), Color(0, 1, 0, 0.999f)},
    };
    for (const Case& c : cases) {
        Color clamped = c.in;
        clamped.clampTo01();
        EXPECT_TRUE(clamped == c.expected)
            << clamped.r << " " << clamped.g << " " << clamped.b << " " << clamped.a;
    }
    // The NaN channels come out still NaN, while the finite channels beside them are clamped: 2
    // becomes 1 and -1 becomes 0.
    Color withNan(kNan, 2, kNan, -1);
    withNan.clampTo01();
    EXPECT_TRUE(std::isnan(withNan.r));
    EXPECT_EQ(withNan.g, 1);
    EXPECT_TRUE(std::isnan(withNan.b));
    EXPECT_EQ(withNan.a, 0);
}

TEST(Color, FloatPointerReadsRgbaInOrder) {
    Color c(0.1f, 0.2f, 0.3f, 0.4f);
    // The conversion points at r, and g, b and a follow it in memory, so p[0] to p[3] read the
    // four channels in order.
    float* p = c;
    EXPECT_EQ(p, &c.r);
    EXPECT_EQ(p[0], 0.1f);
    EXPECT_EQ(p[1], 0.2f);
    EXPECT_EQ(p[2], 0.3f);
    EXPECT_EQ(p[3], 0.4f);
    // A const Color converts to const float* in the same way.
    const float* constant = YELLOW;
    EXPECT_EQ(constant[0], 1);
    EXPECT_EQ(constant[2], 0);
    EXPECT_EQ(constant[3], 1);
}

} // namespace
