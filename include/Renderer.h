#pragma once

#include "Color.h"
#include "MathVector.h"

class Scene;
class Camera;
class LensFlare;
class DebugRenderer;
class Frustum;
class Node;

// Draws the 3D view: fixed GL state once, projection on reshape, and one frame per display callback.
class Renderer {
public:
    Scene* scene;
    Camera* camera;
    bool debugDraw;
    LensFlare* lensFlare;
    DebugRenderer* debugRenderer;
    Frustum* frustum;
    Vec3 lightPosition;
    Color defaultAmbient;

    explicit Renderer(Scene* level);
    Renderer();
    void init();
    void reshape();
    void render();
    void drawScene();
    void drawTestScene(float angle);

private:
    void placeLight();
    void followPlayer();
};

void drawNode(Node* node);
