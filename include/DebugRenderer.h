#pragma once

#include <GL/gl.h>

class NxDebugRenderable;

// Draws the physics scene's debug-visualisation record as coloured points, lines and triangles.
class DebugRenderer {
public:
    // The physics scene's record; null until the first physics step.
    const NxDebugRenderable* renderable;

    DebugRenderer();
    void setRenderable(const NxDebugRenderable* record);
    void render();
    void renderData(const NxDebugRenderable& record);
    static void renderBuffer(float* vertices, float* colours, GLenum mode, int count);
};
