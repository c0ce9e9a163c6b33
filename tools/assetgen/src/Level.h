// The level's fixed numbers and the ground the demo level gives them. Everything is designed in
// world coordinates (Y up) and mapped into each mesh's model space with the inverse of the
// placement the game applies, so the generator and the tests share one mapping.
#pragma once

#include "Mesh.h"

#include <array>

namespace assetgen {

// How the game puts a model into the world: control points times the scale, turned about Y as the
// physics actor's orientation turns them (rows (cos a, 0, sin a), (0, 1, 0), (-sin a, 0, cos a)),
// then moved to the position.
struct Placement {
    double scale;
    double yawDegrees;
    Vec3 position;
};

Vec3 toWorld(const Placement& placement, Vec3 model);
Vec3 toModel(const Placement& placement, Vec3 world);
// Directions (normals) turn without scale or move.
Vec3 directionToWorld(const Placement& placement, Vec3 model);
Vec3 directionToModel(const Placement& placement, Vec3 world);

inline constexpr Placement kTerrainPlacement{0.015, 90, {-285, 10, -275}};
inline constexpr Placement kCanyonPlacement{0.015, 90, {-270, 15.5, -350}};
inline constexpr Placement kPowerPlantPlacement{0.02, 0, {-110, 15, -240}};
inline constexpr Placement kSkyPlacement{0.2, 0, {0, -20, 0}};

inline constexpr Vec3 kPlayerStart{0, 5, 0};
inline constexpr Vec3 kGoal{-110, 15, -240};
inline constexpr std::array<Vec3, 7> kWaypoints{{{-40.5126, -16.1909, 8.51358},
                                                 {-96.6539, -12.3899, -12.4644},
                                                 {-129.514, -9.46986, -22.6871},
                                                 {-164.342, -9.29911, -20.9004},
                                                 {-189.127, -12.5628, 6.49778},
                                                 {-181.132, -16.6827, 47.278},
                                                 {-206.921, -17.007, 53.8851}}};
// The ground covers this rectangle of the world (x from west to east, z from south to north); cliffs
// with a wandering foot rise inside its edges.
struct Bounds {
    double west, east, south, north;
};
inline constexpr Bounds kLevelBounds{-245, 45, -280, 90};

// Sheep i starts at (i*10 - 30, 10, -20).
Vec3 sheepStart(int index);

// The waypoint an agent's path search picks for a point: the nearest, the first of equals.
int nearestWaypoint(Vec3 point);

// The height of the ground at a world point: the start plateau sunk in a rolling upland that levels
// out on the power plant's ground, the canyon cut into both with a ramp down from the plateau and a
// way out toward the plant, and the cliffs at the level's edge.
double groundHeight(double x, double z);
// How deep the canyon and its ramps are cut below the open ground there (0 outside them).
double canyonDepth(double x, double z);
// Whether a point lies on the floor of a ramp: the one down from the plateau to waypoint 0, or the
// way out from the canyon floor up to the power plant's ground.
bool onRamp(double x, double z);

// The level meshes in their model spaces.
Mesh terrainMesh();
Mesh canyonMesh();
Mesh powerPlantMesh();
Mesh skyMesh();

} // namespace assetgen
