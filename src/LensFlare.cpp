#include "LensFlare.h"

#include "Camera.h"
#include "Color.h"
#include "Engine.h"
#include "Frustum.h"
#include "Renderer.h"
#include "SolidSphere.h"

#include <GL/gl.h>

namespace {

const float kSunRadius = 5.0f;
// An element's radius is this times its scale.
const float kFlareUnitRadius = 5.0f;
const int kSunSlices = 20;
const int kFlareSlices = 48;

// One sphere of the flare: where it sits on the line from the sun through the view centre (negative:
// at the sun), its size and its colour.
struct FlareElement {
    float factor;
    float scale;
    float r, g, b, a;
};

const float kAtSun = -1.0f;

const FlareElement kFlareElements[] = {
    {kAtSun, 16.0f, 0.6f, 0.6f, 0.8f, 0.02f},   {kAtSun, 16.0f, 0.6f, 0.6f, 0.8f, 0.05f},
    {kAtSun, 3.5f, 0.8f, 0.8f, 1.0f, 0.5f},     {0.1f, 0.6f, 0.9f, 0.6f, 0.4f, 0.5f},
    {0.15f, 1.7f, 0.8f, 0.5f, 0.6f, 0.5f},      {0.175f, 0.83f, 0.9f, 0.2f, 0.1f, 0.5f},
    {0.285f, 1.6f, 0.7f, 0.7f, 0.4f, 0.5f},     {0.2755f, 0.8f, 0.9f, 0.9f, 0.2f, 0.5f},
    {0.4775f, 1.0f, 0.93f, 0.82f, 0.73f, 0.5f}, {0.49f, 1.4f, 0.7f, 0.6f, 0.5f, 0.5f},
    {0.65f, 1.8f, 0.7f, 0.8f, 0.3f, 0.5f},      {0.63f, 1.4f, 0.4f, 0.3f, 0.2f, 0.5f},
    {0.8f, 1.4f, 0.7f, 0.5f, 0.5f, 0.5f},       {0.7825f, 0.6f, 0.8f, 0.5f, 0.1f, 0.5f},
    {1.0f, 1.7f, 0.5f, 0.5f, 0.7f, 0.5f},       {0.975f, 2.0f, 0.4f, 0.1f, 0.9f, 0.5f},
};

void drawSun(const Vector3D& position) {
    static const Color emit(1.0f, 0.7f, 0.3f, 0.5f);
    static const Color noEmit(0.0f, 0.0f, 0.0f, 0.0f);
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    glMaterialfv(GL_FRONT, GL_EMISSION, emit);
    drawSolidSphere(kSunRadius, kSunSlices);
    glMaterialfv(GL_FRONT, GL_EMISSION, noEmit);
    glPopMatrix();
}

} // namespace

LensFlare::LensFlare() {}

// The sun is drawn every frame; the flare only while the sun is in view and nothing hides its centre.
void LensFlare::render() {
    Renderer* renderer = Engine::getInstance()->renderer;
    const Vector3D lightSourcePos(renderer->lightPosition.x, renderer->lightPosition.y,
                                  renderer->lightPosition.z);
    drawSun(lightSourcePos);
    if (renderer->frustum->sphereInFrustum(lightSourcePos, kSunRadius) == Frustum::OUTSIDE) {
        return;
    }
    const Camera* camera = renderer->camera;
    const Vector3D campos = camera->eye();
    const float distance = (campos - lightSourcePos).length();
    Vector3D lookat = camera->lookPoint() - campos;
    lookat.normalize();
    const Vector3D ptIntersect = campos + lookat * distance;
    Vector3D vLightSourceToIntersect = ptIntersect - lightSourcePos;
    const float lineLength = vLightSourceToIntersect.length();
    // Looking straight at the sun the line has no direction: the line elements then sit at the sun.
    if (lineLength > 0.0f) {
        vLightSourceToIntersect.normalize();
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    if (!renderer->camera->isOccluded(lightSourcePos)) {
        for (const FlareElement& e : kFlareElements) {
            const Vector3D offset = e.factor == kAtSun ? Vector3D(0.0f, 0.0f, 0.0f)
                                                       : vLightSourceToIntersect * (lineLength * e.factor);
            drawElement(e.r, e.g, e.b, e.a, lightSourcePos + offset, e.scale);
        }
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Lit by the scene's light; the diffuse alpha drives the additive blending.
void LensFlare::drawElement(float r, float g, float b, float a, Vector3D position, float scale) {
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    const float diffuse[4] = {r * 1.5f, g * 1.3f, b * 0.6f, a * 0.3f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, diffuse);
    drawSolidSphere(scale * kFlareUnitRadius, kFlareSlices);
    glMaterialfv(GL_FRONT, GL_AMBIENT, Engine::getInstance()->renderer->defaultAmbient);
    glPopMatrix();
}
