#include "GlWindow.h"

#include <GL/glut.h>

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace {

int collectName(dl_phdr_info* info, size_t, void* names) {
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        static_cast<std::vector<std::string>*>(names)->push_back(info->dlpi_name);
    }
    return 0;
}

// GLUT closes the display when the program exits, and the GL driver unloads with it before
// LeakSanitizer's check: the driver's leftovers would then be reported without a library name, and no
// suppression could tell them from ours. Every library loaded once the context exists stays to the end.
void keepLibrariesLoaded() {
    std::vector<std::string> names;
    dl_iterate_phdr(collectName, &names);
    for (const std::string& name : names) {
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

} // namespace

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
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow("gl_test");
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    keepLibrariesLoaded();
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
    std::vector<unsigned char> pixels(static_cast<size_t>(GlWindow::kWidth) * GlWindow::kHeight * 4);
    glReadPixels(0, 0, GlWindow::kWidth, GlWindow::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<GLfloat> recordFeedback(GLenum type, std::size_t capacity, const std::function<void()>& drawing) {
    std::vector<GLfloat> buffer(capacity);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), type, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glPushMatrix();
    drawing();
    glPopMatrix();
    // Negative when the buffer overflowed.
    const GLint used = glRenderMode(GL_RENDER);
    buffer.resize(used > 0 ? static_cast<std::size_t>(used) : 0);
    return buffer;
}
