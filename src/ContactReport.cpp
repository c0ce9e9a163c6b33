#include "AISheep.h"
#include "AIWolf.h"
#include "CollisionReports.h"
#include "Rocket.h"

namespace {

// The object of the kind in the pair; when both have it, the second.
Object3D* pick(Object3D* a, Object3D* b, int kind) {
    Object3D* chosen = nullptr;
    if (a->kind == kind) {
        chosen = a;
    }
    if (b->kind == kind) {
        chosen = b;
    }
    return chosen;
}

} // namespace

void ContactReport::onContactNotify(NxContactPair& pair, NxU32) {
    Object3D* a = static_cast<Object3D*>(pair.actors[0]->userData);
    Object3D* b = static_cast<Object3D*>(pair.actors[1]->userData);
    // Every pair of a step has its effect, also for a rocket or sheep an earlier pair has ended:
    // Rocket::explode and AISheep::explode each act once.
    auto* rocket = static_cast<Rocket*>(pick(a, b, KIND_ROCKET));

    if (Object3D* sheep = pick(a, b, KIND_SHEEP)) {
        // The sheep goes up; the rocket flies on.
        if (rocket != nullptr) {
            static_cast<AISheep*>(sheep)->explode();
        }
        return;
    }
    if (Object3D* wolf = pick(a, b, KIND_WOLF)) {
        if (rocket != nullptr) {
            static_cast<AIWolf*>(wolf)->hit(rocket->damage);
            rocket->explode();
        }
        return;
    }
    if (pick(a, b, KIND_LEVEL) != nullptr && rocket != nullptr) {
        rocket->explode();
    }
}
