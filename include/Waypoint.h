#pragma once

#include "Vector3D.h"

#include <vector>

class Object3D;
class Waypoint;

enum WaypointState {
    WAYPOINT_OPEN = 0,
    WAYPOINT_CLOSED = 1,
    WAYPOINT_UNVISITED = 2,
};

// An edge of the waypoint graph.
class connection {
public:
    Waypoint* target;
    int cost;

    connection(Waypoint* target, int cost);
};

class Waypoint {
public:
    Vector3D position;
    std::vector<connection*> connections;
    int connectionCount;
    Object3D* marker;
    int f;
    int g;
    int h;
    Waypoint* parent;
    int state;

    explicit Waypoint(Vector3D position);
    // Both directions, with the distance truncated to an integer as the cost.
    void connect(Waypoint* other);
    connection* getConnection(int i);
    void createMarker();
};

// The fixed chain of seven waypoints along the canyon and the A* search over it.
class WaypointGraph {
public:
    std::vector<Waypoint*> waypoints;
    // The last search's result, goal first.
    std::vector<Waypoint*> path;

    WaypointGraph();
    void build();
    void addWaypoint(Waypoint* waypoint);
    bool findPath(Waypoint* start, Waypoint* goal);
    // Null when no waypoint lies closer than 100000.
    Waypoint* findNearestWaypoint(Vector3D p);
    int updateCost(Waypoint* w, Waypoint* goal);
    int pathCost(Waypoint* w);
    int heuristic(Waypoint* w, Waypoint* goal);
};
