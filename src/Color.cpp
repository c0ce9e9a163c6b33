#include "Color.h"

Color::Color(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}

Color::operator float*() {
    return &r;
}

Color::operator const float*() const {
    return &r;
}

Color Color::operator*(float s) const {
    return Color(r * s, g * s, b * s, a * s);
}

Color operator*(float s, const Color& c) {
    return c * s;
}

namespace {

// Written as two tests so that a NaN fails both and stays NaN.
void clampField(float& v) {
    if (v > 1.0f) {
        v = 1.0f;
    }
    if (v < 0.0f) {
        v = 0.0f;
    }
}

} // namespace

void Color::clampTo01() {
    clampField(r);
    clampField(g);
    clampField(b);
    clampField(a);
}

bool Color::operator==(const Color& other) const {
    return r == other.r && g == other.g && b == other.b && a == other.a;
}
