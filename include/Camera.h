#pragma once

#include "Object3D.h"

// The third-person look-at camera; the renderer places it behind the player every frame.
class Camera : public Object3D {
public:
    Vector3D target;
    // Extra eye height, clamped to [-3, 3] when the camera is drawn.
    float heightOffset;

    Camera();
    explicit Camera(Vector3D target);
    Camera(Vector3D target, Vector3D position);
    void draw() override;
    // True when the depth buffer already holds something nearer than p at the pixel p projects to.
    bool isOccluded(Vector3D p);
};
