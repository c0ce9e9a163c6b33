// The physics debug record drawn as coloured points, lines and triangles.
#include "DebugRenderer.h"
#include "DebugRecord.h"
#include "GlWindow.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

namespace {

// Window pixels as world units: (x + 0.5, y + 0.5) is the centre of pixel (x, y).
class DebugRendererTest : public ::testing::Test {
protected:
    // One world unit per pixel, depth test and culling off, so neither winding nor depth hides
    // anything drawn. Lighting on and a non-white colour let the tests see that the renderer
    // leaves lighting on and the colour white.
    void SetUp() override {
        GlWindow::open();
        glViewport(0, 0, GlWindow::kWidth, GlWindow::kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0.0, GlWindow::kWidth, 0.0, GlWindow::kHeight);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_LIGHTING);
        glColor4f(0.2f, 0.3f, 0.4f, 1.0f);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The state the renderer must leave behind for whatever draws after it.
    static void expectLightingOnAndColourWhite() {
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(1.0f, colour[0]);
        EXPECT_EQ(1.0f, colour[1]);
        EXPECT_EQ(1.0f, colour[2]);
        EXPECT_EQ(1.0f, colour[3]);
    }
};

TEST_F(DebugRendererTest, DrawsPointsLinesAndTrianglesInTheirDecodedColours) {
    DebugRecord record;
    // The colour is read as 0xAARRGGBB with AA dropped: 0x000000FF gives blue (0, 0, 255),
    // 0xFF00FF00 green, 0xABFF8000 red 255, green 128, blue 0, each at full alpha.
    record.points.push_back({NxVec3(10.5f, 10.5f, 0.0f), 0x000000FFu});
    record.lines.push_back({NxVec3(100.0f, 50.5f, 0.0f), NxVec3(200.0f, 50.5f, 0.0f), 0xFF00FF00u});
    record.triangles.push_back({NxVec3(300.0f, 300.0f, 0.0f), NxVec3(500.0f, 300.0f, 0.0f),
                                NxVec3(300.0f, 500.0f, 0.0f), 0xABFF8000u});
    DebugRenderer debug;
    debug.setRenderable(&record);
    debug.render();

    EXPECT_EQ((Rgba{0, 0, 255, 255}), readPixel(10, 10));
    EXPECT_EQ((Rgba{0, 255, 0, 255}), readPixel(150, 50));
    EXPECT_EQ((Rgba{255, 128, 0, 255}), readPixel(350, 350)) << "the top byte of the colour is ignored";
    // Left of the triangle and above the line: the point at y 10 and the line at y 50 are below
    // this box, the triangle starts at x 300.
    EXPECT_EQ(0, litPixels(0, 100, 290, 500));
    // Right of everything: the line ends at x 200, the triangle at x 500.
    EXPECT_EQ(0, litPixels(600, 0, 200, 600));
    expectLightingOnAndColourWhite();
}

TEST_F(DebugRendererTest, EmptyRecordDrawsNothingAndLeavesLightingOnAndWhite) {
    DebugRecord record;
    DebugRenderer debug;
    // renderData is called directly, without going through setRenderable.
    debug.renderData(record);
    EXPECT_EQ(0, litPixels(0, 0, GlWindow::kWidth, GlWindow::kHeight));
    expectLightingOnAndColourWhite();
}

TEST_F(DebugRendererTest, WithoutARecordRenderDrawsNothing) {
    DebugRenderer debug;
    EXPECT_EQ(nullptr, debug.renderable);
    debug.render();
    EXPECT_EQ(0, litPixels(0, 0, GlWindow::kWidth, GlWindow::kHeight));
    // No GL error: with no record, render issues no GL call that fails.
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

} // namespace
