#include "Camera.h"

#include "Engine.h"

#include <GL/glu.h>

namespace {

const float kMaxHeightOffset = 3.0f;
// The eye and the view centre stand this far above the camera's position and target.
const double kEyeRaise = 2.0;
// A depth this much nearer than the point still counts as the point itself (depth range 0 to 1).
const double kDepthTolerance = 0.001;

// The clip-space w of p: positive exactly for points in front of the eye.
double clipW(const Vector3D& p, const GLdouble* modelview, const GLdouble* projection) {
    const double point[4] = {p.x, p.y, p.z, 1.0};
    double w = 0.0;
    for (int k = 0; k < 4; ++k) {
        double eye = 0.0;
        for (int j = 0; j < 4; ++j) {
            eye += modelview[j * 4 + k] * point[j];
        }
        w += projection[k * 4 + 3] * eye;
    }
    return w;
}

// The heights of the eye and the view centre at the view transform's double precision; eye() and
// lookPoint() hand the same points on as floats.
double eyeHeight(const Camera& camera) {
    return camera.position.y + camera.heightOffset + kEyeRaise;
}

double lookHeight(const Camera& camera) {
    return camera.target.y + kEyeRaise;
}

bool insideViewport(double winx, double winy, const GLint* viewport) {
    return winx >= viewport[0] && winx < viewport[0] + viewport[2] && winy >= viewport[1] &&
           winy < viewport[1] + viewport[3];
}

} // namespace

Camera::Camera() : target(0.0f, 0.0f, -1.0f), heightOffset(0.0f) {
    direction = target;
}

Camera::Camera(Vector3D target) : Camera() {
    target.normalize();
    this->target = target;
    direction = target;
}

Camera::Camera(Vector3D target, Vector3D position) : Camera() {
    this->target = target;
    direction = target;
    this->position = position;
}

void Camera::loadPerspective() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, static_cast<double>(Engine::screenWidth) / Engine::screenHeight,
                   Engine::zNear, Engine::zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The clamp changes the field itself, so the frustum and the lens flare read the clamped offset.
void Camera::draw() {
    if (heightOffset > kMaxHeightOffset) {
        heightOffset = kMaxHeightOffset;
    }
    if (heightOffset < -kMaxHeightOffset) {
        heightOffset = -kMaxHeightOffset;
    }
    gluLookAt(position.x, eyeHeight(*this), position.z, target.x, lookHeight(*this), target.z, up.x, up.y,
              up.z);
}

Vector3D Camera::eye() const {
    return Vector3D(position.x, static_cast<float>(eyeHeight(*this)), position.z);
}

Vector3D Camera::lookPoint() const {
    return Vector3D(target.x, static_cast<float>(lookHeight(*this)), target.z);
}

// Reads the depth buffer at p's pixel. A point behind the eye or outside the window has no pixel to
// read, so it counts as not hidden.
bool Camera::isOccluded(Vector3D p) {
    GLint viewport[4];
    GLdouble mvmatrix[16];
    GLdouble projmatrix[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, mvmatrix);
    glGetDoublev(GL_PROJECTION_MATRIX, projmatrix);
    if (clipW(p, mvmatrix, projmatrix) <= 0.0) {
        return false;
    }
    GLdouble winx = 0.0;
    GLdouble winy = 0.0;
    GLdouble winz = 0.0;
    gluProject(p.x, p.y, p.z, mvmatrix, projmatrix, viewport, &winx, &winy, &winz);
    if (!insideViewport(winx, winy, viewport)) {
        return false;
    }
    GLfloat bufferZ = 1.0f;
    glReadPixels(static_cast<int>(winx), static_cast<int>(winy), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT,
                 &bufferZ);
    return bufferZ + kDepthTolerance < winz;
}
