#pragma once

#include "Singleton.h"

// The polled input state: the GLUT callbacks record keys, buttons and mouse motion here, and the
// engine reads them once per frame. Only the lower-case letters act.
class InputManager : public Singleton<InputManager> {
public:
    bool keyW;
    bool keyS;
    bool keyA;
    bool keyD;
    bool keyQ;
    bool keyE;
    bool mouseMoved;
    bool leftClick;
    bool rightClick;
    bool wireframe;
    bool fpsHidden;
    bool culling;
    bool displayLists;
    bool debugDraw;
    bool dropMarker;
    bool useWaypoints;
    // A RenderMode: 0 immediate, 1 client vertex arrays, 2 vertex buffer objects.
    int renderMode;
    int textureFilter;
    int linearFilter;
    // -1 until the first motion event.
    int lastX;
    int lastY;
    int dx;
    int dy;

    void keyDown(unsigned char key, int x, int y);
    void keyUp(unsigned char key, int x, int y);
    void specialKeyDown(int key, int x, int y);
    void specialKeyUp(int key, int x, int y);
    void mouseButton(int button, int state, int x, int y);
    void mouseMove(int x, int y);
    void mouseDrag(int x, int y);

private:
    friend class Singleton<InputManager>;
    InputManager();
    // The held flag of a walking or turning key, or null for any other key.
    bool* heldFlag(unsigned char key);
    void cycleRenderMode();
};
