#pragma once

#include "NxControllerManager.h"
#include "NxPhysics.h"

// Start of touch between a rocket and a sheep, a wolf or the level's geometry.
class ContactReport : public NxUserContactReport {
public:
    void onContactNotify(NxContactPair& pair, NxU32 events) override;
};

// A wolf's controller walking into a sheep's: the wolf leads the sheep away.
class ControllerHitReport : public NxUserControllerHitReport {
public:
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override;
    NxControllerAction onControllerHit(const NxControllersHit& hit) override;
};
