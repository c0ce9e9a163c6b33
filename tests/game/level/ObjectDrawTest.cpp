// The 3D object in the real level: placement read back from OpenGL, culling, materials and the
// goal's win and loss test.
#include "LevelFixture.h"

#include "AIObject3D.h"
#include "Engine.h"
#include "FBXModel.h"
#include "Frustum.h"
#include "GlWindow.h"
#include "HUD.h"
#include "InputManager.h"
#include "Object3D.h"
#include "Physics.h"
#include "Renderer.h"
#include "Scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Matrix = std::array<float, 16>;

// The modelview matrix that applyTransform makes from the identity.
Matrix placementOf(Object3D& object) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    object.applyTransform();
    Matrix m;
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    glPopMatrix();
    return m;
}

// Where the matrix takes the point (x, y, z, w).
Vector3D apply(const Matrix& m, float x, float y, float z, float w = 1) {
    return Vector3D(m[0] * x + m[4] * y + m[8] * z + m[12] * w, m[1] * x + m[5] * y + m[9] * z + m[13] * w,
                    m[2] * x + m[6] * y + m[10] * z + m[14] * w);
}

void expectVector(const Vector3D& actual, float x, float y, float z) {
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
    EXPECT_NEAR(actual.z, z, 1e-4f);
}

// A free object is placed at its position and turned by its rotations about X, then Y, then Z, the
// rotations applied to the model in the order Z, Y, X.
TEST(ObjectPlacement, FreeObjectsTranslateThenRotate) {
    level();
    Object3D object;
    object.position = Vector3D(1, 2, 3);
    object.rotY = 90;
    Matrix m = placementOf(object);
    expectVector(apply(m, 0, 0, 0), 1, 2, 3);
    expectVector(apply(m, 1, 0, 0, 0), 0, 0, -1);
    object.rotY = 0;
    object.rotX = 90;
    object.rotZ = 90;
    m = placementOf(object);
    // Z first, then X.
    expectVector(apply(m, 1, 0, 0, 0), 0, 0, 1);
}

// An actor's pose carries the whole placement; the object's own rotations play no part.
TEST(ObjectPlacement, ActorsArePlacedByTheirPoseAlone) {
    Object3D* canyon = findObject("canyon1");
    ASSERT_NE(canyon, nullptr);
    canyon->rotY = 45;
    const Matrix m = placementOf(*canyon);
    canyon->rotY = 0;
    expectVector(apply(m, 0, 0, 0), -270, 15.5f, -350);
    // Turned 90 degrees about Y.
    expectVector(apply(m, 1, 0, 0, 0), 0, 0, -1);
}

// A character is drawn from half a unit below its capsule's centre, turned by its yaw; the player's
// model is turned a further -90 degrees.
TEST(ObjectPlacement, CharactersHangBelowTheirControllerCentre) {
    Scene* scene = level().scene;
    struct Case {
        Object3D* object;
        float extraTurn;
    };
    for (const Case& c : {Case{scene->player, -90}, Case{scene->sheep[0], 0}}) {
        SCOPED_TRACE(c.object->name);
        c.object->rotY = 30;
        const Matrix m = placementOf(*c.object);
        const NxVec3 centre = c.object->controller->getActor()->getGlobalPosition();
        expectVector(apply(m, 0, 0, 0), centre.x, centre.y - 0.5f, centre.z);
        const float a = (30 + c.extraTurn) * 3.14159265f / 180;
        expectVector(apply(m, 1, 0, 0, 0), std::cos(a), 0, -std::sin(a));
    }
}

// The frustum looks down -z from the origin; the far plane ends it at 10000.
void lookDownMinusZ() {
    Frustum* frustum = level().renderer->frustum;
    frustum->setCamInternals(45, 4.0f / 3, 1, 10000);
    frustum->setCamDef(Vector3D(0, 0, 0), Vector3D(0, 0, -1), Vector3D(0, 1, 0));
}

// Whether draw got past its checks: the object's own ambient colour reaches OpenGL only then.
bool drawReachesOpenGl(Object3D& object) {
    const float cleared[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT, GL_AMBIENT, cleared);
    object.setAmbient(0.25f, 0.5f, 0.75f, 1);
    glPushMatrix();
    object.draw();
    glPopMatrix();
    float ambient[4];
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    return ambient[0] == 0.25f && ambient[2] == 0.75f;
}

TEST(ObjectDrawing, CullingSkipsOnlyObjectsWithARadiusOutsideTheView) {
    level();
    lookDownMinusZ();
    InputManager* input = InputManager::getInstance();
    struct Case {
        bool culling;
        float radius;
        float z;
        bool visible;
        bool drawn;
    };
    const Case cases[] = {
        {true, 1, -50, true, true}, {true, 1, 50, true, false},   {true, 0, 50, true, true},
        {false, 1, 50, true, true}, {true, 1, -50, false, false}, {true, 60, 50, true, true},
    };
    const bool culling = input->culling;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "culling " << c.culling << " radius " << c.radius << " z " << c.z);
        input->culling = c.culling;
        Object3D object;
        object.position = Vector3D(0, 0, c.z);
        object.boundingRadius = c.radius;
        object.visible = c.visible;
        EXPECT_EQ(drawReachesOpenGl(object), c.drawn);
    }
    input->culling = culling;
}

// What a drawing hands to OpenGL, read back in feedback mode: window positions of every vertex.
std::vector<float> feedbackOf(Object3D& object) {
    const std::vector<float> positions = recordFeedback(GL_3D, 1 << 18, [&] { object.draw(); });
    EXPECT_FALSE(positions.empty()) << "nothing drawn, or more than the buffer holds";
    return positions;
}

// A character standing still shows its model's first pose, whatever pose the shared model's clock has
// reached; a moving one shows the clock's pose.
TEST(ObjectDrawing, IdleAnimatedObjectsShowTheFirstPose) {
    Scene* scene = level().scene;
    FBXModel* model = scene->wolfModel;
    ASSERT_TRUE(model->animated);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Object3D character;
    character.setModel(model);
    character.position = Vector3D(0, -1, -12);
    model->frame = 8;

    character.idlePose = true;
    const std::vector<float> standing = feedbackOf(character);
    character.idlePose = false;
    const std::vector<float> running = feedbackOf(character);
    model->frame = 0;
    const std::vector<float> firstPose = feedbackOf(character);
    EXPECT_TRUE(standing == firstPose);
    EXPECT_FALSE(running == firstPose) << "pose 8 is not the first";
}

std::array<float, 4> material(GLenum face, GLenum name) {
    std::array<float, 4> value;
    glGetMaterialfv(face, name, value.data());
    return value;
}

// The object's colours go to the face it names; a model's own material takes their place.
TEST(ObjectDrawing, MaterialsGoToTheObjectsFaceAndTheModelsWin) {
    Scene* scene = level().scene;
    InputManager::getInstance()->culling = false;
    Object3D object;
    object.materialFace = GL_BACK;
    object.setAmbient(0.1f, 0.2f, 0.3f, 1);
    object.setDiffuse(0.4f, 0.5f, 0.6f, 1);
    object.setSpecular(0.7f, 0.8f, 0.9f, 1);
    object.setShininess(33);
    object.setColor(0.3f, 0.6f, 0.9f, 0.5f);
    glPushMatrix();
    object.draw();
    glPopMatrix();
    EXPECT_EQ(material(GL_BACK, GL_AMBIENT), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(material(GL_BACK, GL_DIFFUSE), (std::array<float, 4>{0.4f, 0.5f, 0.6f, 1}));
    EXPECT_EQ(material(GL_BACK, GL_SPECULAR), (std::array<float, 4>{0.7f, 0.8f, 0.9f, 1}));
    float shininess = 0;
    glGetMaterialfv(GL_BACK, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 33);
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[1], 0.6f);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));

    FBXModel* model = scene->sphereModel;
    ASSERT_TRUE(model->hasDiffuse) << "the demo sphere names its diffuse colour";
    object.setModel(model);
    glPushMatrix();
    object.draw();
    glPopMatrix();
    EXPECT_EQ(material(GL_BACK, GL_DIFFUSE), (std::array<float, 4>{model->diffuse[0], model->diffuse[1],
                                                                   model->diffuse[2], model->diffuse[3]}));
}

// The goal's test: lost without live sheep, won with three sheep closer than 15 to it, a dead sheep
// counting where it died; both messages when both hold, the win last.
TEST(Goal, WinAndLossFollowTheFlock) {
    Scene* scene = level().scene;
    Object3D* goal = findObject("FIN");
    ASSERT_NE(goal, nullptr);
    const std::string& message = scene->hud->messageText->text;
    const std::string won = "you won the game. hooray. press ESC to exit.";
    const std::string lost = "you lost. hah. press ESC to exit.";
    auto placeSheep = [&](int i, float offset) {
        scene->sheep[i]->position = goal->position + Vector3D(offset, 0, 0);
    };
    for (int i = 0; i < 6; ++i) {
        placeSheep(i, 100);
    }

    scene->hud->showMessage("", 1);
    goal->update(0.1f);
    EXPECT_EQ(message, "") << "six live sheep far away";

    placeSheep(0, 14.99f);
    placeSheep(1, -3);
    placeSheep(2, 15.0f);
    goal->update(0.1f);
    EXPECT_EQ(message, "") << "a sheep exactly 15 away does not count";

    placeSheep(2, 0);
    goal->update(0.1f);
    EXPECT_EQ(message, won);

    scene->hud->showMessage("", 1);
    scene->sheepCount = 0;
    placeSheep(2, 100);
    goal->update(0.1f);
    EXPECT_EQ(message, lost);

    placeSheep(2, 1); // all dead, three of them died near the goal
    goal->update(0.1f);
    EXPECT_EQ(message, won) << "the win comes after the loss in the same frame";
    EXPECT_EQ(goal->position.x, -110.0f) << "the goal does not move";
}

} // namespace
