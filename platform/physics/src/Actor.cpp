/*
 * Implements actors, shapes and materials on top of Bullet. An ActorImpl owns one ShapeImpl, which
 * either uses a mesh's collision shape and counts itself as a user, or owns its own capsule or
 * sphere. createObject then builds a static btCollisionObject or a btRigidBody; the body is
 * dynamic, with its mass taken as density times volume, or kinematic for a controller. Its user
 * pointer leads back to the actor. Bullet stores the actor pose times the shape's local pose, so
 * pose reads and writes convert in both directions. Changes to material, group or pose are
 * reported to the scene.
 */
#include "Actor.h"

#include "Convert.h"
#include "Limits.h"
#include "Scene.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>

namespace nxbt {

namespace {

constexpr NxReal kPi = 3.14159265358979f;
// Bullet's own default; the SDK names no angular sleep threshold.
constexpr btScalar kSleepAngularSpeed = 1.0f;
constexpr NxReal kSphereLikeHeight = 0.05f;

NxReal capsuleVolume(NxReal radius, NxReal height) {
    // Cylinder plus two hemispheres: radius 1 and height 2 give 2π + 4π/3, about 10.47.
    return kPi * radius * radius * height + 4.0f / 3.0f * kPi * radius * radius * radius;
}

// Volume enclosed by the mesh's triangles (divergence theorem); convex meshes are closed hulls.
NxReal enclosedVolume(const MeshData& mesh) {
    NxReal sum = 0;
    // The condition t + 2 < size skips any trailing partial triangle.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const NxVec3& a = mesh.points[mesh.indices[t]];
        const NxVec3& b = mesh.points[mesh.indices[t + 1]];
        const NxVec3& c = mesh.points[mesh.indices[t + 2]];
        // Each triangle adds six times the signed volume of its tetrahedron with the origin; a
        // unit cube's 12 triangles sum to ±6, giving volume 1 whichever way they are wound.
        sum += a.dot(b.cross(c));
    }
    return std::fabs(sum) / 6;
}

} // namespace

void MaterialImpl::setRestitution(NxReal r) {
    restitution = r;
    scene.materialChanged();
}

void MaterialImpl::setStaticFriction(NxReal f) {
    staticFriction = f;
    scene.materialChanged();
}

void MaterialImpl::setDynamicFriction(NxReal f) {
    dynamicFriction = f;
    scene.materialChanged();
}

void MaterialImpl::applyTo(btCollisionObject& object) const {
    // Bullet multiplies the values of two touching objects, so the square root is stored:
    // restitution 0.25 becomes 0.5, and 0.5 × 0.5 gives back 0.25. Negative inputs are clamped to
    // zero first.
    object.setRestitution(std::sqrt(std::fmax(restitution, 0.0f)));
    object.setFriction(std::sqrt(std::fmax(dynamicFriction, 0.0f)));
}

ShapeImpl::ShapeImpl(ActorImpl& owner, const NxShapeDesc& desc, MeshBase* meshBase)
    : actor(owner), group(desc.group), local(toBt(desc.localPose)), mesh(meshBase) {
    userData = desc.userData;
    // The scene hands a mesh exactly to mesh and convex descriptors; everything else is a capsule.
    if (mesh) {
        shape = &mesh->collisionShape();
        // users counts the shapes still pointing at this mesh; the destructor takes the count
        // back.
        ++mesh->users;
    } else {
        const auto& capsule = static_cast<const NxCapsuleShapeDesc&>(desc);
        radius = capsule.radius;
        height = capsule.height;
        // A capsule much shorter than its radius (an explosion particle) is a sphere to well within
        // Bullet's contact tolerance, and Bullet meets spheres with triangles far faster than capsules.
        if (height < kSphereLikeHeight * radius) {
            ownShape = std::make_unique<btSphereShape>(radius);
        } else {
            ownShape = std::make_unique<btCapsuleShape>(radius, height);
        }
        shape = ownShape.get();
    }
}

ShapeImpl::~ShapeImpl() {
    if (mesh) {
        --mesh->users;
    }
}

NxActor& ShapeImpl::getActor() const {
    return actor;
}

void ShapeImpl::setGroup(NxCollisionGroup g) {
    // Out-of-range groups and unchanged groups are ignored, so the scene refilters only on a real
    // change.
    if (g >= kGroupCount || g == group) {
        return;
    }
    group = g;
    actor.scene().refilter(actor);
}

// Only desc.shapes[0] is read; a body in the descriptor makes the actor dynamic, and no body makes
// it static.
ActorImpl::ActorImpl(SceneImpl& scene, const NxActorDesc& desc, MeshBase* mesh)
    : sceneRef(scene), kind(desc.body ? Motion::Dynamic : Motion::Static), group(desc.group),
      theShape(std::make_unique<ShapeImpl>(*this, *desc.shapes[0], mesh)), shapes{theShape.get()} {
    userData = desc.userData;
    createObject(toBt(desc.globalPose), desc.density);
}

ActorImpl::ActorImpl(SceneImpl& scene, ControllerImpl& controller, const NxCapsuleShapeDesc& capsule,
                     const NxVec3& centre)
    : sceneRef(scene), kind(Motion::Kinematic), owner(&controller),
      theShape(std::make_unique<ShapeImpl>(*this, capsule, nullptr)), shapes{theShape.get()} {
    // Controller actors start unrotated at the capsule centre; the density is unused because
    // kinematic bodies keep zero mass.
    createObject(btTransform(btMatrix3x3::getIdentity(), toBt(centre)), 0);
}

ActorImpl::~ActorImpl() = default;

void ActorImpl::createObject(const btTransform& actorPose, NxReal density) {
    // Bullet positions the shape itself, so the object's transform is the actor pose followed by
    // the shape's local pose.
    const btTransform world = actorPose * theShape->localPose();
    btCollisionShape& shape = theShape->collisionShape();
    if (kind == Motion::Static) {
        collisionObject = std::make_unique<btCollisionObject>();
        collisionObject->setCollisionShape(&shape);
        collisionObject->setWorldTransform(world);
        collisionObject->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    } else {
        // A kinematic body keeps zero mass and inertia and so is not moved by the solver.
        btScalar mass = 0;
        btVector3 inertia(0, 0, 0);
        if (kind == Motion::Dynamic) {
            const MeshBase* mesh = theShape->meshData();
            // With density 2 and a capsule of radius 1 and height 2, the mass is about 20.9.
            mass = density * (mesh ? enclosedVolume(mesh->data)
                                   : capsuleVolume(theShape->capsuleRadius(), theShape->capsuleHeight()));
            shape.calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = world;
        auto body = std::make_unique<btRigidBody>(info);
        if (kind == Motion::Kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // The controller moves this body itself, so it is kept awake instead of being put to
            // sleep.
            body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            // The SDK parameter is a squared speed and Bullet takes a plain speed: 0.0225 becomes
            // 0.15.
            body->setSleepingThresholds(std::sqrt(sceneRef.parameters().sleepLinVelSquared),
                                        kSleepAngularSpeed);
            // Plain rigid-body integration, as the SDK does it; Bullet's gyroscopic term costs a
            // matrix solve per body and step.
            body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        }
        collisionObject = std::move(body);
    }
    // Lets the scene map a Bullet collision object back to its ActorImpl.
    collisionObject->setUserPointer(this);
    // Every new object takes the scene's current default material.
    sceneRef.material().applyTo(*collisionObject);
}

btRigidBody* ActorImpl::body() const {
    return btRigidBody::upcast(collisionObject.get());
}

NxMat34 ActorImpl::getGlobalPose() const {
    // Removes the shape's local pose again to recover the actor's pose.
    return toNx(collisionObject->getWorldTransform() * theShape->localPose().inverse());
}

NxVec3 ActorImpl::getGlobalPosition() const {
    return getGlobalPose().t;
}

void ActorImpl::setPose(const btTransform& actorPose) {
    const btTransform world = actorPose * theShape->localPose();
    collisionObject->setWorldTransform(world);
    // The interpolation transform is set too, so the interpolated pose starts at the new place
    // rather than the old one.
    collisionObject->setInterpolationWorldTransform(world);
    sceneRef.poseChanged(*this);
}

void ActorImpl::setGlobalPosition(const NxVec3& position) {
    // Reads the whole pose first so the orientation that is not being changed is kept.
    NxMat34 pose = getGlobalPose();
    pose.t = position;
    setPose(toBt(pose));
}

void ActorImpl::setGlobalOrientation(const NxMat33& orientation) {
    NxMat34 pose = getGlobalPose();
    pose.M = orientation;
    setPose(toBt(pose));
}

void ActorImpl::setGroup(NxActorGroup g) {
    if (g < kGroupCount) {
        group = g;
    }
}

NxReal ActorImpl::getMass() const {
    const btRigidBody* b = body();
    // Static and kinematic actors report 0, and so does a body whose inverse mass is zero, which
    // avoids dividing by zero.
    return isDynamic() && b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
}

NxVec3 ActorImpl::getLinearVelocity() const {
    return isDynamic() ? toNx(body()->getLinearVelocity()) : NxVec3();
}

bool ActorImpl::isSleeping() const {
    return isDynamic() && body()->getActivationState() == ISLAND_SLEEPING;
}

// Bullet clears forces after every step, so a force acts during the next sub-step only.
void ActorImpl::addForce(const NxVec3& force, NxForceMode mode, bool wakeup) {
    // Only NX_FORCE with a finite vector on a dynamic actor is applied; anything else is dropped
    // without an error.
    if (!isDynamic() || mode != NX_FORCE || !isFinite(force)) {
        return;
    }
    if (wakeup) {
        // activate(true) wakes even a sleeping body, so the force has an effect.
        body()->activate(true);
    }
    body()->applyCentralForce(toBt(force));
}

} // namespace nxbt
