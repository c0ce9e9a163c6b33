/*
 * Builds a fixed graph of waypoints and finds paths across it with an A*-style search.
 * Waypoint::connect links two waypoints both ways at their truncated straight-line distance.
 * WaypointGraph::build creates a chain of seven, and findNearestWaypoint maps a position onto the
 * graph. findPath keeps its search state (f, g, h, parent, open or closed) in the waypoints
 * themselves and resets it for each search. So one search runs at a time, and path is rebuilt from
 * the goal back to the start.
 */
#include "Waypoint.h"

#include <algorithm>

namespace {

// Costs and estimates are whole units: distances truncated toward zero.
int truncatedDistance(const Vector3D& a, const Vector3D& b) {
    // For example, a gap of 57.9 units costs 57.
    return static_cast<int>((a - b).length());
}

// Search state of every waypoint before a new search.
void resetSearch(Waypoint* w) {
    w->f = 0;
    w->g = 0;
    w->h = 0;
    w->parent = nullptr;
    w->state = WAYPOINT_UNVISITED;
}

// The open entry of least f; the earliest wins a tie.
std::size_t cheapestOpenEntry(const std::vector<Waypoint*>& openList) {
    std::size_t choice = 0;
    for (std::size_t i = 0; i < openList.size(); ++i) {
        if (openList[i]->f < openList[choice]->f) {
            choice = i;
        }
    }
    return choice;
}

} // namespace

connection::connection(Waypoint* target, int cost) : target(target), cost(cost) {}

Waypoint::Waypoint(Vector3D position)
    : position(position), connectionCount(0), marker(nullptr), f(0), g(0), h(0), parent(nullptr),
      state(WAYPOINT_UNVISITED) {}

// Each call appends a heap-allocated connection on both sides at the same cost, so connecting a
// pair twice gives duplicate entries.
void Waypoint::connect(Waypoint* other) {
    const int cost = truncatedDistance(position, other->position);
    connections.push_back(new connection(other, cost));
    ++connectionCount;
    other->connections.push_back(new connection(this, cost));
    ++other->connectionCount;
}

// i must be below connectionCount; the vector is indexed without a check.
connection* Waypoint::getConnection(int i) {
    return connections[i];
}

WaypointGraph::WaypointGraph() {
    build();
}

void WaypointGraph::build() {
    // The canyon, from its mouth (where wolves take the sheep they catch) to its far end.
    Waypoint* chain[] = {
        new Waypoint(Vector3D(-40.5126f, -16.1909f, 8.51358f)),
        new Waypoint(Vector3D(-96.6539f, -12.3899f, -12.4644f)),
        new Waypoint(Vector3D(-129.514f, -9.46986f, -22.6871f)),
        new Waypoint(Vector3D(-164.342f, -9.29911f, -20.9004f)),
        new Waypoint(Vector3D(-189.127f, -12.5628f, 6.49778f)),
        new Waypoint(Vector3D(-181.132f, -16.6827f, 47.278f)),
        new Waypoint(Vector3D(-206.921f, -17.007f, 53.8851f)),
    };
    // Links each waypoint to the one before it, six links in all, so the graph is a single chain.
    for (int i = 1; i < 7; ++i) {
        chain[i]->connect(chain[i - 1]);
    }
    for (Waypoint* w : chain) {
        addWaypoint(w);
    }
}

void WaypointGraph::addWaypoint(Waypoint* waypoint) {
    waypoints.push_back(waypoint);
}

Waypoint* WaypointGraph::findNearestWaypoint(Vector3D p) {
    // Waypoints 100000 or more away are never chosen, so null comes back when none is closer. On a
    // tie the earlier waypoint stays.
    float best = 100000.0f;
    Waypoint* nearest = nullptr;
    for (Waypoint* w : waypoints) {
        const float d = (w->position - p).length();
        if (d < best) {
            best = d;
            nearest = w;
        }
    }
    return nearest;
}

int WaypointGraph::heuristic(Waypoint* w, Waypoint* goal) {
    w->h = truncatedDistance(w->position, goal->position);
    return w->h;
}

// g is the parent's g plus the cost of w's connection back to its parent, so 55 plus 30 gives 85.
// Without a parent, as for the start, it returns 0 and leaves g as it was.
int WaypointGraph::pathCost(Waypoint* w) {
    for (connection* c : w->connections) {
        if (c->target == w->parent) {
            w->g = w->parent->g + c->cost;
            return w->g;
        }
    }
    return 0;
}

int WaypointGraph::updateCost(Waypoint* w, Waypoint* goal) {
    w->f = pathCost(w) + heuristic(w, goal);
    return w->f;
}

bool WaypointGraph::findPath(Waypoint* start, Waypoint* goal) {
    path.clear();
    if (start == nullptr || goal == nullptr) {
        return false;
    }
    std::for_each(waypoints.begin(), waypoints.end(), resetSearch);

    std::vector<Waypoint*> openList{start};
    start->state = WAYPOINT_OPEN;
    start->parent = nullptr;
    while (!openList.empty()) {
        // Only the first open entry is re-costed; the others keep the f they were opened with.
        updateCost(openList.front(), goal);
        const std::size_t choice = cheapestOpenEntry(openList);
        Waypoint* cur = openList[choice];
        openList.erase(openList.begin() + static_cast<std::ptrdiff_t>(choice));
        cur->state = WAYPOINT_CLOSED;
        if (cur == goal) {
            // The path runs goal first, start last.
            for (Waypoint* w = goal; w != nullptr; w = w->parent) {
                path.push_back(w);
            }
            return true;
        }
        for (int j = 0; j < cur->connectionCount; ++j) {
            Waypoint* nb = cur->getConnection(j)->target;
            if (nb == nullptr || nb->state == WAYPOINT_CLOSED) {
                continue;
            }
            if (nb->state == WAYPOINT_UNVISITED) {
                openList.push_back(nb);
                nb->parent = cur;
                updateCost(nb, goal);
                nb->state = WAYPOINT_OPEN;
                continue;
            }
            // An open neighbour is reparented when reaching it through cur costs less than its
            // current g.
            for (connection* back : nb->connections) {
                if (back->target == cur && cur->g + back->cost < nb->g) {
                    nb->parent = cur;
                    updateCost(nb, goal);
                }
            }
        }
    }
    return false;
}
