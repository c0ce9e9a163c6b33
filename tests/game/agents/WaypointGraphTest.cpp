/*
 * Checks WaypointGraph on the canyon chain of seven waypoints that a newly made graph holds: the
 * integer edge costs and the order of connections, the goal-first paths and g totals of findPath,
 * and the tie rule and distance limit of findNearestWaypoint. Some tests also add waypoints or
 * edges and check how searches respond. Each test takes its own graph from keptGraph, so additions
 * made by one test never reach another. findPath fills graph.path, and pathIndices maps that path
 * back to positions in the waypoint array for comparison.
 */
#include "Waypoint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The game never frees a graph or its waypoints; the tests keep theirs reachable the same way.
WaypointGraph& keptGraph() {
    // The static vector is never freed; each call appends a new graph and returns a reference to
    // it.
    static auto* graphs = new std::vector<WaypointGraph*>();
    graphs->push_back(new WaypointGraph());
    return *graphs->back();
}

// Indices in the graph's waypoint array of the waypoints of the last search's path, goal first.
std::vector<int> pathIndices(const WaypointGraph& graph) {
    // A linear scan of the waypoint array for each path entry; a waypoint not in the array adds no
    // index.
    std::vector<int> indices;
    for (Waypoint* w : graph.path) {
        for (std::size_t i = 0; i < graph.waypoints.size(); ++i) {
            if (graph.waypoints[i] == w) {
                indices.push_back(static_cast<int>(i));
            }
        }
    }
    return indices;
}

// Returns the cost of the first edge from `from` to `to`, or -1 when there is none.
int costBetween(Waypoint* from, Waypoint* to) {
    for (int i = 0; i < from->connectionCount; ++i) {
        if (from->getConnection(i)->target == to) {
            return from->getConnection(i)->cost;
        }
    }
    return -1;
}

TEST(WaypointGraph, TheCanyonChainHasItsTruncatedDistancesAsCosts) {
    WaypointGraph& graph = keptGraph();
    ASSERT_EQ(graph.waypoints.size(), 7u);
    // These are integers: the sum over the chain is 232.
    const int costs[] = {60, 34, 34, 37, 41, 26};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(costBetween(graph.waypoints[i], graph.waypoints[i + 1]), costs[i]);
        EXPECT_EQ(costBetween(graph.waypoints[i + 1], graph.waypoints[i]), costs[i]);
    }
    // Each waypoint lists its lower-numbered neighbour first; the ends have one neighbour.
    EXPECT_EQ(graph.waypoints[0]->connectionCount, 1);
    EXPECT_EQ(graph.waypoints[6]->connectionCount, 1);
    for (int i = 1; i < 6; ++i) {
        ASSERT_EQ(graph.waypoints[i]->connectionCount, 2);
        EXPECT_EQ(graph.waypoints[i]->getConnection(0)->target, graph.waypoints[i - 1]);
        EXPECT_EQ(graph.waypoints[i]->getConnection(1)->target, graph.waypoints[i + 1]);
    }
}

TEST(WaypointGraph, SearchFromTheFarEndToTheMouthReturnsTheWholeChainGoalFirst) {
    WaypointGraph& graph = keptGraph();
    ASSERT_TRUE(graph.findPath(graph.waypoints[6], graph.waypoints[0]));
    EXPECT_EQ(pathIndices(graph), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // g sums the integer edge costs along the way.
    EXPECT_EQ(graph.waypoints[0]->g, 60 + 34 + 34 + 37 + 41 + 26);
}

TEST(WaypointGraph, SearchesDoNotDependOnEachOther) {
    WaypointGraph& graph = keptGraph();
    ASSERT_TRUE(graph.findPath(graph.waypoints[0], graph.waypoints[6]));
    EXPECT_EQ(pathIndices(graph), (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
    // Run on the same graph, the second search returns only 2 to 5, with nothing carried over from
    // the first.
    ASSERT_TRUE(graph.findPath(graph.waypoints[5], graph.waypoints[2]));
    EXPECT_EQ(pathIndices(graph), (std::vector<int>{2, 3, 4, 5}));
}

TEST(WaypointGraph, SearchWhoseStartIsItsGoalReturnsThatOneWaypoint) {
    WaypointGraph& graph = keptGraph();
    ASSERT_TRUE(graph.findPath(graph.waypoints[3], graph.waypoints[3]));
    EXPECT_EQ(pathIndices(graph), (std::vector<int>{3}));
}

TEST(WaypointGraph, SearchWithoutAStartOrAGoalFindsNothingAndLeavesThePathEmpty) {
    WaypointGraph& graph = keptGraph();
    // The successful search fills the path first, so the empty path after each failing call shows
    // that failure clears it.
    ASSERT_TRUE(graph.findPath(graph.waypoints[6], graph.waypoints[0]));
    EXPECT_FALSE(graph.findPath(nullptr, graph.waypoints[0]));
    EXPECT_TRUE(graph.path.empty());
    EXPECT_FALSE(graph.findPath(graph.waypoints[0], nullptr));
    EXPECT_TRUE(graph.path.empty());
}

TEST(WaypointGraph, UnreachableGoalFailsWithAnEmptyPath) {
    WaypointGraph& graph = keptGraph();
    // Added with no connections, so no edge leads to it.
    Waypoint* island = new Waypoint(Vector3D(0.0f, 0.0f, 0.0f));
    graph.addWaypoint(island);
    EXPECT_FALSE(graph.findPath(graph.waypoints[0], island));
    EXPECT_TRUE(graph.path.empty());
}

TEST(WaypointGraph, NearestWaypointIsTheStrictlyClosestAndTheEarlierOnATie) {
    WaypointGraph& graph = keptGraph();
    EXPECT_EQ(graph.findNearestWaypoint(Vector3D(-40.5126f, -16.1909f, 8.51358f)), graph.waypoints[0]);
    EXPECT_EQ(graph.findNearestWaypoint(Vector3D(-200.0f, -17.0f, 50.0f)), graph.waypoints[6]);

    // Both are ten units from (1000, 0, 0); on the tie, the one added first wins.
    Waypoint* west = new Waypoint(Vector3D(990.0f, 0.0f, 0.0f));
    Waypoint* east = new Waypoint(Vector3D(1010.0f, 0.0f, 0.0f));
    graph.addWaypoint(west);
    graph.addWaypoint(east);
    EXPECT_EQ(graph.findNearestWaypoint(Vector3D(1000.0f, 0.0f, 0.0f)), west);
}

TEST(WaypointGraph, NoWaypointIsNearestToAPointAHundredThousandAwayFromAll) {
    WaypointGraph& graph = keptGraph();
    EXPECT_EQ(graph.findNearestWaypoint(Vector3D(200000.0f, 0.0f, 0.0f)), nullptr);
    // The second point is 100000 units along x from a point next to waypoint 0, which is already
    // too far.
    EXPECT_EQ(graph.findNearestWaypoint(Vector3D(-40.5126f + 100000.0f, -16.1909f, 8.51358f)), nullptr);
}

TEST(WaypointGraph, ConnectingAPairTwiceMakesDuplicateEdgesTheSearchStillCrosses) {
    WaypointGraph& graph = keptGraph();
    graph.waypoints[1]->connect(graph.waypoints[0]);
    EXPECT_EQ(graph.waypoints[0]->connectionCount, 2);
    // Waypoint 1 now lists 0, 2 and 0 again; waypoint 0 lists 1 twice.
    EXPECT_EQ(graph.waypoints[1]->connectionCount, 3);
    EXPECT_EQ(graph.waypoints[0]->connections.size(), 2u);
    ASSERT_TRUE(graph.findPath(graph.waypoints[2], graph.waypoints[0]));
    EXPECT_EQ(pathIndices(graph), (std::vector<int>{0, 1, 2}));
    // The duplicate edge has the same cost, so g is still 60 + 34.
    EXPECT_EQ(graph.waypoints[0]->g, 94);
}

// Only the open list's first entry is re-costed in a pass; a cheaper route found to an open waypoint
// re-parents it.
TEST(WaypointGraph, AShortcutToAnOpenWaypointReparentsIt) {
    WaypointGraph& graph = keptGraph();
    Waypoint* start = new Waypoint(Vector3D(0.0f, 0.0f, 0.0f));
    Waypoint* detour = new Waypoint(Vector3D(0.0f, 0.0f, 3.0f));
    Waypoint* corner = new Waypoint(Vector3D(10.0f, 0.0f, 0.0f));
    Waypoint* goal = new Waypoint(Vector3D(20.0f, 0.0f, 0.0f));
    for (Waypoint* w : {start, detour, corner, goal}) {
        graph.addWaypoint(w);
    }
    // A long first edge to the corner, and a cheap way round through the detour.
    start->connections.push_back(new connection(corner, 50));
    ++start->connectionCount;
    corner->connections.push_back(new connection(start, 50));
    ++corner->connectionCount;
    // Going by the chain's truncated-distance costs, start to detour costs 3 and detour to corner
    // costs 10 (from 10.44), so the detour's 13 beats the direct 50.
    start->connect(detour);
    detour->connect(corner);
    corner->connect(goal);

    ASSERT_TRUE(graph.findPath(start, goal));
    // start, detour, corner and goal follow the chain's seven waypoints, at indices 7 to 10; the
    // path lists them goal first.
    EXPECT_EQ(pathIndices(graph), (std::vector<int>{10, 9, 8, 7}));
    EXPECT_EQ(corner->parent, detour);
}

} // namespace
