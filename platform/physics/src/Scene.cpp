#include "Scene.h"

#include "Controller.h"
#include "Convert.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

namespace nxbt {

namespace {

// Contact points closer than this count as touching; Bullet keeps points a little beyond contact.
constexpr btScalar kTouchDistance = 0.001f;

// Bullet asks this for every new broadphase pair: the shapes' collision groups decide, and two
// bodies that cannot move against each other (static, kinematic) need no pair at all.
class GroupFilter : public btOverlapFilterCallback {
public:
    explicit GroupFilter(const SceneImpl& s) : scene(s) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ActorImpl& a = actorOf(*static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ActorImpl& b = actorOf(*static_cast<const btCollisionObject*>(p1->m_clientObject));
        return (a.isDynamic() || b.isDynamic()) && scene.shapesCollide(a, b);
    }

private:
    const SceneImpl& scene;
};

// Bullet's world with its integration taken over for one change: a fast body's step is cut short where
// it would first touch a static shape (SceneImpl::stopAtFirstTouch). Bullet's own continuous collision
// sweeps a sphere twice per body and step against everything nearby, far dearer for hundreds of
// particles than a ray against the few static shapes.
class SceneWorld : public btDiscreteDynamicsWorld {
public:
    SceneWorld(const SceneImpl& s, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
               btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), scene(s) {}

protected:
    void integrateTransforms(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody& body = *m_nonStaticRigidBodies[i];
            body.setHitFraction(1);
            if (!body.isActive() || body.isStaticOrKinematicObject()) {
                continue;
            }
            btTransform predicted;
            body.predictIntegratedTransform(timeStep, predicted);
            scene.stopAtFirstTouch(body, predicted);
            body.proceedToTransform(predicted);
        }
    }

private:
    const SceneImpl& scene;
};

// How far a ray from the point must reach to leave the box behind, whatever its direction.
btScalar farthestCorner(const btVector3& from, const btVector3& boxMin, const btVector3& boxMax) {
    const btVector3 toMin = (boxMin - from).absolute(), toMax = (boxMax - from).absolute();
    return btVector3(std::fmax(toMin.x(), toMax.x()), std::fmax(toMin.y(), toMax.y()),
                     std::fmax(toMin.z(), toMax.z()))
        .length();
}

std::unordered_set<const NxScene*>& liveScenes() {
    static std::unordered_set<const NxScene*> scenes;
    return scenes;
}

bool validGroups(NxU32 a, NxU32 b) {
    return a < kGroupCount && b < kGroupCount;
}

} // namespace

SceneImpl::SceneImpl(SdkImpl& owner, const NxSceneDesc& desc)
    : sdk(owner), dispatcher(&configuration), groupFilter(std::make_unique<GroupFilter>(*this)),
      dynamicsWorld(std::make_unique<SceneWorld>(*this, &dispatcher, &broadphase, &solver, &configuration)),
      defaultMaterial(*this),
      debugRenderable([this](std::vector<NxDebugLine>& lines) { buildDebugLines(lines); }) {
    std::fill(std::begin(collisionMasks), std::end(collisionMasks), ~NxU32(0));
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(groupFilter.get());
    // One tree-against-tree pass per step finds the new pairs of all moving bodies at once, far
    // cheaper than a tree query for each of hundreds of fast particles.
    broadphase.m_deferedcollide = true;
    dynamicsWorld->setGravity(toBt(desc.gravity));
    // Static objects never move on their own; their bounds are refreshed when they are placed.
    dynamicsWorld->setForceUpdateAllAabbs(false);
    liveScenes().insert(this);
}

SceneImpl::~SceneImpl() {
    liveScenes().erase(this);
    for (const auto& actor : actors) {
        if (ControllerImpl* controller = actor->controller()) {
            controller->detachFromScene();
        }
        dynamicsWorld->removeCollisionObject(&actor->object());
    }
}

bool SceneImpl::exists(const NxScene* scene) {
    return liveScenes().count(scene) != 0;
}

void SceneImpl::setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method) {
    if (method != NX_TIMESTEP_FIXED || !(maxTimestep > 0) || !std::isfinite(maxTimestep) || maxIter == 0) {
        return;
    }
    stepSize = maxTimestep;
    maxSubSteps = maxIter;
}

NxMaterial* SceneImpl::getMaterialFromIndex(NxMaterialIndex index) {
    return index == 0 ? &defaultMaterial : nullptr;
}

void SceneImpl::setActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2, NxU32 flags) {
    if (!validGroups(group1, group2)) {
        return;
    }
    pairFlags[group1][group2] = pairFlags[group2][group1] = flags;
}

NxU32 SceneImpl::getActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2) const {
    return validGroups(group1, group2) ? pairFlags[group1][group2] : 0;
}

void SceneImpl::setGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2, bool enable) {
    if (!validGroups(group1, group2) || getGroupCollisionFlag(group1, group2) == enable) {
        return;
    }
    collisionMasks[group1] ^= NxU32(1) << group2;
    if (group1 != group2) {
        collisionMasks[group2] ^= NxU32(1) << group1;
    }
    for (const auto& actor : actors) {
        refilter(*actor);
    }
}

bool SceneImpl::getGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2) const {
    return validGroups(group1, group2) && (collisionMasks[group1] >> group2 & 1) != 0;
}

bool SceneImpl::shapesCollide(const ActorImpl& a, const ActorImpl& b) const {
    return &a != &b && getGroupCollisionFlag(a.shape().getGroup(), b.shape().getGroup());
}

NxActor* SceneImpl::createActor(const NxActorDesc& desc) {
    if (!desc.isValid()) {
        return nullptr;
    }
    MeshBase* mesh = nullptr;
    const NxShapeDesc& shape = *desc.shapes[0];
    if (shape.getType() == NX_SHAPE_MESH) {
        mesh = sdk.findMesh(static_cast<const NxTriangleMeshShapeDesc&>(shape).meshData);
    } else if (shape.getType() == NX_SHAPE_CONVEX) {
        mesh = sdk.findMesh(static_cast<const NxConvexShapeDesc&>(shape).meshData);
    }
    if (shape.getType() != NX_SHAPE_CAPSULE && !mesh) {
        return nullptr;
    }
    return addActor(std::make_unique<ActorImpl>(*this, desc, mesh));
}

ActorImpl* SceneImpl::createControllerActor(ControllerImpl& owner, const NxCapsuleShapeDesc& capsule,
                                            const NxVec3& centre) {
    return addActor(std::make_unique<ActorImpl>(*this, owner, capsule, centre));
}

ActorImpl* SceneImpl::addActor(std::unique_ptr<ActorImpl> actor) {
    ActorImpl& added = *actor;
    added.slot = actors.size();
    actors.push_back(std::move(actor));
    live.insert(static_cast<const NxActor*>(&added));
    if (added.motion() == ActorImpl::Motion::Static) {
        staticActors.push_back(&added);
    }
    addToWorld(added);
    return &added;
}

void SceneImpl::addToWorld(ActorImpl& actor) {
    const int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;
    if (btRigidBody* body = btRigidBody::upcast(&actor.object())) {
        dynamicsWorld->addRigidBody(body, group, mask);
    } else {
        dynamicsWorld->addCollisionObject(&actor.object(), group, mask);
    }
}

// The character controller owns its actor; only releasing the controller removes it.
void SceneImpl::releaseActor(NxActor& actor) {
    if (!isLive(&actor)) {
        return;
    }
    ActorImpl& impl = static_cast<ActorImpl&>(actor);
    if (!impl.controller()) {
        destroyActor(impl);
    }
}

void SceneImpl::destroyActor(ActorImpl& actor) {
    live.erase(static_cast<const NxActor*>(&actor));
    staticActors.erase(std::remove(staticActors.begin(), staticActors.end(), &actor), staticActors.end());
    dynamicsWorld->removeCollisionObject(&actor.object());
    // Neither list may keep the address: a new actor could be given it before the next fetchResults.
    auto involves = [&](const TouchingPair& p) { return p.first == &actor || p.second == &actor; };
    for (std::vector<TouchingPair>* pairs : {&touching, &startedTouching}) {
        pairs->erase(std::remove_if(pairs->begin(), pairs->end(), involves), pairs->end());
    }
    const std::size_t slot = actor.slot;
    std::unique_ptr<ActorImpl> owned = std::move(actors[slot]);
    if (slot + 1 != actors.size()) {
        actors[slot] = std::move(actors.back());
        actors[slot]->slot = slot;
    }
    actors.pop_back();
    releasedActors.release(std::move(owned));
}

void SceneImpl::materialChanged() {
    for (const auto& actor : actors) {
        defaultMaterial.applyTo(actor->object());
    }
}

void SceneImpl::poseChanged(ActorImpl& actor) {
    if (actor.object().getBroadphaseHandle()) {
        dynamicsWorld->updateSingleAabb(&actor.object());
    }
}

void SceneImpl::refilter(ActorImpl& actor) {
    if (!actor.object().getBroadphaseHandle()) {
        return;
    }
    dynamicsWorld->removeCollisionObject(&actor.object());
    addToWorld(actor);
}

void SceneImpl::stopAtFirstTouch(const btRigidBody& body, btTransform& predicted) const {
    const ActorImpl& mover = actorOf(body);
    const btScalar radius = mover.shape().capsuleRadius();
    const btVector3 from = body.getWorldTransform().getOrigin();
    const btVector3 motion = predicted.getOrigin() - from;
    const btScalar length = motion.length();
    // Moving less than its radius, a body cannot pass a face that its shape does not already touch at
    // the start of the step, where the step's contacts hold it.
    if (radius <= 0 || length <= radius) {
        return;
    }
    // The ray runs on by the capsule's half extent, so that a step ending with the capsule sunk into a
    // face stops at the touch as well, whatever part of the step the face lies at.
    const btScalar halfHeight = mover.shape().capsuleHeight() / 2;
    const RayHit hit = closestHit(from, motion / length, length + radius + halfHeight, NX_STATIC_SHAPES,
                                  [&](const ActorImpl& other) { return shapesCollide(mover, other); });
    if (!hit.actor) {
        return;
    }
    const btScalar approach = -motion.dot(hit.normal);
    if (approach <= 0) {
        return;
    }
    // The capsule reaches its radius, and half its height along its axis, towards the face.
    const btVector3 axis = body.getWorldTransform().getBasis().getColumn(1);
    const btScalar reach = radius + halfHeight * std::fabs(hit.normal.dot(axis));
    const btScalar distance = (from - hit.point).dot(hit.normal);
    btScalar fraction = 1;
    if (distance > reach) {
        fraction = (distance - reach) / approach;
    } else if (hit.distance < length) {
        // Within reach of the face's plane from the start: a contact holds it already, or it comes at
        // the face past one of its edges. Only its centre is kept on this side; the contacts do the rest.
        fraction = std::fmax(hit.distance - radius / 2, btScalar(0)) / length;
    }
    predicted.setOrigin(from + motion * std::fmin(fraction, btScalar(1)));
}

NxShape* SceneImpl::raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit,
                                        NxU32 groups, NxReal maxDist) const {
    hit = NxRaycastHit();
    btVector3 direction = toBt(worldRay.dir);
    if (!isFinite(worldRay.orig) || !isFinite(worldRay.dir) || direction.fuzzyZero() || !(maxDist > 0)) {
        return nullptr;
    }
    direction.normalize();
    const RayHit found =
        closestHit(toBt(worldRay.orig), direction, maxDist, shapeType,
                   [&](const ActorImpl& a) { return (groups >> a.shape().getGroup() & 1) != 0; });
    if (!found.actor) {
        return nullptr;
    }
    hit.shape = found.actor->getShapes()[0];
    hit.worldImpact = toNx(found.point);
    hit.distance = found.distance;
    return hit.shape;
}

// Each candidate's ray ends where it has left the candidate's box, or at the closest hit so far, so that
// even a ray of unbounded length keeps its precision.
template <typename Accepts>
SceneImpl::RayHit SceneImpl::closestHit(const btVector3& origin, const btVector3& direction, btScalar length,
                                        NxU32 shapeTypes, Accepts accepts) const {
    RayHit best;
    best.distance = length;
    auto consider = [&](const ActorImpl& actor) {
        if (!accepts(actor)) {
            return;
        }
        const btCollisionObject& object = actor.object();
        btVector3 boxMin, boxMax;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), boxMin, boxMax);
        const btScalar reach = std::fmin(best.distance, farthestCorner(origin, boxMin, boxMax));
        const btVector3 to = origin + direction * reach;
        btVector3 rayMin = origin, rayMax = origin;
        rayMin.setMin(to);
        rayMax.setMax(to);
        if (!TestAabbAgainstAabb2(rayMin, rayMax, boxMin, boxMax)) {
            return;
        }
        btCollisionWorld::ClosestRayResultCallback ray(origin, to);
        btCollisionWorld::rayTestSingle(at(origin), at(to), &actor.object(), object.getCollisionShape(),
                                        object.getWorldTransform(), ray);
        if (ray.hasHit() && ray.m_closestHitFraction * reach < best.distance) {
            best = RayHit{&actor, ray.m_closestHitFraction * reach, ray.m_hitPointWorld,
                          ray.m_hitNormalWorld.normalized()};
        }
    };
    if (shapeTypes & NX_STATIC_SHAPES) {
        for (const ActorImpl* actor : staticActors) {
            consider(*actor);
        }
    }
    if (shapeTypes & NX_DYNAMIC_SHAPES) {
        for (const auto& actor : actors) {
            if (actor->motion() != ActorImpl::Motion::Static) {
                consider(*actor);
            }
        }
    }
    return best;
}

void SceneImpl::simulate(NxReal elapsedTime) {
    resultsPending = true;
    debugRenderable.invalidate();
    if (!(elapsedTime > 0) || !std::isfinite(elapsedTime)) {
        return;
    }
    btContactSolverInfo& solverInfo = dynamicsWorld->getSolverInfo();
    solverInfo.m_restitutionVelocityThreshold = std::fmax(-parameters().bounceThreshold, 0.0f);
    accumulator += elapsedTime;
    for (NxU32 n = 0; n < maxSubSteps && accumulator >= stepSize; ++n) {
        subStep();
        accumulator -= stepSize;
    }
    // Time beyond the last allowed sub-step is dropped, keeping what is left of the current step.
    if (accumulator >= stepSize) {
        accumulator = std::fmod(accumulator, stepSize);
    }
}

void SceneImpl::subStep() {
    dynamicsWorld->stepSimulation(btScalar(stepSize), 0);
    std::vector<TouchingPair> now = touchingReportedPairs();
    for (const TouchingPair& pair : now) {
        if (!std::binary_search(touching.begin(), touching.end(), pair)) {
            startedTouching.push_back(pair);
        }
    }
    touching = std::move(now);
}

// The pairs whose actor groups ask for start-of-touch reports and that touch now, sorted.
std::vector<SceneImpl::TouchingPair> SceneImpl::touchingReportedPairs() const {
    std::vector<TouchingPair> pairs;
    const int manifoldCount = dispatcher.getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        const btPersistentManifold* m = dispatcher.getInternalManifoldPointer()[i];
        const ActorImpl& a = actorOf(*m->getBody0());
        const ActorImpl& b = actorOf(*m->getBody1());
        if (!(pairFlags[a.getGroup()][b.getGroup()] & NX_NOTIFY_ON_START_TOUCH)) {
            continue;
        }
        for (int c = 0; c < m->getNumContacts(); ++c) {
            if (m->getContactPoint(c).getDistance() <= kTouchDistance) {
                pairs.push_back(&a < &b ? TouchingPair{&a, &b} : TouchingPair{&b, &a});
                break;
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

bool SceneImpl::fetchResults(NxSimulationStatus status, bool, NxU32* errorState) {
    if (errorState) {
        *errorState = 0;
    }
    if (!(status & NX_RIGID_BODY_FINISHED) || !resultsPending) {
        return false;
    }
    resultsPending = false;
    deliverContactReports();
    return true;
}

// Every pair that began to touch during the step is reported, also when a report before it released
// one of its actors: the game's rules act on each pair (a rocket between two wolves wounds both). A
// released actor is only held until the last report is out, so its user data and pose stay readable.
void SceneImpl::deliverContactReports() {
    std::vector<TouchingPair> reports;
    reports.swap(startedTouching);
    DeferredRelease<ActorImpl>::Round round(releasedActors);
    for (const TouchingPair& pair : reports) {
        if (!contactReport) {
            break;
        }
        NxContactPair contact{{const_cast<ActorImpl*>(pair.first), const_cast<ActorImpl*>(pair.second)}};
        contactReport->onContactNotify(contact, NX_NOTIFY_ON_START_TOUCH);
    }
}

const NxDebugRenderable* SceneImpl::getDebugRenderable() {
    debugRenderable.invalidate();
    return &debugRenderable;
}

void SceneImpl::buildDebugLines(std::vector<NxDebugLine>& lines) const {
    const SdkParameters& p = parameters();
    const DebugSettings settings{p.visualizationScale > 0 && p.visualizeCollisionShapes != 0,
                                 p.visualizationScale > 0 && p.visualizeActorAxes != 0,
                                 p.visualizationScale * p.visualizeActorAxes};
    if (!settings.shapes && !settings.axes) {
        return;
    }
    for (const auto& actor : actors) {
        appendActorLines(*actor, settings, lines);
    }
}

} // namespace nxbt
