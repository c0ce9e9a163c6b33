/*
 * Scene objects take their place from one of three sources: a character controller, a physics
 * actor, or their own velocity and acceleration. update copies the position from the controller or
 * actor, or else integrates it. applyTransform builds the matching OpenGL transform, and draw then
 * adds materials and the model. Goal objects only check for the end of the game. createActor and
 * createController need the engine's physics, and leavePlay releases any controller and actor
 * before the object is detached and kept as spent.
 */
#include "Object3D.h"

#include "AIObject3D.h"
#include "Engine.h"
#include "FBXModel.h"
#include "Frustum.h"
#include "InputManager.h"
#include "Logfile.h"
#include "Matrix4x4.h"
#include "Physics.h"
#include "Renderer.h"
#include "Scene.h"
#include "SpentObjects.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
// A sheep closer than this to the goal counts toward the win.
constexpr float kGoalRadius = 15.0f;
constexpr int kSheepForWin = 3;
// Multiplies the controller's walk displacement, together with dt and the engine's game speed.
constexpr float kControllerSpeedFactor = 5.0f;

// Computed in double, then narrowed: 90 degrees gives about 1.5708.
float radians(float degrees) {
    return static_cast<float>(degrees * kPi / 180.0);
}

Vector3D rotated(const Vector3D& v, const Matrix4x4& rotation) {
    Vector3D out;
    rotation.transform(v, out);
    return out;
}

// Starts from a freshly constructed identity matrix, so no earlier rotation carries over.
Vector3D rotatedAboutY(const Vector3D& v, float degrees) {
    Matrix4x4 rotation;
    return rotated(v, rotation.setRotationY(radians(degrees)));
}

// target must hold at least four floats.
void setColour(float* target, float r, float g, float b, float a) {
    target[0] = r;
    target[1] = g;
    target[2] = b;
    target[3] = a;
}

// Multiplies onto the current OpenGL matrix, so the pose composes with the camera transform
// already there.
void glMultActorPose(const NxActor& actor) {
    float matrix[16];
    actor.getGlobalPose().getColumnMajor44(matrix);
    glMultMatrixf(matrix);
}

Vector3D toVector(const NxVec3& v) {
    return Vector3D(v.x, v.y, v.z);
}

Physics* physics() {
    return Engine::getInstance()->physics;
}

} // namespace

Object3D::Object3D()
    : position(0, 0, 0), previousPosition(0, 0, 0), direction(0, 0, -1), acceleration(0, 0, 0),
      velocity(0, 0, 0), up(0, 1, 0), materialFace(GL_FRONT), rotX(0), rotY(0), rotZ(0), yawOffset(0),
      stopped(false), boundingRadius(0), kind(KIND_PLAIN), model(nullptr), actor(nullptr),
      controller(nullptr), controllerVelocity(0, 0, 0),
      idlePose(false), colour{0, 0, 0, 1}, ambient{0, 0, 0, 1}, diffuse{0, 0, 0, 1}, specular{0, 0, 0, 1},
      shininess(0), useColor(false), useAmbient(false), useDiffuse(false), useSpecular(false),
      useShininess(false) {
    is3D = true;
}

// ---- update ------------------------------------------------------------------------------------

void Object3D::update(float dt) {
    // The branches exclude each other: a goal never moves, and a controller takes precedence over
    // an actor.
    if (kind == KIND_GOAL) {
        testGameEnd();
    } else if (controller) {
        position = toVector(controller->getActor()->getGlobalPosition());
        // The walk velocity is used up by the frame's move, so it must be set again before the
        // next moveController.
        controllerVelocity = Vector3D(0, 0, 0);
    } else if (actor) {
        position = toVector(actor->getGlobalPosition());
    } else {
        // Velocity is updated first, then position. With velocity 0, acceleration (0,-10,0) and dt
        // 0.1, velocity becomes (0,-1,0) and the position drops 0.1.
        velocity += acceleration * dt;
        previousPosition = position;
        position += velocity * dt;
    }
}

// Loss first, then win, in every frame in which they hold: the message stays up while play goes on.
void Object3D::testGameEnd() {
    Scene* scene = Engine::getInstance()->level();
    if (scene->sheepCount < 1) {
        Engine::getInstance()->gameOver(false);
    }
    // A dead sheep counts at the place where it died.
    int sheepAtGoal = 0;
    for (const AIObject3D* sheep : scene->sheep) {
        // Only strictly closer sheep count: one at 14.9 units counts, one at 15 does not.
        if ((sheep->position - position).length() < kGoalRadius) {
            ++sheepAtGoal;
        }
    }
    if (sheepAtGoal >= kSheepForWin) {
        Engine::getInstance()->gameOver(true);
    }
}

// ---- placement and facing ------------------------------------------------------------------------

void Object3D::applyTransform() {
    // Only the controller and plain branches apply the rot fields; an actor is placed by its pose
    // alone.
    if (controller) {
        glMultActorPose(*controller->getActor());
        // The model's origin is at its feet, half a unit below the capsule's centre.
        glTranslatef(0.0f, -0.5f, 0.0f);
        glRotatef(rotX, 1, 0, 0);
        glRotatef(rotY, 0, 1, 0);
        if (kind == KIND_PLAYER) {
            // The player's model faces -Z where the others face +X at yaw 0.
            glRotatef(-90.0f, 0, 1, 0);
        }
        glRotatef(rotZ, 0, 0, 1);
    } else if (actor) {
        glMultActorPose(*actor);
    } else {
        // OpenGL applies these to vertices in reverse order: rotZ first, then rotY, then rotX, and
        // the translation last.
        glTranslatef(position.x, position.y, position.z);
        glRotatef(rotX, 1, 0, 0);
        glRotatef(rotY, 0, 1, 0);
        glRotatef(rotZ, 0, 0, 1);
    }
}

void Object3D::setPosition(Vector3D p) {
    position = p;
}

Vector3D Object3D::getPosition() const {
    return position;
}

void Object3D::setDirection(Vector3D d) {
    direction = d;
    const float length = d.length();
    // The negated test also turns away a NaN length.
    if (!(length > 0.0f)) {
        // No way to face: the object keeps its yaw.
        return;
    }
    // Yaw comes from the XZ heading: (1,0,0) gives 0 degrees and (0,0,-1) gives 90, and then
    // yawOffset is added.
    const double yaw = std::atan2(-static_cast<double>(d.z / length), static_cast<double>(d.x / length));
    rotY = static_cast<float>(yaw * 180.0 / kPi + yawOffset);
}

Vector3D Object3D::getDirection() const {
    return direction;
}

void Object3D::turn(float degrees) {
    // Going through setDirection keeps rotY and yawOffset in step with the turned direction.
    setDirection(rotatedAboutY(direction, degrees));
}

void Object3D::setOrientationY(float degrees) {
    if (!actor) {
        return;
    }
    const float a = radians(degrees);
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Replaces the actor's whole orientation with a pure Y rotation, dropping any tilt it had.
    actor->setGlobalOrientation(NxMat33(NxVec3(c, 0, s), NxVec3(0, 1, 0), NxVec3(-s, 0, c)));
}

void Object3D::setModel(FBXModel* m) {
    model = m;
}

void Object3D::setBoundingRadius(float radius) {
    // A radius of zero or less exempts the object from frustum culling in isCulled.
    boundingRadius = radius;
}

// ---- drawing -----------------------------------------------------------------------------------

void Object3D::draw() {
    if (!visible || isCulled()) {
        return;
    }
    // With colour material off, glColor no longer overrides the glMaterial settings below.
    glDisable(GL_COLOR_MATERIAL);
    applyTransform();
    if (useColor) {
        glColor4fv(colour);
    }
    applyMaterial(useAmbient, GL_AMBIENT, ambient);
    applyMaterial(useDiffuse, GL_DIFFUSE, diffuse);
    applyMaterial(useSpecular, GL_SPECULAR, specular);
    applyShininess(useShininess, shininess);
    if (!model) {
        return;
    }
    // The model's own colours take the place of the object's.
    applyMaterial(model->hasAmbient, GL_AMBIENT, model->ambient);
    applyMaterial(model->hasDiffuse, GL_DIFFUSE, model->diffuse);
    applyMaterial(model->hasSpecular, GL_SPECULAR, model->specular);
    applyShininess(model->hasShininess, model->shininess);
    // An animated model holds its first frame while the object is in its idle pose.
    if (model->animated && idlePose) {
        model->drawFirstFrame();
    } else {
        model->draw();
    }
}

bool Object3D::isCulled() const {
    // Culls only when the global switch is on and the radius is positive. The test uses position,
    // which update keeps in step with the controller or actor.
    if (!InputManager::getInstance()->culling || boundingRadius <= 0.0f) {
        return false;
    }
    const Frustum* frustum = Engine::getInstance()->renderer->frustum;
    return frustum->sphereInFrustum(position, boundingRadius) == Frustum::OUTSIDE;
}

void Object3D::applyMaterial(bool use, GLenum name, const float* value) const {
    if (use) {
        glMaterialfv(materialFace, name, value);
    }
}

void Object3D::applyShininess(bool use, float value) const {
    if (use) {
        glMaterialf(materialFace, GL_SHININESS, value);
    }
}

// ---- physics -----------------------------------------------------------------------------------

void Object3D::createActor(float height, float radius) {
    actor = physics()->createCapsuleActor(this, height, radius);
    // On failure, actor stays null and update falls back to integrating velocity.
    if (!actor) {
        Logfile::getInstance()->write("no physics actor for ", name.c_str());
    }
}

// The body is released inside the step's contact reports too; the physics frees it once they are out,
// so nothing may reach it through this object any more.
void Object3D::leavePlay(List& objects) {
    if (controller) {
        physics()->controllerManager->releaseController(*controller);
        // Each field is nulled at once, so update and applyTransform fall back to the plain
        // branch.
        controller = nullptr;
    }
    if (actor) {
        physics()->scene->releaseActor(*actor);
        actor = nullptr;
    }
    objects.detach(this);
    // The object is handed to keepSpent rather than deleted here.
    keepSpent(this);
}

void Object3D::createController(float height, float radius) {
    controller = physics()->createCapsuleController(this, height, radius);
    if (!controller) {
        Logfile::getInstance()->write("no character controller for ", name.c_str());
        return;
    }
    // The controller's position is its capsule's centre, half its height above the object's feet.
    controller->setPosition(NxExtendedVec3(position.x, position.y + height / 2.0, position.z));
    controller->setCollision(true);
}

void Object3D::setControllerVelocity(Vector3D v) {
    if (controller) {
        // Without a controller, the velocity is dropped.
        controllerVelocity = v;
    }
}

void Object3D::moveController(float dt) {
    if (!controller) {
        return;
    }
    // Gravity goes in whole with every move; the controller stops the fall on the ground.
    const Vector3D walk = controllerVelocity * dt * kControllerSpeedFactor *
                          static_cast<float>(Engine::getInstance()->gameSpeed);
    const NxVec3 displacement = NxVec3(walk.x, walk.y, walk.z) + gravity;
    NxU32 collisionFlags = 0;
    // Moves against the groups in kControllerActiveGroups; the collision flags it reports are not
    // read.
    controller->move(displacement, kControllerActiveGroups, 1e-7f, collisionFlags, 1.0f, nullptr);
}

// ---- facilities --------------------------------------------------------------------------------

void Object3D::setColor(float r, float g, float b, float a) {
    setColour(colour, r, g, b, a);
    useColor = true;
}

void Object3D::setRotX(float degrees) {
    rotX = degrees;
}

float Object3D::getRotX() const {
    return rotX;
}

void Object3D::setRotY(float degrees) {
    rotY = degrees;
}

float Object3D::getRotY() const {
    return rotY;
}

void Object3D::setRotZ(float degrees) {
    rotZ = degrees;
}

void Object3D::setVelocity(Vector3D v) {
    velocity = v;
}

Vector3D Object3D::getVelocity() const {
    return velocity;
}

void Object3D::setAcceleration(Vector3D a) {
    acceleration = a;
}

Vector3D Object3D::getAcceleration() const {
    return acceleration;
}

void Object3D::setAmbient(float r, float g, float b, float a) {
    setColour(ambient, r, g, b, a);
    useAmbient = true;
}

void Object3D::setDiffuse(float r, float g, float b, float a) {
    setColour(diffuse, r, g, b, a);
    useDiffuse = true;
}

void Object3D::setSpecular(float r, float g, float b, float a) {
    setColour(specular, r, g, b, a);
    useSpecular = true;
}

void Object3D::setShininess(float s) {
    shininess = s;
    useShininess = true;
}

void Object3D::stop() {
    velocity = Vector3D(0, 0, 0);
    acceleration = Vector3D(0, 0, 0);
    stopped = true;
}

// Resets only the flag; velocity and acceleration stay zero until they are set again.
void Object3D::clearStopped() {
    stopped = false;
}

// Swings the position about the world Y axis through the origin, not about the object itself;
// direction is left as it was.
void Object3D::orbit(float degrees) {
    position = rotatedAboutY(position, degrees);
    rotY += degrees;
}

// Rotates about the world X axis. setDirection then recomputes rotY from the pitched direction,
// overriding any rotY set before.
void Object3D::pitch(float degrees) {
    Matrix4x4 rotation;
    rotation.setRotationX(radians(degrees));
    const Vector3D newUp = rotated(up, rotation);
    rotX += degrees;
    setDirection(rotated(direction, rotation));
    up = newUp;
}
