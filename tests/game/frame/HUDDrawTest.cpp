// The HUD drawn into a plain window: its three texts appear at their places and hide.
#include "Engine.h"
#include "GlWindow.h"
#include "HUD.h"

#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class HUDDrawTest : public ::testing::Test {
protected:
    // The HUD lays itself out by the engine's screen size, so that size is set to this window's.
    void SetUp() override {
        GlWindow::open();
        Engine::screenWidth = GlWindow::kWidth;
        Engine::screenHeight = GlWindow::kHeight;
        glViewport(0, 0, GlWindow::kWidth, GlWindow::kHeight);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The band of 18-point text whose baseline starts at (x, y).
    static int litText(int x, int y, int w) { return litPixels(x, y - 4, w, 22); }
};

TEST_F(HUDDrawTest, DrawsTheThreeTextsAtTheirPlacesAndNothingElsewhere) {
    HUD hud;
    hud.setFPS(60);
    hud.setTime(12.0f);
    hud.draw();
    // More than 20 lit pixels in a band counts as text drawn there.
    EXPECT_GT(litText(20, 20, 120), 20) << "FPS: 60";
    EXPECT_GT(litText(150, 20, 120), 20) << "TIME: 12";
    EXPECT_GT(litText(200, 200, 120), 20) << "LEVEL 1";
    const int total = litPixels(0, 0, GlWindow::kWidth, GlWindow::kHeight);
    // The three bands do not overlap, x 20-140 and 150-270 at y 16-38 and x 200-600 at y 196-218,
    // so equality means nothing was drawn outside them; the message band is widened to 400.
    EXPECT_EQ(total, litText(20, 20, 120) + litText(150, 20, 120) + litText(200, 200, 400));
}

TEST_F(HUDDrawTest, HiddenTextsAreNotDrawn) {
    HUD hud;
    hud.fpsText->shown = false;
    // After 3.5 s of updates the "LEVEL 1" text no longer shows, while the time text still does.
    hud.update(3.5f);
    hud.draw();
    EXPECT_EQ(0, litText(20, 20, 120));
    EXPECT_EQ(0, litText(200, 200, 400));
    EXPECT_GT(litText(150, 20, 120), 20);
}

TEST_F(HUDDrawTest, LeavesThePerspectiveOfTheWindowAndLightingOn) {
    HUD hud;
    // Lighting is turned off first so the check below shows the HUD turns it back on.
    glDisable(GL_LIGHTING);
    hud.draw();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(GL_MODELVIEW, mode);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // atan(1) / 2 is pi / 8, so f = 1 / tan(22.5 degrees), a 45-degree field of view.
    const double f = 1.0 / std::tan(std::atan(1.0) / 2.0);
    EXPECT_NEAR(f / (800.0 / 600.0), projection[0], 1e-6);
    EXPECT_NEAR(f, projection[5], 1e-6);
    // With near 1 and far 10000, -(far + near) / (far - near) = -10001 / 9999.
    EXPECT_NEAR(-10001.0 / 9999.0, projection[10], 1e-6);
    EXPECT_NEAR(-1.0, projection[11], 1e-12);
}

} // namespace
