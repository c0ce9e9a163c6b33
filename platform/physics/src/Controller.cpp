#include "Controller.h"

#include "Actor.h"
#include "Convert.h"
#include "Limits.h"
#include "Scene.h"

#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

namespace nxbt {

namespace {

const btVector3 kUp(0, 1, 0);
// Side-pass iterations: enough to slide along a wall and into a corner.
constexpr int kMaxSlides = 4;
// A surface whose normal is this close to perpendicular to the motion is slid along, not hit; this
// keeps a controller from snagging on the ground it walks over.
constexpr btScalar kGrazing = 1e-3f;
// How far below the lifted capsule the down pass looks first.
constexpr btScalar kGroundProbe = 0.25f;
// Rises smaller than this are numerical noise, not climbing.
constexpr btScalar kClimbTolerance = 1e-3f;
// How far past an edge contact the face beyond it is looked for.
constexpr btScalar kEdgeProbe = 0.02f;
// A contact normal this close to a face's normal is a contact on the face, not on one of its edges.
constexpr btScalar kSameFace = 0.999f;

// World sweep that sees only shapes of the active collision groups; controllers' own actors are left
// to the controller sweep, which knows their current positions.
class ShapeSweep : public btCollisionWorld::ConvexResultCallback {
public:
    ShapeSweep(NxU32 groups, const btVector3& direction) : activeGroups(groups), dir(direction) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ActorImpl& other = actorOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return !other.controller() && (activeGroups >> other.shape().getGroup() & 1) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.dot(dir) > -kGrazing || r.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        hit.fraction = r.m_hitFraction;
        hit.normal = normal;
        hit.point = r.m_hitPointLocal;
        hit.actor = &actorOf(*r.m_hitCollisionObject);
        return r.m_hitFraction;
    }

    ControllerImpl::Hit hit;

private:
    NxU32 activeGroups;
    btVector3 dir;
};

// The face of one object that a short downward ray meets, with its point and upward normal.
bool faceBelow(const btCollisionObject& object, const btVector3& from, const btVector3& to, btVector3& point,
               btVector3& normal) {
    btCollisionWorld::ClosestRayResultCallback ray(from, to);
    btCollisionWorld::rayTestSingle(at(from), at(to), const_cast<btCollisionObject*>(&object),
                                    object.getCollisionShape(), object.getWorldTransform(), ray);
    if (!ray.hasHit()) {
        return false;
    }
    point = ray.m_hitPointWorld;
    normal = ray.m_hitNormalWorld.normalized();
    return true;
}

bool boxesOverlap(const btVector3& minA, const btVector3& maxA, const btVector3& minB,
                  const btVector3& maxB) {
    return minA.x() <= maxB.x() && maxA.x() >= minB.x() && minA.y() <= maxB.y() && maxA.y() >= minB.y() &&
           minA.z() <= maxB.z() && maxA.z() >= minB.z();
}

} // namespace

ControllerImpl::ControllerImpl(ControllerManagerImpl& owner, SceneImpl& s,
                               const NxCapsuleControllerDesc& desc)
    : manager(owner), scene(s), actor(nullptr), position(desc.position), radius(desc.radius),
      height(desc.height), skinWidth(desc.skinWidth), stepOffset(desc.stepOffset),
      slopeLimit(desc.slopeLimit), callback(desc.callback), userData(desc.userData),
      sweepShape(desc.radius + desc.skinWidth, desc.height) {
    NxCapsuleShapeDesc capsule;
    capsule.radius = radius;
    capsule.height = height;
    actor = scene.createControllerActor(*this, capsule, toNx(centre()));
}

ControllerImpl::~ControllerImpl() {
    if (actor) {
        scene.releaseControllerActor(*actor);
    }
}

NxActor* ControllerImpl::getActor() const {
    return actor;
}

btVector3 ControllerImpl::centre() const {
    return btVector3(btScalar(position.x), btScalar(position.y), btScalar(position.z));
}

bool ControllerImpl::setPosition(const NxExtendedVec3& p) {
    if (!isFinite(p)) {
        return false;
    }
    position = p;
    onGround = false;
    updateActor();
    return true;
}

void ControllerImpl::updateActor() {
    if (actor) {
        actor->setGlobalPosition(toNx(centre()));
    }
}

// Up by the step offset, sideways with sliding, then down by the fall plus whatever was risen. A
// landing that raised the controller onto ground too steep to walk, or more than a step above the
// ground it stood on, is redone without the lift, so that the slope or the step meets the controller
// as a wall; when even that climbs too far, everything met sideways is a wall.
void ControllerImpl::move(const NxVec3& disp, NxU32 activeGroups, NxF32 minDist, NxU32& collisionFlags, NxF32,
                          const NxGroupsMask*) {
    collisionFlags = 0;
    if (!actor || !isFinite(disp)) {
        return;
    }
    const btVector3 start = centre();
    const btVector3 d = toBt(disp);
    const btScalar minDistance = std::fmax(minDist, 0.0f);
    const btScalar horizontal2 = d.x() * d.x() + d.z() * d.z();
    const bool walking = horizontal2 > 0 && horizontal2 > minDistance * minDistance;
    Attempt a = attempt(start, d, walking ? stepOffset : 0, Walls::Steep, activeGroups, minDistance);
    if (walking && climbedTooFar(a, start)) {
        a = attempt(start, d, 0, Walls::Steep, activeGroups, minDistance);
    }
    if (walking && climbedTooFar(a, start)) {
        a = attempt(start, d, 0, Walls::Everything, activeGroups, minDistance);
    }
    position.set(a.end.x(), a.end.y(), a.end.z());
    rememberGround(a, start);
    collisionFlags = a.flags;
    reportHits(a.touched, disp);
}

ControllerImpl::Attempt ControllerImpl::attempt(const btVector3& start, const btVector3& disp, btScalar lift,
                                                Walls walls, NxU32 activeGroups, btScalar minDist) const {
    Attempt a;
    a.end = start;
    upPass(a, lift + std::fmax(disp.y(), btScalar(0)), activeGroups);
    const btScalar risen = a.end.y() - start.y();
    sidePass(a, btVector3(disp.x(), 0, disp.z()), walls, activeGroups, minDist);
    downPass(a, risen - disp.y(), risen + kGroundProbe, activeGroups);
    return a;
}

void ControllerImpl::upPass(Attempt& a, btScalar rise, NxU32 activeGroups) const {
    if (rise <= 0) {
        return;
    }
    const Hit h = sweep(a.end, a.end + kUp * rise, activeGroups);
    a.end += kUp * (rise * h.fraction);
    if (h.found()) {
        a.flags |= NXCC_COLLISION_UP;
        a.touched.push_back(h);
    }
}

void ControllerImpl::sidePass(Attempt& a, const btVector3& horizontal, Walls walls, NxU32 activeGroups,
                              btScalar minDist) const {
    btVector3 remaining = horizontal;
    for (int i = 0; i < kMaxSlides && remaining.length2() > minDist * minDist; ++i) {
        const Hit h = sweep(a.end, a.end + remaining, activeGroups);
        a.end += remaining * h.fraction;
        if (!h.found()) {
            break;
        }
        a.flags |= NXCC_COLLISION_SIDES;
        a.touched.push_back(h);
        btVector3 wall = h.normal;
        if (walls == Walls::Everything || wall.y() < slopeLimit) {
            wall.setY(0);
            if (wall.length2() < SIMD_EPSILON) {
                break;
            }
            wall.normalize();
        }
        remaining *= 1 - h.fraction;
        remaining -= wall * remaining.dot(wall);
        if (remaining.dot(horizontal) <= 0) {
            break;
        }
    }
}

void ControllerImpl::downPass(Attempt& a, btScalar fall, btScalar probe, NxU32 activeGroups) const {
    if (fall <= 0) {
        return;
    }
    btScalar moved = 0;
    const Hit h = sweepDown(a.end, fall, probe, activeGroups, moved);
    a.end -= kUp * moved;
    if (h.found()) {
        a.flags |= NXCC_COLLISION_DOWN;
        a.landed = true;
        a.ground = groundOf(h, a.end);
        a.touched.push_back(h);
    }
}

// What a landing stands on: the face just past the contact, found by a short ray down there. At an
// edge the contact normal leans towards the capsule's axis, the more the further out the edge,
// although the capsule rests on the face beyond it; the edge itself is where a step onto that face
// is measured. On a face, that point is under the axis, so that a wide capsule touching a ramp with
// the side of its sphere is not taken as lifted by the width of its sphere.
ControllerImpl::Ground ControllerImpl::groundOf(const Hit& h, const btVector3& centre) const {
    btVector3 outward = h.point - centre;
    outward.setY(0);
    Ground ground{h.point, h.normal, outward.length2() < SIMD_EPSILON};
    if (!h.actor || ground.underAxis) {
        return ground;
    }
    const btVector3 beyond = h.point + outward.normalized() * kEdgeProbe;
    const auto& object = static_cast<const ActorImpl*>(h.actor)->object();
    btVector3 facePoint, faceNormal;
    if (!faceBelow(object, beyond + kUp * (2 * kEdgeProbe), beyond - kUp * (2 * kEdgeProbe), facePoint,
                   faceNormal)) {
        return ground;
    }
    ground.normal = faceNormal;
    const bool onTheFace = faceNormal.dot(h.normal) > kSameFace;
    if (onTheFace && faceNormal.y() >= slopeLimit) {
        const btVector3 underAxis(centre.x(), 0, centre.z());
        ground.point = btVector3(centre.x(), heightOn(Ground{facePoint, faceNormal}, underAxis), centre.z());
        ground.underAxis = true;
    }
    return ground;
}

// The height of a ground's plane at a point's place; ground too steep to stand on counts as level.
btScalar ControllerImpl::heightOn(const Ground& g, const btVector3& point) const {
    if (g.normal.y() < slopeLimit) {
        return g.point.y();
    }
    const btVector3 across = point - g.point;
    return g.point.y() - (g.normal.x() * across.x() + g.normal.z() * across.z()) / g.normal.y();
}

// How far a ground lies above the plane of the last one, where a step onto it is measured: walkable
// faces that meet at a crease climb nothing there, whatever the size of the capsule.
btScalar ControllerImpl::climbOnto(const Ground& g) const {
    return g.point.y() - heightOn(lastGround, g.point);
}

bool ControllerImpl::rose(const Attempt& a, const btVector3& start) {
    return a.end.y() - start.y() > kClimbTolerance;
}

bool ControllerImpl::climbedTooFar(const Attempt& a, const btVector3& start) const {
    if (!a.landed || !rose(a, start)) {
        return false;
    }
    const bool steep = a.ground.normal.y() < slopeLimit;
    const bool aboveStep = onGround && climbOnto(a.ground) > stepOffset + kClimbTolerance;
    return steep || aboveStep;
}

// A landing that did not raise the controller climbed nothing, whatever the height of an edge (or a
// steep face) it leans against: such ground is kept no higher than the last, so that the lower ground
// stays the measure of the next step up. A face stood on under the axis is the ground, as it is.
void ControllerImpl::rememberGround(const Attempt& a, const btVector3& start) {
    if (a.landed) {
        Ground next = a.ground;
        if (onGround && !rose(a, start) && !next.underAxis) {
            next.point -= kUp * std::fmax(climbOnto(next), btScalar(0));
        }
        lastGround = next;
    }
    onGround = a.landed;
}

// Most moves land just below where the lift took them; a short sweep there meets far fewer bodies
// (flying particles above all) than one over the whole fall.
ControllerImpl::Hit ControllerImpl::sweepDown(const btVector3& from, btScalar fall, btScalar probe,
                                              NxU32 activeGroups, btScalar& moved) const {
    const btScalar near = std::fmin(fall, probe);
    Hit h = sweep(from, from - kUp * near, activeGroups);
    moved = near * h.fraction;
    if (!h.found() && fall > near) {
        h = sweep(from - kUp * near, from - kUp * fall, activeGroups);
        moved = near + (fall - near) * h.fraction;
    }
    return h;
}

ControllerImpl::Hit ControllerImpl::sweep(const btVector3& from, const btVector3& to,
                                          NxU32 activeGroups) const {
    if ((to - from).length2() < SIMD_EPSILON * SIMD_EPSILON) {
        return Hit();
    }
    const Hit shapes = sweepShapes(from, to, activeGroups);
    const Hit controllers = sweepControllers(from, to);
    return controllers.fraction < shapes.fraction ? controllers : shapes;
}

ControllerImpl::Hit ControllerImpl::sweepShapes(const btVector3& from, const btVector3& to,
                                                NxU32 activeGroups) const {
    ShapeSweep callback(activeGroups, (to - from).normalized());
    scene.world().convexSweepTest(&sweepShape, at(from), at(to), callback);
    return callback.hit;
}

ControllerImpl::Hit ControllerImpl::sweepControllers(const btVector3& from, const btVector3& to) const {
    Hit best;
    if (!collision) {
        return best;
    }
    const btVector3 dir = (to - from).normalized();
    const btVector3 reach(radius + skinWidth, height / 2 + radius + skinWidth, radius + skinWidth);
    btVector3 sweptMin = from, sweptMax = from;
    sweptMin.setMin(to);
    sweptMax.setMax(to);
    sweptMin -= reach;
    sweptMax += reach;
    for (const auto& other : manager.all()) {
        if (other.get() == this || !other->actor || !other->collision || &other->scene != &scene) {
            continue;
        }
        const btVector3 c = other->centre();
        const btVector3 extent(other->radius, other->height / 2 + other->radius, other->radius);
        if (!boxesOverlap(sweptMin, sweptMax, c - extent, c + extent)) {
            continue;
        }
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver depth;
        const auto& otherShape = static_cast<const btConvexShape&>(other->actor->shape().collisionShape());
        btContinuousConvexCollision cast(&sweepShape, &otherShape, &simplex, &depth);
        btConvexCast::CastResult result;
        if (!cast.calcTimeOfImpact(at(from), at(to), at(c), at(c), result) ||
            result.m_fraction >= best.fraction) {
            continue;
        }
        const btVector3 normal = result.m_normal.normalized();
        if (normal.dot(dir) > -kGrazing) {
            continue;
        }
        best.fraction = result.m_fraction;
        best.normal = normal;
        best.point = result.m_hitPoint;
        best.controller = other.get();
    }
    return best;
}

// Every shape and controller touched by the move is reported once; a report may release what it is
// told about, or this controller, and nothing released is reported afterwards.
void ControllerImpl::reportHits(const std::vector<Hit>& hits, const NxVec3& disp) {
    if (!callback) {
        return;
    }
    ControllerManagerImpl& reports = manager;
    NxUserControllerHitReport* const report = callback;
    NxVec3 dir = disp;
    const NxF32 length = dir.normalize();
    DeferredRelease<ControllerImpl>::Round round(reports.releases());
    std::vector<const void*> done;
    for (const Hit& h : hits) {
        const void* target = h.controller ? static_cast<const void*>(h.controller) : h.actor;
        if (std::find(done.begin(), done.end(), target) != done.end()) {
            continue;
        }
        done.push_back(target);
        if (!reports.isLive(this)) {
            break;
        }
        if (h.controller) {
            if (reports.isLive(h.controller)) {
                report->onControllerHit(NxControllersHit{this, h.controller});
            }
        } else if (scene.isLive(h.actor)) {
            NxControllerShapeHit shapeHit{this,
                                          h.actor->getShapes()[0],
                                          NxExtendedVec3(h.point.x(), h.point.y(), h.point.z()),
                                          toNx(h.normal),
                                          dir,
                                          length};
            report->onShapeHit(shapeHit);
        }
    }
}

ControllerManagerImpl::~ControllerManagerImpl() = default;

NxController* ControllerManagerImpl::createController(NxScene* scene, const NxControllerDesc& desc) {
    const auto* capsule = dynamic_cast<const NxCapsuleControllerDesc*>(&desc);
    if (!SceneImpl::exists(scene) || !capsule || !capsule->isValid()) {
        return nullptr;
    }
    controllers.push_back(std::make_unique<ControllerImpl>(*this, static_cast<SceneImpl&>(*scene), *capsule));
    return controllers.back().get();
}

bool ControllerManagerImpl::isLive(const NxController* controller) const {
    return std::any_of(controllers.begin(), controllers.end(),
                       [&](const auto& c) { return c.get() == controller; });
}

void ControllerManagerImpl::releaseController(NxController& controller) {
    auto it = std::find_if(controllers.begin(), controllers.end(),
                           [&](const auto& c) { return c.get() == &controller; });
    if (it == controllers.end()) {
        return;
    }
    std::unique_ptr<ControllerImpl> released = std::move(*it);
    controllers.erase(it);
    releasedControllers.release(std::move(released));
}

void ControllerManagerImpl::updateControllers() {
    for (const auto& c : controllers) {
        c->updateActor();
    }
}

} // namespace nxbt

NxControllerManager* NxCreateControllerManager(NxUserAllocator*) {
    return new nxbt::ControllerManagerImpl;
}

void NxReleaseControllerManager(NxControllerManager* manager) {
    delete static_cast<nxbt::ControllerManagerImpl*>(manager);
}
