#pragma once

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

// A plain GLUT window with a double-buffered RGB and depth context, made once per test program (GLUT
// cannot be initialised twice). Tests draw into its back buffer and read the pixels back.
class GlWindow {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // Creates the window on first use; it becomes the current GL context.
    static void open();
};

using Rgba = std::array<unsigned char, 4>;

// The back buffer's pixel at (x, y), origin lower left.
Rgba readPixel(int x, int y);
// How many pixels of the rectangle are not black (any of r, g, b above zero).
int litPixels(int x, int y, int w, int h);
// Every pixel of the back buffer, rows from the bottom, four bytes each.
std::vector<unsigned char> readBackBuffer();
// What a drawing hands to OpenGL, recorded in feedback mode of the given type (GL_3D, GL_3D_COLOR) into a
// buffer of `capacity` values; the modelview matrix is left as it was. Empty when nothing was drawn or
// the buffer was too small.
std::vector<GLfloat> recordFeedback(GLenum type, std::size_t capacity, const std::function<void()>& drawing);
