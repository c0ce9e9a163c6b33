#include "Renderer.h"

#include "Camera.h"
#include "DebugRenderer.h"
#include "Engine.h"
#include "Frustum.h"
#include "LensFlare.h"
#include "List.h"
#include "Object3D.h"
#include "Scene.h"

#include "NxControllerManager.h"
#include "NxPhysics.h"

#include <GL/glut.h>

namespace {

// The camera follows this far behind the player.
const float kFollowDistance = 5.0f;

// Where the camera looks: the player's controller actor when it has one, else its own position.
Vector3D followedPoint(const Object3D* player) {
    if (player->controller != nullptr) {
        const NxVec3 p = player->controller->getActor()->getGlobalPosition();
        return Vector3D(p.x, p.y, p.z);
    }
    return player->position;
}

} // namespace

Renderer::Renderer(Scene* level)
    : scene(level), camera(new Camera()), debugDraw(false), lensFlare(new LensFlare()),
      debugRenderer(nullptr), frustum(nullptr), lightPosition(70.0f, 35.0f, 70.0f),
      defaultAmbient(0.4f, 0.4f, 0.4f, 1.0f) {
    init();
}

Renderer::Renderer() : Renderer(new Scene()) {}

void Renderer::init() {
    lightPosition = Vec3(70.0f, 35.0f, 70.0f);
    debugDraw = false;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT, GL_SPECULAR, WHITE);
    glMaterialf(GL_FRONT, GL_SHININESS, 16.0f);
}

void Renderer::reshape() {
    const int width = Engine::screenWidth;
    const int height = Engine::screenHeight;
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    glViewport(0, 0, width, height);
    Camera::loadPerspective();
    frustum->setCamInternals(Camera::kFieldOfView, ratio, static_cast<float>(Engine::zNear),
                             static_cast<float>(Engine::zFar));
}

// Set while the modelview is the identity, so the light keeps its place relative to the viewer.
void Renderer::placeLight() {
    const float position[4] = {lightPosition.x, lightPosition.y, lightPosition.z, 1.0f};
    glLightfv(GL_LIGHT1, GL_POSITION, position);
    glLightfv(GL_LIGHT1, GL_AMBIENT, WHITE * 0.2f);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, WHITE);
    glLightfv(GL_LIGHT1, GL_SPECULAR, WHITE);
}

// The camera stands behind the player along its facing direction; the frustum is placed from the
// same eye and centre as the view transform.
void Renderer::followPlayer() {
    const Object3D* player = scene->player;
    const Vector3D target = followedPoint(player);
    camera->target = target;
    Vector3D facing = player->direction;
    facing.normalize();
    camera->setPosition(target - facing * kFollowDistance);
    camera->up = player->up;
    camera->draw();
    frustum->setCamDef(camera->eye(), camera->lookPoint(), camera->up);
}

void Renderer::render() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSetCursor(GLUT_CURSOR_NONE);
    glLoadIdentity();
    placeLight();
    if (scene->player != nullptr) {
        followPlayer();
    }
    if (debugDraw && debugRenderer != nullptr) {
        debugRenderer->render();
    }
    drawScene();
    lensFlare->render();
    glutPostRedisplay();
}

void Renderer::drawScene() {
    defaultAmbient = Color(0.4f, 0.4f, 0.4f, 1.0f);
    scene->objects->draw();
}

namespace {

// The display lists of the test arrangement, built on its first drawing.
struct TestSceneLists {
    GLuint box = 0;
    GLuint torus = 0;
    GLuint sphere = 0;
};

GLuint compileList(void (*draw)()) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    draw();
    glEndList();
    return list;
}

void drawFlatBox() {
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    glPushMatrix();
    glScalef(20.0f, 0.5f, 20.0f);
    glutSolidCube(1.0);
    glPopMatrix();
}

void drawTorus() {
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glutSolidTorus(0.5, 2.0, 24, 36);
}

void drawSphere() {
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    glutSolidSphere(1.0, 24, 24);
}

} // namespace

// A fixed arrangement for checking the view and the lighting without a level.
void Renderer::drawTestScene(float angle) {
    static TestSceneLists lists;
    if (lists.box == 0) {
        lists.box = compileList(drawFlatBox);
        lists.torus = compileList(drawTorus);
        lists.sphere = compileList(drawSphere);
    }
    glCallList(lists.box);
    glPushMatrix();
    glTranslatef(0.0f, 3.0f, 0.0f);
    glCallList(lists.torus);
    glPopMatrix();
    glPushMatrix();
    glRotatef(angle, 0.0f, 1.0f, 0.0f);
    const float corners[4][2] = {{6.0f, 6.0f}, {-6.0f, 6.0f}, {-6.0f, -6.0f}, {6.0f, -6.0f}};
    for (const auto& corner : corners) {
        glPushMatrix();
        glTranslatef(corner[0], 1.5f, corner[1]);
        glCallList(lists.sphere);
        glPopMatrix();
    }
    glPopMatrix();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void drawNode(Node* node) {
    node->draw();
}
