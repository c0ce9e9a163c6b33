#include "GlWindow.h"

#include <GL/glut.h>

void GlWindow::open() {
    static bool opened = false;
    if (opened) {
        return;
    }
    int argc = 1;
    char name[] = "gl_test";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutCreateWindow("gl_test");
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    opened = true;
}

Rgba readPixel(int x, int y) {
    Rgba pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

int litPixels(int x, int y, int w, int h) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i] != 0 || pixels[i + 1] != 0 || pixels[i + 2] != 0) {
            ++lit;
        }
    }
    return lit;
}

std::vector<unsigned char> readBackBuffer() {
    std::vector<unsigned char> pixels(static_cast<size_t>(GlWindow::width) * GlWindow::height * 4);
    glReadPixels(0, 0, GlWindow::width, GlWindow::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
