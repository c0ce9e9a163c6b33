#include "HUD.h"

#include "Camera.h"
#include "Engine.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <cstdio>
#include <memory>

Object2D::Object2D() : x(0), y(0) {}

void Object2D::draw() {
    glRasterPos3i(x, y, 0);
}

// Neither switch saves a matrix: end2D rebuilds the projection the renderer sets on reshape, and the
// camera's modelview comes back through the list's pop after the HUD is drawn.
void Object2D::begin2D() {
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, Engine::screenWidth, 0.0, Engine::screenHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Object2D::end2D() {
    Camera::loadPerspective();
    glEnable(GL_LIGHTING);
}

TextBitmap::TextBitmap(int x, int y, void* font, const std::string& text)
    : shown(true), font(font), text(text), mode(1), duration(-1.0f), elapsed(0.0f) {
    this->x = x;
    this->y = y;
}

void TextBitmap::setText(const std::string& newText) {
    text = newText;
}

void TextBitmap::setDuration(float seconds) {
    duration = seconds;
    elapsed = 0.0f;
    shown = true;
}

// A hidden text stays hidden until the next setDuration.
void TextBitmap::update(float dt) {
    elapsed += dt;
    if (duration >= 0.0f && elapsed > duration) {
        shown = false;
    }
}

// A hidden text leaves the 2D projection in place: its caller, the HUD, ends it.
void TextBitmap::draw() {
    begin2D();
    if (!shown) {
        return;
    }
    Object2D::draw();
    if (mode == 1) {
        for (char c : text) {
            glutBitmapCharacter(font, static_cast<unsigned char>(c));
        }
    }
    end2D();
}

HUD::HUD() : fpsLabel("FPS: "), timeLabel("TIME: "), time(0.0f) {
    fpsText = new TextBitmap(20, 20, GLUT_BITMAP_HELVETICA_18, fpsLabel);
    timeText = new TextBitmap(150, 20, GLUT_BITMAP_HELVETICA_18, timeLabel);
    messageText = new TextBitmap(200, 200, GLUT_BITMAP_HELVETICA_18, "LEVEL 1");
    messageText->setDuration(3.0f);
}

HUD::~HUD() {
    delete fpsText;
    delete messageText;
    delete timeText;
}

void HUD::draw() {
    begin2D();
    Object2D::draw();
    for (TextBitmap* text : {fpsText, messageText, timeText}) {
        if (text != nullptr) {
            text->draw();
        }
    }
    end2D();
}

// The two counters never expire; only the message line runs out.
void HUD::update(float dt) {
    if (messageText != nullptr) {
        messageText->update(dt);
    }
}

char* HUD::intToString(int n) {
    char* buffer = new char[16];
    std::snprintf(buffer, 16, "%d", n);
    return buffer;
}

namespace {

std::string labelled(const std::string& label, int n) {
    std::unique_ptr<char[]> number(HUD::intToString(n));
    return label + number.get();
}

} // namespace

void HUD::setFPS(int fps) {
    fpsText->setText(labelled(fpsLabel, fps));
}

void HUD::showMessage(const std::string& message, float seconds) {
    messageText->setText(message);
    messageText->setDuration(seconds);
}

void HUD::setTime(float t) {
    time = t;
    timeText->setText(labelled(timeLabel, static_cast<int>(t)));
}

void HUD::tick() {
    setTime(time + 1.0f);
}

float HUD::getTime() const {
    return time;
}
