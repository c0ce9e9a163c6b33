// The HUD's texts and their timing; nothing here draws.
#include "HUD.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

namespace {

// Takes ownership of the buffer HUD::intToString returns, copies it into a std::string and frees
// it with delete[] when the unique_ptr goes out of scope.
std::string numberText(int n) {
    std::unique_ptr<char[]> buffer(HUD::intToString(n));
    return buffer.get();
}

TEST(HUDTest, IntToStringGivesTheDecimalTextOfAnyInt) {
    EXPECT_EQ("0", numberText(0));
    EXPECT_EQ("7", numberText(7));
    EXPECT_EQ("-42", numberText(-42));
    // INT_MIN has no positive counterpart in int, so this case checks the sign and all ten digits
    // of the one value whose magnitude cannot be held as a positive int.
    EXPECT_EQ("-2147483648", numberText(INT_MIN));
    EXPECT_EQ("2147483647", numberText(INT_MAX));
}

TEST(HUDTest, StartsWithTheLabelsAndLevelOneForThreeSeconds) {
    HUD hud;
    EXPECT_EQ("FPS: ", hud.fpsText->text);
    EXPECT_EQ("TIME: ", hud.timeText->text);
    EXPECT_EQ("LEVEL 1", hud.messageText->text);
    EXPECT_FLOAT_EQ(3.0f, hud.messageText->duration);
    EXPECT_FLOAT_EQ(0.0f, hud.getTime());
    EXPECT_EQ(20, hud.fpsText->x);
    EXPECT_EQ(20, hud.fpsText->y);
    EXPECT_EQ(150, hud.timeText->x);
    EXPECT_EQ(20, hud.timeText->y);
    EXPECT_EQ(200, hud.messageText->x);
    EXPECT_EQ(200, hud.messageText->y);
    EXPECT_LT(hud.fpsText->duration, 0.0f);
    EXPECT_LT(hud.timeText->duration, 0.0f);
}

// Twelve steps of 0.25 add up to exactly 3.0 in float, so elapsed equals the duration; the message
// is still shown then and hides only once elapsed passes it.
TEST(HUDTest, LevelOneIsStillShownAtExactlyThreeSecondsAndGoneAfter) {
    HUD hud;
    for (int i = 0; i < 12; ++i) {
        hud.update(0.25f);
    }
    EXPECT_FLOAT_EQ(3.0f, hud.messageText->elapsed);
    EXPECT_TRUE(hud.messageText->shown);
    hud.update(0.001f);
    EXPECT_FALSE(hud.messageText->shown);
    hud.update(100.0f);
    EXPECT_FALSE(hud.messageText->shown) << "a hidden text stays hidden";
    EXPECT_TRUE(hud.fpsText->shown && hud.timeText->shown) << "the counters never expire";
}

// After 2.5 s the level message is still up; showMessage resets elapsed to 0, so 1.0 s later
// elapsed equals the new duration and the message stays shown, while 1.5 s exceeds it.
TEST(HUDTest, ShowMessageReplacesTheTextAndRestartsTheTime) {
    HUD hud;
    hud.update(2.5f);
    hud.showMessage("renderMode: 0", 1.0f);
    EXPECT_EQ("renderMode: 0", hud.messageText->text);
    EXPECT_FLOAT_EQ(0.0f, hud.messageText->elapsed);
    hud.update(1.0f);
    EXPECT_TRUE(hud.messageText->shown);
    hud.update(0.5f);
    EXPECT_FALSE(hud.messageText->shown);
    hud.showMessage("again", 1.0f);
    EXPECT_TRUE(hud.messageText->shown) << "a new message shows at once";
}

TEST(HUDTest, MessageWithNegativeDurationNeverDisappears) {
    HUD hud;
    hud.showMessage("for ever", -1.0f);
    hud.update(1e6f);
    EXPECT_TRUE(hud.messageText->shown);
}

// The text drops the fraction: 59.9 shows as 59, and tick adds one second to give 60.9, shown as
// 60.
TEST(HUDTest, TimeShowsWholeSecondsAndTicksByOne) {
    HUD hud;
    hud.setTime(59.9f);
    EXPECT_EQ("TIME: 59", hud.timeText->text);
    hud.tick();
    EXPECT_FLOAT_EQ(60.9f, hud.getTime());
    EXPECT_EQ("TIME: 60", hud.timeText->text);
}

TEST(HUDTest, FpsTextFollowsSetFpsWhileHidden) {
    HUD hud;
    hud.fpsText->shown = false;
    hud.setFPS(57);
    hud.setFPS(-3);
    EXPECT_EQ("FPS: -3", hud.fpsText->text);
    EXPECT_FALSE(hud.fpsText->shown);
}

} // namespace
