#include "AISheep.h"
#include "AIWolf.h"
#include "CollisionReports.h"
#include "Engine.h"

namespace {

Object3D* ownerOf(const NxController* controller) {
    return controller == nullptr ? nullptr : static_cast<Object3D*>(controller->getUserData());
}

// The sheep presses after the wolf; the wolf, no longer hunting, takes it to the canyon's mouth.
void leadAway(AIWolf* wolf, AISheep* sheep) {
    sheep->follow(wolf);
    if (Engine::getInstance()->useWaypoints) {
        sheep->ledByWolf = true;
        sheep->leader = wolf;
        wolf->stopFollowing();
        wolf->huntingByPath = false;
        wolf->findPath(hitTargetPosition);
        return;
    }
    // Following agents ignore destinations: the wolf stops following first.
    wolf->stopFollowing();
    wolf->setDestination(hitTargetPosition);
}

} // namespace

NxControllerAction ControllerHitReport::onShapeHit(const NxControllerShapeHit&) {
    return NX_ACTION_NONE;
}

NxControllerAction ControllerHitReport::onControllerHit(const NxControllersHit& hit) {
    Object3D* mover = ownerOf(hit.controller);
    Object3D* other = ownerOf(hit.other);
    if (mover != nullptr && mover->kind == KIND_WOLF && other != nullptr && other->kind == KIND_SHEEP) {
        leadAway(static_cast<AIWolf*>(mover), static_cast<AISheep*>(other));
    }
    return NX_ACTION_NONE;
}
