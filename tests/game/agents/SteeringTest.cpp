/*
 * Checks the steering state machine of the AI agents: which of idle, goToDestination, followObject
 * and followPath each command or update leads to, the arrival radius of two units, path following
 * with a pause at each point, and the route findPath builds from the level's waypoint graph. Most
 * cases make a loose sheep through the support helpers and drive it with direct calls to
 * setDestination, follow, findPath and update with a zero time step. One case steps a sheep of the
 * level through runFrame instead. In the transition table, enterState first puts each row's fresh
 * agent at the origin into its start state the way the game does, and only then is the row's
 * action applied.
 */
#include "AISheep.h"
#include "AIWolf.h"
#include "AgentTestSupport.h"
#include "Engine.h"
#include "LevelFixture.h"
#include "Scene.h"
#include "Waypoint.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const Vector3D kOrigin(0.0f, 0.0f, 0.0f);
// Fifty units is far outside the arrival radius of 2, so entering a state with this point never
// counts as an arrival.
const Vector3D kFarPoint(50.0f, 0.0f, 0.0f);

// A bare object with only a position, used as a target for follow.
Object3D* plainObject(Vector3D at) {
    auto* object = new Object3D();
    keep(object);
    object->setPosition(at);
    return object;
}

// A wolf marked not alive; the table expects an agent following one to drop to idle in its next
// update.
AIWolf* deadWolf() {
    auto* wolf = new AIWolf(level().scene);
    keep(wolf);
    wolf->alive = false;
    return wolf;
}

// Puts a fresh agent at the origin into a state the way the game does.
void enterState(AIObject3D* agent, int state) {
    // Each case uses a target at kFarPoint so that the state holds until the row's action runs;
    // idle needs no call.
    switch (state) {
    case goToDestination:
        agent->setDestination(kFarPoint);
        break;
    case followObject:
        agent->follow(plainObject(kFarPoint));
        break;
    case followPath:
        agent->findPath(kFarPoint);
        break;
    default:
        break;
    }
    // A fatal assertion here returns only from this helper, so a row that fails to reach its start
    // state is still acted on and checked.
    ASSERT_EQ(agent->state, state);
}

// One row of the table: the start state, the action, and the state expected afterwards; event only
// labels the row in failure traces.
struct Transition {
    const char* event;
    int from;
    std::function<void(AIObject3D*)> act;
    int to;
};

TEST(Steering, TransitionTable) {
    // Every command targets (0, 0, 30), 30 units from the origin, so none of them arrives at once.
    const auto setDestination = [](AIObject3D* a) { a->setDestination(Vector3D(0.0f, 0.0f, 30.0f)); };
    const auto findPath = [](AIObject3D* a) { a->findPath(Vector3D(0.0f, 0.0f, 30.0f)); };
    const auto follow = [](AIObject3D* a) { a->follow(plainObject(Vector3D(0.0f, 0.0f, 30.0f))); };
    const auto stopFollowing = [](AIObject3D* a) { a->stopFollowing(); };
    // setDestination is ignored while following. findPath and follow switch state from any start
    // state, and stopFollowing always ends in idle.
    const std::vector<Transition> table = {
        {"setDestination", goToDestination, setDestination, goToDestination},
        {"setDestination", idle, setDestination, goToDestination},
        {"setDestination", followPath, setDestination, goToDestination},
        {"setDestination", followObject, setDestination, followObject},
        {"findPath", goToDestination, findPath, followPath},
        {"findPath", followObject, findPath, followPath},
        {"findPath", idle, findPath, followPath},
        {"findPath", followPath, findPath, followPath},
        {"follow", goToDestination, follow, followObject},
        {"follow", followObject, follow, followObject},
        {"follow", idle, follow, followObject},
        {"follow", followPath, follow, followObject},
        {"stopFollowing", goToDestination, stopFollowing, idle},
        {"stopFollowing", followObject, stopFollowing, idle},
        {"stopFollowing", idle, stopFollowing, idle},
        {"stopFollowing", followPath, stopFollowing, idle},
        {"update near the destination", goToDestination,
         [](AIObject3D* a) {
             // The destination is one unit away, inside the radius of 2, so the first update
             // arrives and goes idle.
             a->setDestination(Vector3D(1.0f, 0.0f, 0.0f));
             a->update(0.0f);
         },
         idle},
        {"update following a dead wolf", followObject,
         [](AIObject3D* a) {
             a->follow(deadWolf());
             a->update(0.0f);
         },
         idle},
        {"update following a dead sheep", followObject,
         [](AIObject3D* a) {
             // Unlike a dead wolf, a dead sheep keeps the follower in followObject.
             AISheep* dead = looseSheep(kFarPoint);
             dead->alive = false;
             a->follow(dead);
             a->update(0.0f);
         },
         followObject},
        {"update removing the last path point", followPath,
         [](AIObject3D* a) {
             // A single path point on the agent's own position: the update arrives, removes it,
             // and with the path empty goes idle.
             a->path.assign(1, a->position);
             a->update(0.0f);
         },
         idle},
        {"update in idle", idle, [](AIObject3D* a) { a->update(0.0f); }, idle},
    };
    for (const Transition& t : table) {
        SCOPED_TRACE(std::string(t.event) + " from " + std::to_string(t.from));
        // A fresh sheep for each row, so no row sees state left by an earlier one.
        AISheep* agent = looseSheep(kOrigin);
        enterState(agent, t.from);
        t.act(agent);
        EXPECT_EQ(agent->state, t.to);
    }
}

TEST(Steering, AFreshAgentStandsIdleWhereItWasPlaced) {
    AISheep* sheep = looseSheep(Vector3D(3.0f, 4.0f, 5.0f));
    // Even with a half-second step, an idle agent neither moves nor changes state.
    sheep->update(0.5f);
    EXPECT_EQ(sheep->state, idle);
    EXPECT_EQ(sheep->position.x, 3.0f);
    EXPECT_EQ(sheep->position.z, 5.0f);
}

TEST(Steering, SetDestinationOnAFollowingAgentChangesNothing) {
    AISheep* sheep = looseSheep(kOrigin);
    Object3D* leader = plainObject(kFarPoint);
    sheep->follow(leader);
    sheep->setDestination(Vector3D(0.0f, 0.0f, 30.0f));
    EXPECT_EQ(sheep->state, followObject);
    // The destination keeps its old z of 0, and the steering target stays on the leader at x = 50.
    EXPECT_EQ(sheep->destination.z, 0.0f);
    EXPECT_EQ(sheep->steerTarget.x, kFarPoint.x);
}

// 1.9 units is inside the arrival radius of 2: the agent stops at once; at 2.0 it steers.
TEST(Steering, ArrivalIsCloserThanTwoUnits) {
    AISheep* near = looseSheep(kOrigin);
    near->setDestination(Vector3D(1.9f, 0.0f, 0.0f));
    near->update(0.0f);
    EXPECT_EQ(near->state, idle);
    EXPECT_EQ(near->velocity.length(), 0.0f);

    AISheep* atRadius = looseSheep(kOrigin);
    atRadius->setDestination(Vector3D(2.0f, 0.0f, 0.0f));
    atRadius->update(0.0f);
    EXPECT_EQ(atRadius->state, goToDestination);
    // Even with a zero time step, the velocity is the unit vector toward the target: (1, 0, 0) for
    // a target two units along x.
    EXPECT_FLOAT_EQ(atRadius->velocity.x, 1.0f);
    EXPECT_FLOAT_EQ(atRadius->velocity.z, 0.0f);
}

// Walks the agent by hand: each frame it is carried up to a unit toward its steering target, then
// updated. Returns, for each frame, whether the update steered.
std::vector<bool> walkByHand(AIObject3D* agent, int frames) {
    std::vector<bool> steered;
    // Stops early once the agent goes idle, so the result can be shorter than frames.
    for (int i = 0; i < frames && agent->state != idle; ++i) {
        Vector3D toTarget = agent->steerTarget - agent->position;
        // For example, 0.4 units from the target gives a step of 0.4, which lands exactly on it; a
        // zero distance skips normalising a zero vector.
        const float step = toTarget.length() < 1.0f ? toTarget.length() : 1.0f;
        if (step > 0.0f) {
            toTarget.normalize();
            agent->setPosition(agent->position + toTarget * step);
        }
        // Clearing the velocity first makes each recorded flag show only whether that frame's
        // update steered.
        agent->velocity = Vector3D(0.0f, 0.0f, 0.0f);
        agent->update(0.0f);
        steered.push_back(agent->velocity.length() > 0.0f);
    }
    return steered;
}

TEST(Steering, APathOfTwoPointsAndADestinationTakesThreeArrivalsWithAPauseAtEach) {
    // Its steering target is still the origin it was made at, away from where it stands.
    AISheep* sheep = looseSheep(Vector3D(0.0f, 0.0f, -6.0f));
    // Each hop is six units long, so the walk needs about 24 frames, well within the 100 allowed.
    sheep->path = {Vector3D(6.0f, 0.0f, -6.0f), Vector3D(6.0f, 0.0f, 0.0f), Vector3D(12.0f, 0.0f, 0.0f)};
    sheep->setState(followPath);

    const std::vector<bool> steered = walkByHand(sheep, 100);
    std::vector<std::size_t> pauses;
    for (std::size_t i = 0; i < steered.size(); ++i) {
        if (!steered[i]) {
            pauses.push_back(i);
        }
    }
    // One pause for each arrival: the two path points and the final destination.
    ASSERT_EQ(pauses.size(), 3u);
    // After each of the first two pauses the agent steers again at once, though it still stands
    // within the arrival radius of the point it left.
    EXPECT_TRUE(steered[pauses[0] + 1]);
    EXPECT_TRUE(steered[pauses[1] + 1]);
    // The last arrival empties the path and sets idle, which ends the walk on that frame.
    EXPECT_EQ(pauses[2], steered.size() - 1);
    EXPECT_EQ(sheep->state, idle);
    EXPECT_TRUE(sheep->path.empty());
    // The agent stops within the arrival radius of the end point, not necessarily on it.
    EXPECT_LT((sheep->position - Vector3D(12.0f, 0.0f, 0.0f)).length(), 2.0f);
}

// A new path does not reset the arrival flag: standing at its old target, the agent drops the new
// path's first point in its next update without walking to it.
TEST(Steering, ANewPathStartedOnTheOldTargetSkipsItsFirstPoint) {
    AISheep* sheep = looseSheep(kOrigin);
    // The path holds the waypoint nearest the destination and then the destination itself.
    sheep->findPath(Vector3D(-45.0f, -16.0f, 10.0f));
    ASSERT_EQ(sheep->path.size(), 2u);
    sheep->update(0.0f);
    EXPECT_EQ(sheep->path.size(), 1u);
    EXPECT_FALSE(sheep->pathPointActive);
    // The dropped point leaves nothing to steer toward in this update.
    EXPECT_EQ(sheep->velocity.length(), 0.0f);
}

// Following itself, an agent's target is always exactly where it stands.
TEST(Steering, ATargetOnTheAgentsOwnPositionGivesNoMoveAndKeepsTheFacing) {
    AISheep* loose = looseSheep(kOrigin);
    loose->setDirection(Vector3D(0.0f, 0.0f, -1.0f));
    // The yaw is taken before following starts; a zero-length target vector must leave it as it
    // was.
    const float yaw = loose->rotY;
    loose->follow(loose);
    loose->update(0.0f);
    EXPECT_EQ(loose->velocity.length(), 0.0f);
    EXPECT_EQ(loose->rotY, yaw);
    EXPECT_TRUE(finite(loose->direction));

    // The same for a sheep of the level, through its controller and the physics steps.
    AISheep* sheep = static_cast<AISheep*>(level().scene->sheep[2]);
    runFrames(4, 1.0f / 32.0f);
    const float levelYaw = sheep->rotY;
    sheep->follow(sheep);
    for (int i = 0; i < 8; ++i) {
        runFrame(1.0f / 32.0f);
        EXPECT_EQ(sheep->controllerVelocity.length(), 0.0f);
        EXPECT_EQ(sheep->rotY, levelYaw);
        EXPECT_TRUE(finite(sheep->position));
    }
}

// Positions of the level graph's waypoints, in the given index order.
std::vector<Vector3D> waypointPositions(std::initializer_list<int> indices) {
    std::vector<Vector3D> positions;
    for (int i : indices) {
        positions.push_back(level().scene->waypointGraph->waypoints[i]->position);
    }
    return positions;
}

// The comparison is exact, with no tolerance, on each coordinate.
void expectPath(const AIObject3D* agent, const std::vector<Vector3D>& expected) {
    ASSERT_EQ(agent->path.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(agent->path[i].x, expected[i].x);
        EXPECT_EQ(agent->path[i].y, expected[i].y);
        EXPECT_EQ(agent->path[i].z, expected[i].z);
    }
}

// The start is nearest waypoint 6 and the destination nearest waypoint 0, so the route runs down
// the chain from 6 to 0, then to the destination.
TEST(Steering, FindPathRunsFromTheWaypointNearestTheAgentToTheDestination) {
    const Vector3D destination(-45.0f, -16.0f, 10.0f);
    AISheep* sheep = looseSheep(Vector3D(-210.0f, -17.0f, 55.0f));
    sheep->findPath(destination);
    std::vector<Vector3D> expected = waypointPositions({6, 5, 4, 3, 2, 1, 0});
    expected.push_back(destination);
    expectPath(sheep, expected);
    EXPECT_EQ(sheep->state, followPath);
    // The graph's own search path is left empty after the agent takes its route.
    EXPECT_TRUE(level().scene->waypointGraph->path.empty());
}

// Both ends are nearest waypoint 2, so the route is just that waypoint and then the destination.
TEST(Steering, FindPathWithOneNearestWaypointForBothEndsGoesThroughIt) {
    const Vector3D destination(-130.0f, -9.0f, -25.0f);
    AISheep* sheep = looseSheep(Vector3D(-128.0f, -9.0f, -20.0f));
    sheep->findPath(destination);
    std::vector<Vector3D> expected = waypointPositions({2});
    expected.push_back(destination);
    expectPath(sheep, expected);
}

TEST(Steering, FindPathWithoutANearestWaypointAtEitherEndGoesStraightToTheDestination) {
    // Two hundred thousand units is beyond any waypoint's reach, so neither search end has a
    // nearest waypoint.
    const Vector3D farAway(200000.0f, 0.0f, 0.0f);
    AISheep* farSheep = looseSheep(farAway);
    farSheep->findPath(kOrigin);
    expectPath(farSheep, {kOrigin});
    EXPECT_EQ(farSheep->state, followPath);

    // Away from the origin it was made at, so that its first update does not count as an arrival.
    AISheep* nearSheep = looseSheep(Vector3D(10.0f, 0.0f, 0.0f));
    nearSheep->findPath(farAway);
    expectPath(nearSheep, {farAway});

    // It walks there in a straight line.
    nearSheep->update(0.0f);
    // Heading toward +x from (10, 0, 0), the velocity is the unit vector along x.
    EXPECT_FLOAT_EQ(nearSheep->velocity.x, 1.0f);
}

} // namespace
