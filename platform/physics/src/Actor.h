// Actors, their one shape each, and the scene's default material, on Bullet collision objects.
#pragma once

#include "Mesh.h"
#include "NxPhysics.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <memory>

namespace nxbt {

class ActorImpl;
class ControllerImpl;
class SceneImpl;

class MaterialImpl : public NxMaterial {
public:
    explicit MaterialImpl(SceneImpl& s) : scene(s) {}

    void setRestitution(NxReal r) override;
    NxReal getRestitution() const override { return restitution; }
    void setStaticFriction(NxReal f) override;
    NxReal getStaticFriction() const override { return staticFriction; }
    void setDynamicFriction(NxReal f) override;
    NxReal getDynamicFriction() const override { return dynamicFriction; }

    // Bullet multiplies the two objects' coefficients; every object carries the square root so
    // that a pair of objects with this material gets the material's value.
    void applyTo(btCollisionObject& object) const;

private:
    SceneImpl& scene;
    NxReal restitution = 0;
    NxReal staticFriction = 0.5f;
    NxReal dynamicFriction = 0.5f;
};

class ShapeImpl : public NxShape {
public:
    // The mesh, when the descriptor names one, is already checked to belong to the SDK; null for capsules.
    ShapeImpl(ActorImpl& owner, const NxShapeDesc& desc, MeshBase* mesh);
    ~ShapeImpl() override;

    NxActor& getActor() const override;
    void setGroup(NxCollisionGroup group) override;
    NxCollisionGroup getGroup() const override { return group; }

    btCollisionShape& collisionShape() const { return *shape; }
    const btTransform& localPose() const { return local; }
    NxReal capsuleRadius() const { return radius; }
    NxReal capsuleHeight() const { return height; }
    const MeshBase* meshData() const { return mesh; }

private:
    ActorImpl& actor;
    NxCollisionGroup group;
    btTransform local;
    NxReal radius = 0;
    NxReal height = 0;
    MeshBase* mesh;
    std::unique_ptr<btCollisionShape> ownShape;
    btCollisionShape* shape;
};

class ActorImpl : public NxActor {
public:
    enum class Motion { Static, Dynamic, Kinematic };

    ActorImpl(SceneImpl& scene, const NxActorDesc& desc, MeshBase* mesh);
    // The kinematic capsule of a character controller, centred on the given point.
    ActorImpl(SceneImpl& scene, ControllerImpl& owner, const NxCapsuleShapeDesc& capsule,
              const NxVec3& centre);
    ~ActorImpl() override;

    void setGlobalPosition(const NxVec3& position) override;
    void setGlobalOrientation(const NxMat33& orientation) override;
    NxMat34 getGlobalPose() const override;
    NxVec3 getGlobalPosition() const override;
    NxU32 getNbShapes() const override { return 1; }
    NxShape* const* getShapes() const override { return shapes; }
    void setGroup(NxActorGroup group) override;
    NxActorGroup getGroup() const override { return group; }
    NxReal getMass() const override;
    NxVec3 getLinearVelocity() const override;
    bool isSleeping() const override;
    void addForce(const NxVec3& force, NxForceMode mode, bool wakeup) override;

    Motion motion() const { return kind; }
    bool isDynamic() const { return kind == Motion::Dynamic; }
    ControllerImpl* controller() const { return owner; }
    // The owning controller is being destroyed; the actor may be held on until the reports are out.
    void forgetController() { owner = nullptr; }
    ShapeImpl& shape() const { return *theShape; }
    btCollisionObject& object() const { return *collisionObject; }
    SceneImpl& scene() const { return sceneRef; }
    // Where the actor sits in its scene's table, kept by the scene.
    std::size_t slot = 0;

private:
    void createObject(const btTransform& actorPose, NxReal density);
    void setPose(const btTransform& actorPose);
    btRigidBody* body() const;

    SceneImpl& sceneRef;
    Motion kind;
    ControllerImpl* owner = nullptr;
    NxActorGroup group = 0;
    std::unique_ptr<ShapeImpl> theShape;
    NxShape* shapes[1];
    std::unique_ptr<btCollisionObject> collisionObject;
};

// The actor behind a Bullet object of one of our scenes.
inline ActorImpl& actorOf(const btCollisionObject& object) {
    return *static_cast<ActorImpl*>(object.getUserPointer());
}

} // namespace nxbt
