#pragma once

#include "List.h"
#include "Vector3D.h"

#include <GL/gl.h>

class FBXModel;
class NxActor;
class NxController;

// The codes of Object3D::kind, tested by the game rules and the physics callbacks.
enum ObjectKind {
    KIND_PLAIN = 0,
    KIND_AGENT = 1,
    KIND_WOLF = 2,
    KIND_SHEEP = 3,
    KIND_ROCKET = 4,
    KIND_LEVEL = 5,
    KIND_PLAYER = 6,
    KIND_GOAL = 7,
};

// Base of every object placed in the 3D scene. It moves by its own velocity, as the pose of a physics
// actor, or as the position of a character controller, whichever it holds.
class Object3D : public Node {
public:
    Vector3D position;
    Vector3D previousPosition;
    Vector3D direction;
    Vector3D acceleration;
    Vector3D velocity;
    Vector3D up;
    GLenum materialFace;
    float rotX;
    float rotY;
    float rotZ;
    float yawOffset;
    bool stopped;
    // 0 or less: never culled.
    float boundingRadius;
    int kind;
    FBXModel* model;
    NxActor* actor;
    NxController* controller;
    Vector3D controllerVelocity;
    bool idlePose;
    float colour[4];
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float shininess;
    bool useColor;
    bool useAmbient;
    bool useDiffuse;
    bool useSpecular;
    bool useShininess;

    Object3D();
    void draw() override;
    void update(float dt) override;
    void applyTransform();

    void setPosition(Vector3D p);
    Vector3D getPosition() const;
    // Stores d as given; the yaw follows its heading, and a zero d keeps the yaw.
    void setDirection(Vector3D d);
    Vector3D getDirection() const;
    void turn(float degrees);
    void setOrientationY(float degrees);
    void setModel(FBXModel* m);
    void setBoundingRadius(float radius);

    void createActor(float height, float radius);
    // For good: the physics body goes back to the physics and is forgotten, the object is unlinked from
    // the list and kept among the spent objects, never deleted.
    void leavePlay(List& objects);
    // Without a controller from the physics the object goes on without one (a log line names it).
    void createController(float height, float radius);
    void setControllerVelocity(Vector3D v);
    void moveController(float dt);

    void setColor(float r, float g, float b, float a);
    void setRotX(float degrees);
    float getRotX() const;
    void setRotY(float degrees);
    float getRotY() const;
    void setRotZ(float degrees);
    void setVelocity(Vector3D v);
    Vector3D getVelocity() const;
    void setAcceleration(Vector3D a);
    Vector3D getAcceleration() const;
    void setAmbient(float r, float g, float b, float a);
    void setDiffuse(float r, float g, float b, float a);
    void setSpecular(float r, float g, float b, float a);
    void setShininess(float s);
    void stop();
    void clearStopped();
    void orbit(float degrees);
    void pitch(float degrees);

private:
    // The goal's rule: lost without live sheep, won with three sheep near it.
    void testGameEnd();
    bool isCulled() const;
    void applyMaterial(bool use, GLenum name, const float* value) const;
    void applyShininess(bool use, float value) const;
};
