#pragma once

// An RGBA colour; the four floats are contiguous, so a Color is an RGBA array for OpenGL.
// No range is enforced until clampTo01.
class Color {
public:
    float r;
    float g;
    float b;
    float a;

    Color(float r, float g, float b, float a);

    operator float*();
    // The named constants are const, and they are handed to OpenGL too.
    operator const float*() const;

    // Alpha is scaled with the colour.
    Color operator*(float s) const;
    void clampTo01();
    // Exact comparison: a colour with a NaN field equals nothing, not even itself.
    bool operator==(const Color& other) const;
};

Color operator*(float s, const Color& c);

// Every source file that includes this header builds its own copy of these.
static const Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);
static const Color BLACK(0.0f, 0.0f, 0.0f, 0.0f);
static const Color RED(1.0f, 0.0f, 0.0f, 1.0f);
static const Color GREEN(0.0f, 1.0f, 0.0f, 1.0f);
static const Color BLUE(0.0f, 0.0f, 1.0f, 1.0f);
static const Color CYAN(0.0f, 1.0f, 1.0f, 1.0f);
static const Color MAGENTA(1.0f, 0.0f, 1.0f, 1.0f);
static const Color YELLOW(1.0f, 1.0f, 0.0f, 1.0f);
