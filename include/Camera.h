#pragma once

#include "Object3D.h"

// The third-person look-at camera; the renderer places it behind the player every frame.
class Camera : public Object3D {
public:
    // The vertical field of view of every perspective projection, in degrees.
    static constexpr float kFieldOfView = 45.0f;

    Vector3D target;
    // Extra eye height, clamped to [-3, 3] when the camera is drawn.
    float heightOffset;

    Camera();
    explicit Camera(Vector3D target);
    Camera(Vector3D target, Vector3D position);
    // The projection of the 3D view for the window's size, then an identity modelview, left current.
    static void loadPerspective();
    void draw() override;
    // The eye and the view centre of the view transform, raised above the position and the target. The
    // frustum and the lens flare ask for them after draw, which has clamped the height offset.
    Vector3D eye() const;
    Vector3D lookPoint() const;
    // True when the depth buffer already holds something nearer than p at the pixel p projects to.
    bool isOccluded(Vector3D p);
};
