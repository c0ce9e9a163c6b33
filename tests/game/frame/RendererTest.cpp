// The renderer's fixed state, projection and camera placement, the camera's depth test and the lens
// flare, in the real level's window.
#include "Renderer.h"
#include "Camera.h"
#include "DebugRecord.h"
#include "DebugRenderer.h"
#include "Engine.h"
#include "Frustum.h"
#include "GlWindow.h"
#include "LensFlare.h"
#include "LevelFixture.h"
#include "List.h"
#include "Object3D.h"
#include "Physics.h"
#include "Scene.h"

#include "NxControllerManager.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

struct Matrix {
    GLdouble m[16];
};

Matrix currentMatrix(GLenum which) {
    Matrix result;
    glGetDoublev(which, result.m);
    return result;
}

// The matrix that the given calls leave on a fresh identity, through the GL's own maths.
template <typename Build>
Matrix builtMatrix(Build build) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    build();
    const Matrix result = currentMatrix(GL_MODELVIEW_MATRIX);
    glPopMatrix();
    return result;
}

void expectMatrixNear(const Matrix& expected, const Matrix& actual, double tolerance) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(expected.m[i], actual.m[i], tolerance) << "element " << i;
    }
}

struct Window {
    GLdouble x, y, z;
};

// Where the world point lands in the window under the current matrices and viewport.
Window project(const Vector3D& p) {
    GLint viewport[4];
    GLdouble modelview[16];
    GLdouble projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    Window w{};
    gluProject(p.x, p.y, p.z, modelview, projection, viewport, &w.x, &w.y, &w.z);
    return w;
}

void expectVectorNear(const Vector3D& expected, const Vector3D& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture = &level();
        renderer = fixture->renderer;
        camera = renderer->camera;
    }

    // Puts the player's controller, and so the camera's target, at p facing d.
    void placePlayer(const Vector3D& p, const Vector3D& d) {
        Object3D* player = fixture->scene->player;
        player->controller->setPosition(NxExtendedVec3(p.x, p.y, p.z));
        fixture->physics->controllerManager->updateControllers();
        player->setPosition(p);
        player->setDirection(d);
    }

    LevelFixture* fixture = nullptr;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

TEST_F(RendererTest, InitSetsTheFixedStateOfTheRun) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_COLOR_MATERIAL);
    renderer->debugDraw = true;
    renderer->init();
    EXPECT_FALSE(renderer->debugDraw);
    EXPECT_EQ(Vec3(70.0f, 35.0f, 70.0f), renderer->lightPosition);
    for (GLenum capability : {GL_DEPTH_TEST, GL_CULL_FACE, GL_NORMALIZE, GL_COLOR_MATERIAL}) {
        EXPECT_TRUE(glIsEnabled(capability)) << capability;
    }
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(GL_LEQUAL, value);
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(GL_BACK, value);
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(GL_SMOOTH, value);
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &value);
    EXPECT_EQ(GL_FRONT, value);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &value);
    EXPECT_EQ(GL_AMBIENT_AND_DIFFUSE, value);
    GLfloat specular[4];
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    EXPECT_EQ(1.0f, specular[0] * specular[1] * specular[2] * specular[3]);
    GLfloat shininess = 0.0f;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(16.0f, shininess);
}

TEST_F(RendererTest, ReshapeOf800By600SetsTheProjectionAndAFrustumOfRatioFourThirds) {
    const int width = Engine::screenWidth;
    const int height = Engine::screenHeight;
    Engine::screenWidth = 800;
    Engine::screenHeight = 600;
    renderer->reshape();

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(800, viewport[2]);
    EXPECT_EQ(600, viewport[3]);
    const Matrix expected = builtMatrix([] { gluPerspective(45.0, 800.0 / 600.0, 1.0, 10000.0); });
    expectMatrixNear(expected, currentMatrix(GL_PROJECTION_MATRIX), 1e-9);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(GL_MODELVIEW, mode);
    EXPECT_FLOAT_EQ(4.0f / 3.0f, renderer->frustum->ratio);
    EXPECT_FLOAT_EQ(45.0f, renderer->frustum->angle);
    EXPECT_FLOAT_EQ(1.0f, renderer->frustum->nearD);
    EXPECT_FLOAT_EQ(10000.0f, renderer->frustum->farD);

    Engine::screenWidth = width;
    Engine::screenHeight = height;
    renderer->reshape();
}

// The light is set before the view, so it keeps its place relative to the eye wherever the camera goes.
TEST_F(RendererTest, CameraLooksFromBehindAndAboveThePlayerWithTheFrustumAndTheLightPlacedFromIt) {
    placePlayer(Vector3D(0.0f, 5.0f, 0.0f), Vector3D(0.0f, 0.0f, -2.0f));
    camera->heightOffset = 0.0f;
    renderer->render();

    expectVectorNear(Vector3D(0.0f, 5.0f, 5.0f), camera->position, 1e-4f);
    expectVectorNear(Vector3D(0.0f, 5.0f, 0.0f), camera->target, 1e-4f);
    expectVectorNear(Vector3D(0.0f, 7.0f, 5.0f), camera->eye(), 1e-4f);
    expectVectorNear(Vector3D(0.0f, 7.0f, 0.0f), camera->lookPoint(), 1e-4f);
    const Matrix view = builtMatrix([] { gluLookAt(0.0, 7.0, 5.0, 0.0, 7.0, 0.0, 0.0, 1.0, 0.0); });
    expectMatrixNear(view, currentMatrix(GL_MODELVIEW_MATRIX), 1e-4);

    Frustum expected;
    expected.setCamInternals(45.0f, renderer->frustum->ratio, 1.0f, 10000.0f);
    expected.setCamDef(Vector3D(0.0f, 7.0f, 5.0f), Vector3D(0.0f, 7.0f, 0.0f), Vector3D(0.0f, 1.0f, 0.0f));
    expectVectorNear(expected.ntl, renderer->frustum->ntl, 1e-3f);
    expectVectorNear(expected.fbr, renderer->frustum->fbr, 1e-1f);

    GLfloat light[4];
    glGetLightfv(GL_LIGHT1, GL_POSITION, light);
    EXPECT_EQ(70.0f, light[0]);
    EXPECT_EQ(35.0f, light[1]);
    EXPECT_EQ(70.0f, light[2]);
    EXPECT_EQ(1.0f, light[3]);
}

// A level node that draws the shapes of a record through the debug drawing itself, so that its surface
// lies at exactly the depth of the debug data, as the level's own surfaces lie under their outlines.
class CoveringNode : public Node {
public:
    explicit CoveringNode(const NxDebugRenderable& shapes) : shapes(shapes) {}
    void draw() override { DebugRenderer().renderData(shapes); }

private:
    const NxDebugRenderable& shapes;
};

// With F9 the debug data is drawn first, so where the level lies at its depth the level shows.
TEST_F(RendererTest, TheLevelIsDrawnOverThePhysicsDebugData) {
    placePlayer(Vector3D(0.0f, 5.0f, 0.0f), Vector3D(0.0f, 0.0f, -1.0f));
    camera->heightOffset = 0.0f;
    // Facing the eye at (0, 7, 5) from 2 in front of it, across the window's centre.
    const NxVec3 a(-3.0f, 4.0f, 3.0f), b(3.0f, 4.0f, 3.0f), c(0.0f, 10.0f, 3.0f);
    DebugRecord debugShapes;
    debugShapes.triangles.push_back({a, b, c, 0xFF0000u});
    DebugRecord levelSurface;
    levelSurface.triangles.push_back({a, b, c, 0x00FF00u});
    DebugRenderer debug;
    debug.setRenderable(&debugShapes);
    DebugRenderer* physicsDebug = renderer->debugRenderer;
    renderer->debugRenderer = &debug;
    renderer->debugDraw = true;
    CoveringNode surface(levelSurface);
    fixture->scene->objects->attach(&surface);
    const int cx = Engine::screenWidth / 2;
    const int cy = Engine::screenHeight / 2;

    renderer->render();
    EXPECT_EQ((Rgba{0, 255, 0, 255}), readPixel(cx, cy)) << "the level over the debug data";
    surface.visible = false;
    renderer->render();
    EXPECT_EQ((Rgba{255, 0, 0, 255}), readPixel(cx, cy)) << "the debug data alone";

    fixture->scene->objects->detach(&surface);
    renderer->debugDraw = false;
    renderer->debugRenderer = physicsDebug;
}

TEST_F(RendererTest, CameraClampsItsHeightOffsetToThreeEitherWay) {
    struct Case {
        float offset;
        float clamped;
    };
    for (const Case c :
         {Case{5.0f, 3.0f}, Case{-7.0f, -3.0f}, Case{3.0f, 3.0f}, Case{-3.0f, -3.0f}, Case{1.5f, 1.5f}}) {
        SCOPED_TRACE(c.offset);
        placePlayer(Vector3D(0.0f, 5.0f, 0.0f), Vector3D(0.0f, 0.0f, -1.0f));
        camera->heightOffset = c.offset;
        renderer->render();
        EXPECT_EQ(c.clamped, camera->heightOffset);
        const double eyeY = 5.0 + c.clamped + 2.0;
        const Matrix view = builtMatrix([eyeY] { gluLookAt(0.0, eyeY, 5.0, 0.0, 7.0, 0.0, 0.0, 1.0, 0.0); });
        expectMatrixNear(view, currentMatrix(GL_MODELVIEW_MATRIX), 1e-4);
    }
    camera->heightOffset = 0.0f;
}

TEST_F(RendererTest, DefaultCameraLooksFromTwoUpAlongMinusZ) {
    Camera fresh;
    glLoadIdentity();
    fresh.draw();
    const Matrix view = builtMatrix([] { gluLookAt(0.0, 2.0, 0.0, 0.0, 2.0, -1.0, 0.0, 1.0, 0.0); });
    expectMatrixNear(view, currentMatrix(GL_MODELVIEW_MATRIX), 1e-6);
}

// A quad across the whole view at 10 units in front of the eye (perspective 1 to 100).
class OcclusionTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, 4.0 / 3.0, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void TearDown() override { renderer->reshape(); }

    static void drawQuad(float halfWidth, float z) {
        glDisable(GL_CULL_FACE);
        glBegin(GL_QUADS);
        glVertex3f(-halfWidth, -halfWidth, z);
        glVertex3f(halfWidth, -halfWidth, z);
        glVertex3f(halfWidth, halfWidth, z);
        glVertex3f(-halfWidth, halfWidth, z);
        glEnd();
        glEnable(GL_CULL_FACE);
    }

    static double windowDepth(const Vector3D& p) { return project(p).z; }
};

TEST_F(OcclusionTest, PointIsHiddenOnlyByDepthNearerByMoreThanOneThousandth) {
    drawQuad(2.0f, -10.0f);
    const double quadDepth = windowDepth(Vector3D(0.0f, 0.0f, -10.0f));
    const Vector3D justBehind(0.0f, 0.0f, -10.04f);
    const Vector3D clearlyBehind(0.0f, 0.0f, -10.3f);
    ASSERT_LT(windowDepth(justBehind) - quadDepth, 0.001);
    ASSERT_GT(windowDepth(clearlyBehind) - quadDepth, 0.001);

    EXPECT_FALSE(camera->isOccluded(Vector3D(0.0f, 0.0f, -9.0f)));
    EXPECT_FALSE(camera->isOccluded(justBehind));
    EXPECT_TRUE(camera->isOccluded(clearlyBehind));
    EXPECT_FALSE(camera->isOccluded(Vector3D(6.0f, 0.0f, -20.0f))) << "beside the quad the depth is cleared";
}

TEST_F(OcclusionTest, PointOutsideTheWindowOrBehindTheEyeIsNotHidden) {
    drawQuad(1000.0f, -10.0f);
    ASSERT_TRUE(camera->isOccluded(Vector3D(0.0f, 0.0f, -50.0f)));
    EXPECT_FALSE(camera->isOccluded(Vector3D(80.0f, 0.0f, -50.0f))) << "right of the window";
    EXPECT_FALSE(camera->isOccluded(Vector3D(0.0f, -80.0f, -50.0f))) << "below the window";
    ASSERT_GT(windowDepth(Vector3D(0.0f, 0.0f, 12.0f)), 1.0)
        << "behind the eye projects beyond the far plane";
    EXPECT_FALSE(camera->isOccluded(Vector3D(0.0f, 0.0f, 12.0f)));
    EXPECT_FALSE(camera->isOccluded(Vector3D(0.5f, 0.5f, 0.0f))) << "in the eye's plane";
}

// The lens flare drawn by itself under a view that the test sets, on a black image.
class LensFlareTest : public RendererTest {
protected:
    // Looks from the camera position (with the eye 2 and the height offset above it) at the target (2
    // above it), and places the frustum as the renderer does.
    void look(const Vector3D& position, const Vector3D& target, float heightOffset = 0.0f) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        camera->setPosition(position);
        camera->target = target;
        camera->up = Vector3D(0.0f, 1.0f, 0.0f);
        camera->heightOffset = heightOffset;
        camera->draw();
        renderer->frustum->setCamDef(camera->eye(), camera->lookPoint(), camera->up);
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        // As the scene's objects leave it for the flare.
        glDisable(GL_COLOR_MATERIAL);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }

    // The window pixel that the world point projects to.
    static std::pair<int, int> pixelOf(const Vector3D& p) {
        const Window w = project(p);
        return {static_cast<int>(w.x), static_cast<int>(w.y)};
    }

    static int windowLit() { return litPixels(0, 0, Engine::screenWidth, Engine::screenHeight); }

    const Vector3D sun{70.0f, 35.0f, 70.0f};
    // From the origin the sun is in view, off the centre, toward the upper right.
    const Vector3D beside{60.0f, 20.0f, 90.0f};
};

TEST_F(LensFlareTest, SunOutsideTheViewIsDrawnAloneAndLeavesBlendingAndDepthAlone) {
    look(Vector3D(0.0f, 0.0f, 0.0f), Vector3D(-70.0f, 0.0f, -70.0f));
    ASSERT_EQ(Frustum::OUTSIDE, renderer->frustum->sphereInFrustum(sun, 5.0f));
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    renderer->lensFlare->render();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(0, windowLit());
}

// Drawn over the scene, the flare leaves the next frame's objects their plain grey front ambient.
TEST_F(LensFlareTest, SunInViewDrawsTheFlareAcrossTheView) {
    look(Vector3D(0.0f, 0.0f, 0.0f), beside);
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT, black);
    renderer->lensFlare->render();
    GLfloat ambient[4];
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(renderer->defaultAmbient[c], ambient[c]) << "front ambient " << c;
    }
    const auto sunPixel = pixelOf(sun);
    EXPECT_GT(litPixels(sunPixel.first - 2, sunPixel.second - 2, 5, 5), 0);
    // Element 15 sits on the viewing axis, at the window's centre.
    const int cx = Engine::screenWidth / 2;
    const int cy = Engine::screenHeight / 2;
    EXPECT_EQ(25, litPixels(cx - 2, cy - 2, 5, 5));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(LensFlareTest, SunHiddenBehindTheSceneDrawsNoFlare) {
    look(Vector3D(0.0f, 0.0f, 0.0f), beside);
    // A dark wall between the eye and the sun, across the whole view.
    glDisable(GL_LIGHTING);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUADS);
    glVertex3f(-100.0f, -100.0f, 20.0f);
    glVertex3f(100.0f, -100.0f, 20.0f);
    glVertex3f(100.0f, 100.0f, 20.0f);
    glVertex3f(-100.0f, 100.0f, 20.0f);
    glEnd();
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(camera->isOccluded(sun));
    renderer->lensFlare->render();
    EXPECT_EQ(0, windowLit());
}

// The sixteen elements in drawing order: where each sits on the line from the sun (0) to the point on
// the viewing axis as far from the eye as the sun (1), its scale (radius 5 times it) and its colour.
struct FlareElement {
    float factor;
    float scale;
    float r, g, b, a;
};
const FlareElement kFlareElements[] = {
    {0.0f, 16.0f, 0.6f, 0.6f, 0.8f, 0.02f},     {0.0f, 16.0f, 0.6f, 0.6f, 0.8f, 0.05f},
    {0.0f, 3.5f, 0.8f, 0.8f, 1.0f, 0.5f},       {0.1f, 0.6f, 0.9f, 0.6f, 0.4f, 0.5f},
    {0.15f, 1.7f, 0.8f, 0.5f, 0.6f, 0.5f},      {0.175f, 0.83f, 0.9f, 0.2f, 0.1f, 0.5f},
    {0.285f, 1.6f, 0.7f, 0.7f, 0.4f, 0.5f},     {0.2755f, 0.8f, 0.9f, 0.9f, 0.2f, 0.5f},
    {0.4775f, 1.0f, 0.93f, 0.82f, 0.73f, 0.5f}, {0.49f, 1.4f, 0.7f, 0.6f, 0.5f, 0.5f},
    {0.65f, 1.8f, 0.7f, 0.8f, 0.3f, 0.5f},      {0.63f, 1.4f, 0.4f, 0.3f, 0.2f, 0.5f},
    {0.8f, 1.4f, 0.7f, 0.5f, 0.5f, 0.5f},       {0.7825f, 0.6f, 0.8f, 0.5f, 0.1f, 0.5f},
    {1.0f, 1.7f, 0.5f, 0.5f, 0.7f, 0.5f},       {0.975f, 2.0f, 0.4f, 0.1f, 0.9f, 0.5f},
};

using Colour = std::array<float, 4>;

// One sphere as the flare hands it to OpenGL, in world units.
struct DrawnSphere {
    Vector3D centre;
    float radius;
    Colour colour;
};

// The world box that the recording's orthographic view maps one to one onto a viewport of its size.
const float kRecordedHalfSize = 300.0f;
// The light model's ambient, the recording's only light: a sphere's colour is then its emission plus
// its ambient material times this, its alpha its diffuse alpha.
const float kRecordedAmbient = 0.5f;

// Reads the feedback buffer's lit vertices; the vertices of one sphere share one colour, and each sphere
// differs in colour from the one before.
std::vector<DrawnSphere> spheresOf(const std::vector<GLfloat>& feedback) {
    std::vector<std::vector<Vector3D>> points;
    std::vector<Colour> colours;
    for (std::size_t i = 0; i < feedback.size();) {
        if (static_cast<GLint>(feedback[i++]) != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token";
            break;
        }
        const GLint count = static_cast<GLint>(feedback[i++]);
        for (GLint v = 0; v < count; ++v, i += 7) {
            const Colour colour{feedback[i + 3], feedback[i + 4], feedback[i + 5], feedback[i + 6]};
            if (colours.empty() || colours.back() != colour) {
                colours.push_back(colour);
                points.emplace_back();
            }
            points.back().push_back(Vector3D(feedback[i] - kRecordedHalfSize,
                                             feedback[i + 1] - kRecordedHalfSize,
                                             kRecordedHalfSize * (1.0f - 2.0f * feedback[i + 2])));
        }
    }
    std::vector<DrawnSphere> spheres;
    for (size_t s = 0; s < points.size(); ++s) {
        Vector3D low = points[s][0];
        Vector3D high = points[s][0];
        for (const Vector3D& p : points[s]) {
            low = Vector3D(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Vector3D(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        const Vector3D centre = (low + high) * 0.5f;
        float radius = 0.0f;
        for (const Vector3D& p : points[s]) {
            radius = std::max(radius, (p - centre).length());
        }
        spheres.push_back({centre, radius, colours[s]});
    }
    return spheres;
}

// Runs the flare in feedback mode under the view that the last look placed, and returns its spheres in
// drawing order.
std::vector<DrawnSphere> recordFlare(LensFlare& flare) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, static_cast<GLsizei>(2 * kRecordedHalfSize),
               static_cast<GLsizei>(2 * kRecordedHalfSize));
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-kRecordedHalfSize, kRecordedHalfSize, -kRecordedHalfSize, kRecordedHalfSize, -kRecordedHalfSize,
            kRecordedHalfSize);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    for (GLenum light = GL_LIGHT0; light < GL_LIGHT0 + 8; ++light) {
        glDisable(light);
    }
    const Colour ambient{kRecordedAmbient, kRecordedAmbient, kRecordedAmbient, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
    const Colour black{0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black.data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, black.data());

    const std::vector<GLfloat> feedback = recordFeedback(GL_3D_COLOR, 1 << 22, [&] { flare.render(); });

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    EXPECT_FALSE(feedback.empty()) << "nothing drawn, or the feedback buffer overflowed";
    return spheresOf(feedback);
}

// The sun glows in its emission colour; each element has its place on the line through the view, its
// size and its colour, the ambient material and diffuse alpha the colour gives. Looking straight at the
// sun the line shrinks to the sun, and every element sits there.
TEST_F(LensFlareTest, EachElementHasItsPlaceOnTheLineItsSizeAndItsColour) {
    struct View {
        const char* name;
        Vector3D target;
    };
    for (const View& view :
         {View{"beside the sun", beside}, View{"straight at the sun", sun - Vector3D(0, 2, 0)}}) {
        SCOPED_TRACE(view.name);
        look(Vector3D(0.0f, 0.0f, 0.0f), view.target);
        const Vector3D eye(0.0f, 2.0f, 0.0f);
        Vector3D axis = view.target + Vector3D(0.0f, 2.0f, 0.0f) - eye;
        axis.normalize();
        const Vector3D lineEnd = eye + axis * (sun - eye).length();

        const std::vector<DrawnSphere> spheres = recordFlare(*renderer->lensFlare);
        ASSERT_EQ(spheres.size(), 17u) << "the sun and sixteen elements";
        expectVectorNear(sun, spheres[0].centre, 0.01f);
        EXPECT_NEAR(spheres[0].radius, 5.0f, 0.01f);
        const Colour emission{1.0f, 0.7f, 0.3f, 1.0f};
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(spheres[0].colour[c], emission[c], 1e-3f) << "sun colour " << c;
        }
        for (int k = 0; k < 16; ++k) {
            SCOPED_TRACE(testing::Message() << "element " << k + 1);
            const FlareElement& e = kFlareElements[k];
            const DrawnSphere& drawn = spheres[k + 1];
            expectVectorNear(sun + (lineEnd - sun) * e.factor, drawn.centre, 0.01f);
            EXPECT_NEAR(drawn.radius, 5.0f * e.scale, 0.01f);
            const Colour expected{1.5f * e.r * kRecordedAmbient, 1.3f * e.g * kRecordedAmbient,
                                  0.6f * e.b * kRecordedAmbient, 0.3f * e.a};
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(drawn.colour[c], expected[c], 1e-3f) << "colour " << c;
            }
        }
    }
}

// The flare takes the view's eye and centre: two cameras with one view, the first raised by its height
// offset and looking at a near centre, the second raised by its position and looking twice as far along
// the same axis, draw the same flare. An eye or a centre of the flare's own would tell them apart.
TEST_F(LensFlareTest, TheFlareTakesTheViewsEyeAndCentre) {
    look(Vector3D(0.0f, 0.0f, 0.0f), Vector3D(6.0f, 2.0f, 9.0f), 2.5f);
    ASSERT_NE(Frustum::OUTSIDE, renderer->frustum->sphereInFrustum(sun, 5.0f));
    // The flare leaves its last element's material behind, which the second sun would be lit with.
    glPushAttrib(GL_LIGHTING_BIT);
    renderer->lensFlare->render();
    glPopAttrib();
    const std::vector<unsigned char> nearCentre = readBackBuffer();
    EXPECT_GT(litPixels(Engine::screenWidth / 2 - 2, Engine::screenHeight / 2 - 2, 5, 5), 0) << "no flare";
    look(Vector3D(0.0f, 2.5f, 0.0f), Vector3D(12.0f, 1.5f, 18.0f));
    renderer->lensFlare->render();
    EXPECT_TRUE(nearCentre == readBackBuffer());
}

} // namespace
