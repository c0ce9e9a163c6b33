// The game's scene as a GoogleTest fixture, with recording reports.
#pragma once

#include "GameScene.h"

#include <gtest/gtest.h>

// Start-of-touch reports with the user data of both actors, and whether they came inside fetchResults.
class RecordingContactReport : public NxUserContactReport {
public:
    // One start-of-touch report: the two actors' user data and whether it arrived during
    // fetchResults.
    struct Report {
        void* first;
        void* second;
        bool insideFetch;
    };
    std::vector<Report> reports;
    // Set by step only around fetchResults, so each report records where it came from.
    bool fetching = false;
    // When set, a report releases its actor whose user data is releaseOwner, as the game releases rockets.
    NxScene* releaseFrom = nullptr;
    // Actors whose user data equals this are released from releaseFrom inside the report. Both
    // actors of the pair are checked.
    void* releaseOwner = nullptr;

    void onContactNotify(NxContactPair& pair, NxU32 events) override {
        EXPECT_EQ(events, NxU32(NX_NOTIFY_ON_START_TOUCH));
        // Reports are recorded before any release, so the user data is read while both actors
        // still exist.
        reports.push_back({pair.actors[0]->userData, pair.actors[1]->userData, fetching});
        for (NxActor* actor : pair.actors)
            if (releaseFrom && actor->userData == releaseOwner)
                releaseFrom->releaseActor(*actor);
    }
};

// Records each shape and controller hit, and lets the movement go on unchanged by returning
// NX_ACTION_NONE.
class RecordingHitReport : public NxUserControllerHitReport {
public:
    std::vector<NxControllersHit> controllerHits;
    std::vector<NxShape*> shapeHits;

    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override {
        shapeHits.push_back(hit.shape);
        return NX_ACTION_NONE;
    }
    NxControllerAction onControllerHit(const NxControllersHit& hit) override {
        controllerHits.push_back(hit);
        return NX_ACTION_NONE;
    }
};

class PhysicsFixture : public ::testing::Test, public GameScene {
protected:
    static constexpr NxReal kMoveTime = 1.0f / 60.0f;
    RecordingContactReport contacts;

    // The GameScene base is built before SetUp, so this only confirms it made an SDK and scene,
    // then routes contact reports here.
    void SetUp() override {
        ASSERT_NE(sdk, nullptr);
        ASSERT_NE(scene, nullptr);
        scene->setUserContactReport(&contacts);
    }

    NxU32 moveLikeGame(NxController* c, const NxVec3& velocity, NxReal dt = kMoveTime) {
        return GameScene::moveLikeGame(c, velocity, dt);
    }

    // Simulate, flush, then fetch with fetching set, so reports made during the fetch are marked.
    // Controllers are updated last so their actors follow this step.
    void step(NxReal elapsed) {
        scene->simulate(elapsed);
        scene->flushStream();
        contacts.fetching = true;
        scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        contacts.fetching = false;
        manager->updateControllers();
    }

    // Steps until the accumulated time reaches seconds. Float rounding in t may add one extra
    // step.
    void runFor(NxReal seconds) {
        for (NxReal t = 0; t < seconds; t += kStep)
            step(kStep);
    }

    // Narrows the controller's double-precision position to floats for comparisons.
    static NxVec3 position(const NxController* c) {
        const NxExtendedVec3& p = c->getPosition();
        return NxVec3(NxReal(p.x), NxReal(p.y), NxReal(p.z));
    }
};
