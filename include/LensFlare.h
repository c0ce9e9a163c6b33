#pragma once

#include "Vector3D.h"

// The sun and, while it is in view and not hidden, a chain of additive spheres through the view centre.
class LensFlare {
public:
    LensFlare();
    void render();
    void drawElement(float r, float g, float b, float a, Vector3D position, float scale);
};
