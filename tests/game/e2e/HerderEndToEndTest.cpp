// A scripted session with the herder executable: walking, turning, markers, the mouse buttons, the
// display switches and the way out, checked through "log.txt" and screenshots of the root window.
#include "HerderRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>

namespace {

using std::chrono::milliseconds;

const int kScreenHeight = 768;
const float kUnitsPerSecond = 12.0f;

bool white(int r, int g, int b) {
    return r >= 200 && g >= 200 && b >= 200;
}

bool black(int r, int g, int b) {
    return r + g + b < 30;
}

bool lit(int r, int g, int b) {
    return !black(r, g, b);
}

// The demo sky is a red evening sky; the ground near the herder is grass.
bool skyRed(int r, int g, int b) {
    return r > 150 && r > g + 40 && b < 120;
}

bool grass(int r, int g, int b) {
    return g > r && g > b;
}

// Text pixels of the HUD line written from (x, y), measured from the lower left as the HUD places it.
int hudTextPixels(const Screenshot& shot, int x, int y) {
    const int baseline = kScreenHeight - y;
    return shot.count(x - 5, baseline - 22, x + 120, baseline + 6, white);
}

int pureWhiteAboveTheHud(const Screenshot& shot) {
    return shot.count(0, 0, shot.width, 700,
                      [](int r, int g, int b) { return r >= 250 && g >= 250 && b >= 250; });
}

int pixels(const Screenshot& shot, bool (*test)(int, int, int)) {
    return shot.count(0, 0, shot.width, shot.height, test);
}

class HerderEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(nullptr, std::getenv("DISPLAY")) << "run under scripts/headless-x.sh"; }

    // Holds the key for the time and returns how far the herder went over the ground, from the markers
    // before and after; the height may change only as much as the ground does.
    float walk(const char* key, milliseconds held) {
        const Position start = run.markPosition();
        xdotool(std::string("keydown ") + key);
        std::this_thread::sleep_for(held);
        xdotool(std::string("keyup ") + key);
        std::this_thread::sleep_for(milliseconds(300));
        const Position end = run.markPosition();
        const float distance = std::hypot(end.x - start.x, end.z - start.z);
        EXPECT_LT(std::fabs(end.y - start.y), 0.5f * distance + 1.0f)
            << key << ": the herder left the ground";
        return distance;
    }

    void expectWalk(const char* key, float seconds) {
        const float walked = walk(key, milliseconds(static_cast<int>(seconds * 1000)));
        EXPECT_GT(walked, seconds * kUnitsPerSecond * 0.75f) << key;
        EXPECT_LT(walked, seconds * kUnitsPerSecond * 1.25f) << key;
    }

    // Takes screenshots until `measure` of one exceeds `least`, for ten seconds at most, and checks the
    // last: a switch shows from the frame that reads its key on, the first frames after the window maps
    // may still be black, and a frame of the sanitizer build with the physics shapes takes half a second.
    Screenshot expectScreen(const char* what, const std::function<int(const Screenshot&)>& measure, int least,
                            const std::string& name = "") {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        Screenshot shot = run.screenshot(name);
        while (measure(shot) <= least && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(milliseconds(100));
            shot = run.screenshot(name);
        }
        EXPECT_GT(measure(shot), least) << what;
        return shot;
    }

    HerderRun run{kDefaultSettings};
};

TEST_F(HerderEndToEndTest, ScriptedSession) {
    ASSERT_TRUE(run.waitUntilPlaying()) << run.errors();
    EXPECT_EQ(0u, run.log().rfind("1024x768:32\n", 0)) << "the log begins with the game-mode string";

    const int area = 1024 * kScreenHeight;
    const Screenshot start = expectScreen(
        "the level drawn", [](const Screenshot& shot) { return pixels(shot, lit); }, area / 2, "start");
    ASSERT_EQ(1024, start.width);
    ASSERT_EQ(kScreenHeight, start.height);
    EXPECT_GT(start.count(0, 0, 1024, 200, skyRed), 1024 * 200 / 2) << "the sky fills the top";
    EXPECT_GT(start.count(0, 450, 1024, kScreenHeight, grass), 1024 * 318 / 4) << "the ground below";
    EXPECT_GT(hudTextPixels(start, 200, 200), 30) << "LEVEL 1";
    EXPECT_LT(hudTextPixels(start, 20, 20), 5) << "no frame rate before F2";
    EXPECT_LT(pixels(start, black), area / 20);

    pressKeys("F2");
    expectScreen(
        "the frame rate after F2", [](const Screenshot& shot) { return hudTextPixels(shot, 20, 20); }, 30,
        "frame-rate");

    pressKeys("F3");
    expectScreen(
        "lines over the black background after F3",
        [](const Screenshot& shot) { return pixels(shot, black); }, area / 3, "wireframe");

    // The shapes are drawn in pure white, which the textured level hardly has; the HUD's lines are left
    // out.
    pressKeys("F3");
    const Screenshot withoutShapes = expectScreen(
        "the filled level after F3 again", [](const Screenshot& shot) { return pixels(shot, lit); },
        area - area / 20);
    const int whiteWithoutShapes = pureWhiteAboveTheHud(withoutShapes);
    pressKeys("F9");
    expectScreen("the lines of the physics shapes after F9", pureWhiteAboveTheHud, whiteWithoutShapes + 1000,
                 "physics-shapes");
    pressKeys("F9 F2");

    // 2.4 x 5 units a second over open ground: right and back, forward towards the flock (20 units
    // ahead) and back; turning with the keys and the mouse leaves the herder where it is.
    expectWalk("d", 2.0f);
    expectWalk("a", 2.0f);
    expectWalk("w", 1.0f);
    expectWalk("s", 1.0f);
    const Position beforeTurning = run.markPosition();
    xdotool("keydown q");
    std::this_thread::sleep_for(milliseconds(500));
    xdotool("keyup q keydown e");
    std::this_thread::sleep_for(milliseconds(500));
    xdotool(
        "keyup e mousemove 512 384 mousemove 560 400 mousemove 960 700 mousemove 40 60 mousemove 500 380");
    std::this_thread::sleep_for(milliseconds(300));
    const Position afterTurning = run.markPosition();
    EXPECT_LT(std::hypot(afterTurning.x - beforeTurning.x, afterTurning.z - beforeTurning.z), 0.5f);

    clickButtons("3 1 1");
    ASSERT_TRUE(run.running()) << run.errors();

    pressKeys("F4 F5 F6 F7 F8");
    pressKeys("F4 F5 F5 F6 F6 F7 F8");
    ASSERT_TRUE(run.running()) << run.errors();

    xdotool("keydown Escape");
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_TRUE(run.running()) << "pressing Escape does nothing until it is released";
    xdotool("keyup Escape");
    EXPECT_EQ(0, run.waitForExit(milliseconds(10000)));
}

TEST_F(HerderEndToEndTest, ReleasingPEndsTheGame) {
    ASSERT_TRUE(run.waitUntilPlaying()) << run.errors();
    pressKeys("p");
    EXPECT_EQ(0, run.waitForExit(milliseconds(10000)));
}

TEST(HerderGameModeTest, GameModeTheDisplayCannotProvideEndsWithAMessage) {
    HerderRun run("G_GAMEMODESTRING=4000x3000:32\nI_MOUSE_SENSPITCH=8\nI_MOUSE_SENSYAW=3\nGAME_SPEED=1\n");
    EXPECT_EQ(1, run.waitForExit(milliseconds(20000)));
    const std::string message = "game mode \"4000x3000:32\" is not possible on this display\n";
    EXPECT_NE(std::string::npos, run.errors().find(message)) << run.errors();
    EXPECT_EQ("4000x3000:32\n" + message, run.log());
}

} // namespace
