#pragma once

#include "List.h"
#include "Singleton.h"

#include <string>

// A scene node placed in window pixels (origin lower left), with the switch between the 3D and the
// 2D projection.
class Object2D : public Node {
public:
    int x;
    int y;

    Object2D();
    void draw() override;
    void begin2D();
    void end2D();
};

// A text at a screen position that can disappear after a given time.
class TextBitmap : public Object2D {
public:
    bool shown;
    void* font;
    std::string text;
    int mode;
    // Negative: shown for ever.
    float duration;
    float elapsed;

    TextBitmap(int x, int y, void* font, const std::string& text);
    void draw() override;
    void update(float dt) override;
    void setText(const std::string& newText);
    void setDuration(float seconds);
};

// The heads-up display: frame rate, play time and a message line.
class HUD : public Object2D, public Singleton<HUD> {
public:
    TextBitmap* fpsText;
    TextBitmap* messageText;
    TextBitmap* timeText;
    std::string fpsLabel;
    std::string timeLabel;
    float time;

    HUD();
    // The game's HUD lives until the process ends; a HUD that goes (in a test) takes its texts along.
    ~HUD() override;
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;
    void draw() override;
    void update(float dt) override;
    // A new buffer of 16 characters holding the decimal text of n; the caller frees it with delete[].
    static char* intToString(int n);
    void setFPS(int fps);
    void showMessage(const std::string& message, float seconds);
    void setTime(float t);
    void tick();
    float getTime() const;
};
