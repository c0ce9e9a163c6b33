// The prebuilt sphere against GLUT's own, pixel for pixel, under the lens flare's lighting and blending.
#include "SolidSphere.h"
#include "GlWindow.h"

#include <GL/glu.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One sphere to draw: its radius, the count passed as both slices and stacks to the GLUT call, and
// the point it is translated to.
struct SphereCase {
    float radius;
    int slices;
    float x, y, z;
};

class SolidSphereTest : public ::testing::Test {
protected:
    // Sets up perspective, a positional light, lighting with normalisation, back-face culling and
    // additive blending without a depth test, so each pixel depends on the mesh's normals, winding
    // and coverage.
    void SetUp() override {
        GlWindow::open();
        glViewport(0, 0, GlWindow::kWidth, GlWindow::kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, static_cast<double>(GlWindow::kWidth) / GlWindow::kHeight, 1.0, 10000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const float light[4] = {70.0f, 35.0f, 70.0f, 1.0f};
        glLightfv(GL_LIGHT1, GL_POSITION, light);
        glEnable(GL_LIGHT1);
        glEnable(GL_LIGHTING);
        glEnable(GL_NORMALIZE);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Source alpha added onto the destination: with material alpha 0.15, overlapping faces and
        // the two passes sum instead of replacing each other.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        // With no depth test every front-facing triangle contributes, so a difference in triangle
        // count shows in the summed colour.
        glDisable(GL_DEPTH_TEST);
        const float material[4] = {1.2f, 0.9f, 0.3f, 0.15f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material);
        gluLookAt(0.0, 2.0, 0.0, 60.0, 22.0, 90.0, 0.0, 1.0, 0.0);
    }

    // Undoes only the blending and depth-test changes; lighting, culling and the light stay
    // enabled.
    void TearDown() override {
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }

    // Each sphere drawn twice over itself, so that the blending adds up as in the flare.
    template <typename Draw>
    static std::vector<unsigned char> picture(const SphereCase& c, Draw draw) {
        // Cleared once, not per pass, so the second pass adds onto the first.
        glClear(GL_COLOR_BUFFER_BIT);
        for (int pass = 0; pass < 2; ++pass) {
            // The push and pop keep the translation from accumulating across the two passes.
            glPushMatrix();
            glTranslatef(c.x, c.y, c.z);
            draw(c.radius, c.slices);
            glPopMatrix();
        }
        return readBackBuffer();
    }
};

TEST_F(SolidSphereTest, DrawsExactlyTheSpheresOfGlut) {
    const SphereCase cases[] = {
        {5.0f, 20, 70.0f, 35.0f, 70.0f}, {80.0f, 48, 70.0f, 35.0f, 70.0f}, {17.5f, 48, 70.0f, 35.0f, 70.0f},
        {3.0f, 48, 40.0f, 25.0f, 60.0f}, {8.5f, 48, 50.0f, 18.0f, 80.0f},  {4.15f, 48, 30.0f, 10.0f, 55.0f},
    };
    for (const SphereCase& c : cases) {
        SCOPED_TRACE(c.radius);
        const std::vector<unsigned char> glut =
            picture(c, [](float radius, int slices) { glutSolidSphere(radius, slices, slices); });
        const std::vector<unsigned char> prebuilt = picture(c, drawSolidSphere);
        const std::vector<unsigned char> again = picture(c, drawSolidSphere);
        // Fails the case if the picture is nearly unlit, since two blank pictures would compare
        // equal.
        ASSERT_GT(litPixels(0, 0, GlWindow::kWidth, GlWindow::kHeight), 100);
        EXPECT_TRUE(glut == prebuilt);
        EXPECT_TRUE(prebuilt == again) << "a mesh drawn from the cache";
    }
}

} // namespace
