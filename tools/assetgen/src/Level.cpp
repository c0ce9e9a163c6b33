#include "Level.h"

#include <algorithm>
#include <vector>

namespace assetgen {

Vec3 directionToWorld(const Placement& placement, Vec3 model) {
    const double a = radians(placement.yawDegrees);
    const double c = std::cos(a), s = std::sin(a);
    return {c * model.x + s * model.z, model.y, -s * model.x + c * model.z};
}

Vec3 directionToModel(const Placement& placement, Vec3 world) {
    const double a = radians(placement.yawDegrees);
    const double c = std::cos(a), s = std::sin(a);
    return {c * world.x - s * world.z, world.y, s * world.x + c * world.z};
}

Vec3 toWorld(const Placement& placement, Vec3 model) {
    return directionToWorld(placement, model * placement.scale) + placement.position;
}

Vec3 toModel(const Placement& placement, Vec3 world) {
    return directionToModel(placement, world - placement.position) * (1.0 / placement.scale);
}

Vec3 sheepStart(int index) {
    return {index * 10.0 - 30.0, 10, -20};
}

int nearestWaypoint(Vec3 point) {
    int nearest = 0;
    for (int w = 1; w < static_cast<int>(waypoints.size()); ++w)
        if (length(waypoints[w] - point) < length(waypoints[nearest] - point))
            nearest = w;
    return nearest;
}

namespace {

// The ground is a grid of square cells over this rectangle; terrain and canyon share it, so that
// their meshes meet edge to edge.
constexpr double cellSize = 2.5;
constexpr double gridWest = levelBounds.west, gridEast = levelBounds.east;
constexpr double gridSouth = levelBounds.south, gridNorth = levelBounds.north;
constexpr int columns = 116, rows = 148;
static_assert(gridWest + columns * cellSize == gridEast && gridSouth + rows * cellSize == gridNorth);

constexpr double plateauHeight = 1.0;
// Around the player's and the sheep's start points.
constexpr double startCentreX = -5, startCentreZ = -10;
// The power plant stands on flat ground a sheep's capsule centre above which is close to the goal.
constexpr double plantGroundHeight = 13.5;
constexpr double cliffWidth = 14, cliffSlope = 2.5;
// Characters stand about 1.5 below a waypoint (the height the player's capsule centre had there).
constexpr double waypointAboveFloor = 1.5;
constexpr double canyonHalfWidth = 8, canyonWallSlope = 3;
// Long enough for the way out of the canyon to climb to the open ground at a walkable slope.
constexpr double exitLength = 40;

// How high the cliffs at the level's edge have risen at a point (0 away from the edge).
double edgeCliff(double x, double z) {
    const double insideEdge = std::min({x - gridWest, gridEast - x, z - gridSouth, gridNorth - z});
    return std::max(0.0, cliffWidth - insideEdge) * cliffSlope;
}

// Open ground: the flat start plateau, then a long plain rising gently to the power plant with low
// rolling swells that die out on the plant's ground, and cliffs at the edge of the level.
double openGround(double x, double z) {
    const double toGoal = std::hypot(x - goal.x, z - goal.z);
    const double toStart = std::hypot(x - startCentreX, z - startCentreZ);
    double height = lerp(plateauHeight, plantGroundHeight, smoothstep(200, 45, toGoal));
    height += 1.2 * std::sin(x / 19 + 0.7) * std::sin(z / 23 - 0.4) * smoothstep(45, 90, toGoal) *
              smoothstep(35, 70, toStart);
    return height + edgeCliff(x, z);
}

struct FloorPoint {
    double x, z, floor;
};

// The canyon floor follows the waypoints; a ramp from the plateau near the player's start leads down
// to waypoint 0, and the floor runs on a little past waypoint 6 before the canyon ends.
std::vector<FloorPoint> canyonCourse() {
    std::vector<FloorPoint> course;
    const double rampTopX = playerStart.x + 0.08 * (waypoints[0].x - playerStart.x);
    const double rampTopZ = playerStart.z + 0.08 * (waypoints[0].z - playerStart.z);
    course.push_back({rampTopX, rampTopZ, openGround(rampTopX, rampTopZ)});
    for (const Vec3& w : waypoints)
        course.push_back({w.x, w.z, w.y - waypointAboveFloor});
    const Vec3 last = waypoints[6], before = waypoints[5];
    const Vec3 onward = normalized(Vec3{last.x - before.x, 0, last.z - before.z});
    course.push_back({last.x + 8 * onward.x, last.z + 8 * onward.z, last.y - waypointAboveFloor});
    return course;
}

// A way out climbs from the floor at the waypoint nearest to the goal straight toward the goal: with
// waypoint navigation on, sheep called to the power plant walk the chain to that waypoint and from
// there straight on to the plant. It starts at the edge of the canyon's floor and ends a little
// above the open ground, so that it merges into it without a step.
std::vector<FloorPoint> exitTowardGoal() {
    const Vec3 w = waypoints[nearestWaypoint(goal)];
    const double floor = w.y - waypointAboveFloor;
    const Vec3 along = normalized(Vec3{goal.x - w.x, 0, goal.z - w.z});
    const Vec3 edge = w + along * canyonHalfWidth, end = edge + along * exitLength;
    return {{w.x, w.z, floor}, {edge.x, edge.z, floor}, {end.x, end.z, openGround(end.x, end.z) + 1}};
}

// The surface a course cuts: its floor at the nearest point of the course, and walls that rise
// steeply from the floor's edges.
double surfaceAlong(const std::vector<FloorPoint>& course, double x, double z) {
    double nearest = 1e30, floor = 0;
    for (std::size_t i = 0; i + 1 < course.size(); ++i) {
        const FloorPoint& a = course[i];
        const FloorPoint& b = course[i + 1];
        const double dx = b.x - a.x, dz = b.z - a.z;
        const double t = clamp01(((x - a.x) * dx + (z - a.z) * dz) / (dx * dx + dz * dz));
        const double distance = std::hypot(x - (a.x + t * dx), z - (a.z + t * dz));
        if (distance < nearest) {
            nearest = distance;
            floor = lerp(a.floor, b.floor, t);
        }
    }
    return floor + canyonWallSlope * std::max(0.0, nearest - canyonHalfWidth);
}

double canyonSurface(double x, double z) {
    static const std::vector<FloorPoint> course = canyonCourse(), exit = exitTowardGoal();
    return std::min(surfaceAlong(course, x, z), surfaceAlong(exit, x, z));
}

Vec3 gridPoint(int column, int row) {
    const double x = gridWest + column * cellSize, z = gridSouth + row * cellSize;
    return {x, groundHeight(x, z), z};
}

Vec3 groundNormal(double x, double z) {
    const double e = cellSize;
    return normalized({-(groundHeight(x + e, z) - groundHeight(x - e, z)) / (2 * e), 1,
                       -(groundHeight(x, z + e) - groundHeight(x, z - e)) / (2 * e)});
}

// A cell's corners are numbered 0 (column, row), 1 (column + 1, row), 2 (column, row + 1) and
// 3 (column + 1, row + 1). Each cell splits into two triangles, each on the terrain or in the canyon's
// rock, which also takes the cliffs at the level's edge.
struct CellTriangle {
    int corner[3];
    bool canyon;
};

// Where the canyon's edge cuts off one corner of a cell, the split isolates that corner, so that the
// edge runs along the diagonal instead of stepping around the whole cell. A triangle belongs to the
// canyon as soon as one of its corners lies below the open ground: the walls are rock to the top.
std::array<CellTriangle, 2> cellTriangles(int column, int row) {
    bool canyon[4];
    int canyonCorners = 0;
    for (int c = 0; c < 4; ++c) {
        const Vec3 p = gridPoint(column + c % 2, row + c / 2);
        canyon[c] = canyonDepth(p.x, p.z) > 0.05 || edgeCliff(p.x, p.z) > 0.05;
        canyonCorners += canyon[c];
    }
    const bool cutsOffCorner0or3 = canyonCorners == 1 && (canyon[0] || canyon[3]);
    std::array<CellTriangle, 2> triangles = {CellTriangle{{0, 1, 3}, false}, CellTriangle{{0, 3, 2}, false}};
    if (cutsOffCorner0or3)
        triangles = {CellTriangle{{0, 1, 2}, false}, CellTriangle{{1, 3, 2}, false}};
    for (CellTriangle& triangle : triangles)
        triangle.canyon =
            canyon[triangle.corner[0]] || canyon[triangle.corner[1]] || canyon[triangle.corner[2]];
    return triangles;
}

} // namespace

double groundHeight(double x, double z) {
    return std::min(openGround(x, z), canyonSurface(x, z));
}

double canyonDepth(double x, double z) {
    return openGround(x, z) - groundHeight(x, z);
}

// The corner points of one level mesh, shared by the triangles that meet there and take the same
// texture projection.
class GroundPoints {
public:
    GroundPoints(Mesh& mesh, const Placement& placement, int projections)
        : mesh(mesh), placement(placement),
          pointOf(projections, std::vector<int>((columns + 1) * (rows + 1), -1)) {}

    template <typename Projection>
    int at(int column, int row, int projection, Projection uvOf) {
        int& index = pointOf[projection][row * (columns + 1) + column];
        if (index < 0) {
            const Vec3 world = gridPoint(column, row);
            index = addPoint(mesh, toModel(placement, world),
                             directionToModel(placement, groundNormal(world.x, world.z)), 0, uvOf(world));
        }
        return index;
    }

private:
    Mesh& mesh;
    const Placement& placement;
    std::vector<std::vector<int>> pointOf;
};

Mesh terrainMesh() {
    // Grass everywhere, its texture laid from above.
    Mesh mesh;
    GroundPoints points(mesh, terrainPlacement, 1);
    const auto fromAbove = [](Vec3 w) { return Vec2{w.x / 16, w.z / 16}; };
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            for (const CellTriangle& triangle : cellTriangles(column, row)) {
                if (triangle.canyon)
                    continue;
                int corners[3];
                for (int c = 0; c < 3; ++c)
                    corners[c] = points.at(column + triangle.corner[c] % 2, row + triangle.corner[c] / 2, 0,
                                           fromAbove);
                addTriangle(mesh, corners[0], corners[1], corners[2]);
            }
    return mesh;
}

Mesh canyonMesh() {
    // The floor takes the rock texture from above, the walls from the side, so that the strata run
    // level along them; a corner where floor and wall meet has a point for each.
    Mesh mesh;
    GroundPoints points(mesh, canyonPlacement, 2);
    const auto fromAbove = [](Vec3 w) { return Vec2{w.x / 12, w.z / 12}; };
    const auto fromTheSide = [](Vec3 w) { return Vec2{(w.x - w.z) / 12, w.y / 8}; };
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            for (const CellTriangle& triangle : cellTriangles(column, row)) {
                if (!triangle.canyon)
                    continue;
                double lowest = 1e30, highest = -1e30;
                for (int c = 0; c < 3; ++c) {
                    const double y =
                        gridPoint(column + triangle.corner[c] % 2, row + triangle.corner[c] / 2).y;
                    lowest = std::min(lowest, y);
                    highest = std::max(highest, y);
                }
                const bool wall = highest - lowest > cellSize;
                int corners[3];
                for (int c = 0; c < 3; ++c) {
                    const int x = column + triangle.corner[c] % 2, z = row + triangle.corner[c] / 2;
                    corners[c] = wall ? points.at(x, z, 1, fromTheSide) : points.at(x, z, 0, fromAbove);
                }
                addTriangle(mesh, corners[0], corners[1], corners[2]);
            }
    return mesh;
}

Mesh powerPlantMesh() {
    // Built in world units around the goal, then brought into model space. The texture holds the
    // tank paint in its upper half, concrete bottom left and pipe metal bottom right.
    const UvRect paint{0, 0.5, 1, 1}, concrete{0, 0, 0.5, 0.5}, metal{0.5, 0, 1, 0.5};
    const double ground = plantGroundHeight - goal.y, buried = ground - 0.3;
    Mesh world;
    // A concrete pad a hand's breadth above the ground, so that characters step onto it.
    addTube(world, {0, buried, 0}, {0, ground + 0.03, 0}, 32, 32, 48, 0, concrete);
    struct Tank {
        double x, z, radius, height;
    };
    const Tank tanks[] = {{-14, -12, 5, 10}, {4, -18, 5, 10}, {-22, 6, 4, 8}};
    for (const Tank& tank : tanks) {
        const Vec3 base{tank.x, buried, tank.z}, top{tank.x, ground + tank.height, tank.z};
        addTube(world, base, top, tank.radius, tank.radius, 32, 0, paint);
        addEllipsoid(world, top, {tank.radius, tank.radius * 0.4, tank.radius}, 32, 8, 0, paint);
    }
    addTube(world, {-14, ground + 6, -12}, {4, ground + 6, -18}, 0.6, 0.6, 12, 0, metal);
    addTube(world, {-14, ground + 4, -12}, {-22, ground + 4, 6}, 0.6, 0.6, 12, 0, metal);
    addBox(world, {16, ground + 2.5, -26}, {6, 2.8, 4}, 0, concrete);
    addTube(world, {-30, buried, -24}, {-30, ground + 26, -24}, 1.6, 1.1, 16, 0, metal);

    Mesh mesh = world;
    for (std::size_t i = 0; i < mesh.points.size(); ++i) {
        mesh.points[i] = toModel(powerPlantPlacement, world.points[i] + goal);
        mesh.normals[i] = directionToModel(powerPlantPlacement, world.normals[i]);
    }
    return mesh;
}

Mesh skyMesh() {
    // A sphere around the whole level, seen from inside; the texture runs from below the horizon
    // (v = 0) to the zenith (v = 1).
    Mesh mesh;
    const double radius = 1500 / skyPlacement.scale;
    addEllipsoid(mesh, {0, 0, 0}, {radius, radius, radius}, 32, 16, 0, {});
    turnInsideOut(mesh);
    return mesh;
}

} // namespace assetgen
