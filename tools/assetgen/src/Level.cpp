#include "Level.h"

#include "Noise.h"

#include <algorithm>
#include <cstdint>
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
    for (int w = 1; w < static_cast<int>(kWaypoints.size()); ++w) {
        if (length(kWaypoints[w] - point) < length(kWaypoints[nearest] - point)) {
            nearest = w;
        }
    }
    return nearest;
}

namespace {

// The ground is a grid of square cells over this rectangle; terrain and canyon share it, so that
// their meshes meet edge to edge.
constexpr double kCellSize = 2;
constexpr double kGridWest = kLevelBounds.west, kGridEast = kLevelBounds.east;
constexpr double kGridSouth = kLevelBounds.south, kGridNorth = kLevelBounds.north;
constexpr int kColumns = 145, kRows = 185;
static_assert(kGridWest + kColumns * kCellSize == kGridEast && kGridSouth + kRows * kCellSize == kGridNorth);

// The plateau around the player's and the sheep's start points: an irregular oval sunk in the upland.
constexpr double kPlateauHeight = 1.5;
constexpr double kPlateauCentreX = -8, kPlateauCentreZ = -12, kPlateauRadiusX = 42, kPlateauRadiusZ = 34;
// Narrow enough that the upland's lowest rim still rises steeper than 45 degrees.
constexpr double kPlateauCliffWidth = 5;
// The power plant stands on flat ground a sheep's capsule centre above which is close to the goal.
constexpr double kPlantGroundHeight = 13.5;
// Characters stand about 1.5 below a waypoint (the height the player's capsule centre had there).
constexpr double kWaypointAboveFloor = 1.5;
// Wide enough that a wolf appearing beside a player on the floor lands on the floor too; widest at
// the bend of the west branch and in the basin at its end.
constexpr std::array<double, 7> kFloorHalfWidths{17, 17, 22, 31, 31, 30, 30};
// The ramp down to waypoint 0 starts as a broad hollow beside the flock, so that the straight ways
// from the player's start and from the flock down to the waypoint both run on its floor.
constexpr double kRampTopX = -3, kRampTopZ = -9, kRampTopHalfWidth = 9;
constexpr double kExitHalfWidth = 7;
// Long enough for the way out of the canyon to climb to the upland at a walkable slope.
constexpr double kExitLength = 75;

// Noise over world coordinates at a feature size; it does not repeat within the level.
double levelNoise(double x, double z, double featureSize, std::uint32_t seed) {
    constexpr int unrepeated = 1 << 20;
    return valueNoise(x / featureSize, z / featureSize, unrepeated, unrepeated, seed);
}

// min(a, b), rounded where the two are within k of each other.
double smoothMin(double a, double b, double k) {
    const double h = std::max(k - std::abs(a - b), 0.0) / k;
    return std::min(a, b) - h * h * k / 4;
}

// max(0, t), rounded over the first 2k.
double softRamp(double t, double k) {
    if (t <= 0) {
        return 0;
    }
    return t < 2 * k ? t * t / (4 * k) : t - k;
}

// Rolling upland around the plateau and the canyon, levelling out on the power plant's ground.
double uplandHeight(double x, double z) {
    const double rolling = 12 + 7 * (levelNoise(x, z, 55, 1) - 0.5) + 3 * (levelNoise(x, z, 21, 2) - 0.5);
    return lerp(rolling, kPlantGroundHeight, smoothstep(70, 40, std::hypot(x - kGoal.x, z - kGoal.z)));
}

// Roughly how far, in world units, a point lies outside the plateau's wavy rim (negative inside).
double beyondPlateauRim(double x, double z) {
    const double dx = (x - kPlateauCentreX) / kPlateauRadiusX, dz = (z - kPlateauCentreZ) / kPlateauRadiusZ;
    const double a = std::atan2(dz, dx);
    const double rim =
        1 + 0.06 * std::sin(3 * a + 1) + 0.04 * std::sin(5 * a + 2.3) + 0.025 * std::sin(9 * a + 0.4);
    return (std::hypot(dx, dz) - rim) * (kPlateauRadiusX + kPlateauRadiusZ) / 2;
}

// The ground before the canyon is cut into it and the edge's cliffs rise over it: the plateau and the
// upland around it, joined by a cliff all the way round.
double openGround(double x, double z) {
    const double plateau = kPlateauHeight + 0.8 * (levelNoise(x, z, 17, 3) - 0.5);
    return lerp(plateau, uplandHeight(x, z), smoothstep(0, kPlateauCliffWidth, beyondPlateauRim(x, z)));
}

// How far a cliff's foot reaches in from one edge of the level, at a point along that edge: a
// wandering line that bulges into deep bays where the edge has room, away from the plateau, the
// canyon's west basin and the power plant. It depends only on the position along the edge, so that
// walking toward the edge always climbs the cliff at its full slope.
double cliffReach(double along, double room, std::uint32_t seed) {
    const double wander = 8 + 6 * levelNoise(along, 0, 23, seed);
    return wander + room * 28 * smoothstep(0.4, 0.8, levelNoise(along, 0, 55, seed + 1));
}

// How far inside the cliffs' foot a point lies (negative on a cliff): the nearest edge counts, and
// where two edges meet their feet blend into a rounded corner.
double insideCliffFoot(double x, double z) {
    const double north =
        kGridNorth - z - cliffReach(x, smoothstep(-150, -120, x) * smoothstep(40, 10, x), 11);
    const double south = z - kGridSouth - cliffReach(x, smoothstep(60, 90, std::abs(x - kGoal.x)), 12);
    const double west = x - kGridWest - cliffReach(z, smoothstep(-20, -50, z), 13);
    const double east = kGridEast - x - cliffReach(z, smoothstep(-70, -100, z), 14);
    constexpr double corner = 30;
    return smoothMin(smoothMin(north, south, corner), smoothMin(west, east, corner), corner);
}

// The cliffs inside the level's edge: their foot wanders in and out, their tops stand at uneven
// heights.
double edgeCliff(double x, double z) {
    const double rise = 2.6 * softRamp(-insideCliffFoot(x, z), 2.5);
    const double top = 16 + 24 * levelNoise(x, z, 50, 5);
    return smoothMin(rise, top, 6);
}

struct CoursePoint {
    double x, z, floor, halfWidth;
};

// A line of points the ground is cut down to, one of whose segments is a ramp between the open ground
// and a floor.
struct Course {
    std::vector<CoursePoint> points;
    std::size_t ramp; // the segment from points[ramp] to points[ramp + 1]
};

// The canyon floor follows the waypoints; a ramp from the plateau beside the flock leads down to
// waypoint 0, and the floor runs on a little past waypoint 6 before the canyon ends.
Course canyonCourse() {
    std::vector<CoursePoint> points = {
        {kRampTopX, kRampTopZ, openGround(kRampTopX, kRampTopZ), kRampTopHalfWidth}};
    for (std::size_t i = 0; i < kWaypoints.size(); ++i) {
        const Vec3& w = kWaypoints[i];
        points.push_back({w.x, w.z, w.y - kWaypointAboveFloor, kFloorHalfWidths[i]});
    }
    const Vec3 last = kWaypoints[6], before = kWaypoints[5];
    const Vec3 onward = normalized(Vec3{last.x - before.x, 0, last.z - before.z});
    points.push_back(
        {last.x + 10 * onward.x, last.z + 10 * onward.z, last.y - kWaypointAboveFloor, kFloorHalfWidths[6]});
    return {points, 0};
}

// A way out climbs from the floor at the waypoint nearest to the goal straight toward the goal: with
// waypoint navigation on, sheep called to the power plant walk the chain to that waypoint and from
// there straight on to the plant. It leaves the canyon's floor at its edge and ends on the upland.
Course exitTowardGoal() {
    const int nearest = nearestWaypoint(kGoal);
    const Vec3 w = kWaypoints[nearest];
    const double floor = w.y - kWaypointAboveFloor;
    const Vec3 along = normalized(Vec3{kGoal.x - w.x, 0, kGoal.z - w.z});
    const Vec3 edge = w + along * kFloorHalfWidths[nearest], end = edge + along * kExitLength;
    return {{{w.x, w.z, floor, kExitHalfWidth},
             {edge.x, edge.z, floor, kExitHalfWidth},
             {end.x, end.z, openGround(end.x, end.z), kExitHalfWidth}},
            1};
}

// How a point lies beside one segment of a course.
struct Nearby {
    double distance, floor, halfWidth;
    double alongness; // 1 beside the segment, falling to 0 just past either end
};

Nearby nearbyOn(const CoursePoint& a, const CoursePoint& b, double x, double z) {
    constexpr double pastEnd = 2;
    const double dx = b.x - a.x, dz = b.z - a.z, segmentLength = std::hypot(dx, dz);
    const double along = ((x - a.x) * dx + (z - a.z) * dz) / segmentLength;
    const double t = clamp01(along / segmentLength);
    const double beyond = std::max(-along, along - segmentLength);
    return {std::hypot(x - (a.x + t * dx), z - (a.z + t * dz)), lerp(a.floor, b.floor, t),
            lerp(a.halfWidth, b.halfWidth, t), 1 - smoothstep(0, pastEnd, beyond)};
}

// How much more the ramp's floor weighs in a blend of floors than a level floor would: e-fold for
// every half unit it stands above the ramp's foot.
double rampLift(const Course& course, double floor) {
    constexpr double perUnitOfHeight = 2;
    const double foot = std::min(course.points[course.ramp].floor, course.points[course.ramp + 1].floor);
    return std::exp(perUnitOfHeight * (floor - foot));
}

// The surface a course cuts into the open ground: its floor out to the half width, then a wall that
// rises from the floor and rounds over into the open ground, both smoothly. A shallow cut gets a
// walkable bank (where a ramp leaves the plateau or the way out meets the upland); from about 7 deep
// the wall is steeper than 45 degrees, and tall walls stay well clear of 90.
double cutAlong(const Course& course, double x, double z, double open) {
    const std::vector<CoursePoint>& points = course.points;
    std::size_t nearest = 0;
    double nearestDistance = 1e30;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double distance = nearbyOn(points[i], points[i + 1], x, z).distance;
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    // Inside a bend two segments are about as near: their floors blend, so that the floor has no
    // step where one takes over from the other. Past a segment's end its floor is the end's, and it
    // takes no part, or it would hold back the slope of the segment that goes on from there. The ramp's
    // floor weighs the more the higher it stands above its foot: where the ramp meets a floor at a bend,
    // that floor would otherwise drag the ramp's side down into a fold steeper than a ramp may be. Only
    // the floor: the half width keeps the plain weights, so the walls stand where they did.
    constexpr double blend = 12;
    double weights = 0, floorWeights = 0, floor = 0, halfWidth = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Nearby segment = nearbyOn(points[i], points[i + 1], x, z);
        const double closeness = std::max(0.0, 1 - (segment.distance - nearestDistance) / blend);
        const double weight = closeness * closeness * (i == nearest ? 1.0 : segment.alongness);
        const double floorWeight = i == course.ramp ? weight * rampLift(course, segment.floor) : weight;
        weights += weight;
        halfWidth += weight * segment.halfWidth;
        floorWeights += floorWeight;
        floor += floorWeight * segment.floor;
    }
    floor /= floorWeights;
    halfWidth /= weights;
    const double depth = open - floor;
    if (depth <= 0) {
        return open;
    }
    const double wallWidth = std::clamp(1.6 * depth, 3.0, 10.0);
    return lerp(floor, open, smoothstep(halfWidth, halfWidth + wallWidth, nearestDistance));
}

// Whether a point lies on the floor of a course's ramp: beside it, between its ends and within its half
// width.
bool onRampOf(const Course& course, double x, double z) {
    const Nearby segment = nearbyOn(course.points[course.ramp], course.points[course.ramp + 1], x, z);
    return segment.alongness == 1 && segment.distance <= segment.halfWidth;
}

// The two courses cut into the open ground, worked out once.
struct Courses {
    Course canyon, exit;
};

const Courses& courses() {
    static const Courses both{canyonCourse(), exitTowardGoal()};
    return both;
}

double surfaceAt(double x, double z, double open) {
    return std::min(cutAlong(courses().canyon, x, z, open), cutAlong(courses().exit, x, z, open));
}

// The ground at every grid point, worked out once for both level meshes.
struct GridPoint {
    Vec3 world;
    bool rock; // cut into by the canyon
};

const std::vector<GridPoint>& groundGrid() {
    static const std::vector<GridPoint> grid = [] {
        std::vector<GridPoint> points;
        points.reserve((kColumns + 1) * (kRows + 1));
        for (int row = 0; row <= kRows; ++row) {
            for (int column = 0; column <= kColumns; ++column) {
                const double x = kGridWest + column * kCellSize, z = kGridSouth + row * kCellSize;
                const double open = openGround(x, z), cut = surfaceAt(x, z, open), edge = edgeCliff(x, z);
                points.push_back({{x, cut + edge, z}, open - cut > 1});
            }
        }
        return points;
    }();
    return grid;
}

const GridPoint& gridPoint(int column, int row) {
    return groundGrid()[row * (kColumns + 1) + column];
}

// The normal from the heights of the neighbouring grid points (one-sided at the grid's edge).
Vec3 gridNormal(int column, int row) {
    const int west = std::max(column - 1, 0), east = std::min(column + 1, kColumns);
    const int south = std::max(row - 1, 0), north = std::min(row + 1, kRows);
    const double slopeX =
        (gridPoint(east, row).world.y - gridPoint(west, row).world.y) / ((east - west) * kCellSize);
    const double slopeZ =
        (gridPoint(column, north).world.y - gridPoint(column, south).world.y) / ((north - south) * kCellSize);
    return normalized({-slopeX, 1, -slopeZ});
}

// How a triangle of the ground takes its texture: grass from above, or rock from above (floors) or
// from the side it faces most (walls), so that the rock's strata run level and never smear where a
// wall turns.
enum class Surface { Grass, RockFloor, RockFacingX, RockFacingZ };
constexpr int kSurfaceKinds = 4;

// A cell's corners are numbered 0 (column, row), 1 (column + 1, row), 2 (column, row + 1) and
// 3 (column + 1, row + 1).
struct CellTriangle {
    int corner[3];
    Surface surface;
};

Vec3 cornerPoint(int column, int row, int corner) {
    return gridPoint(column + corner % 2, row + corner / 2).world;
}

// Rock wherever the canyon is cut in and wherever the ground is too steep for grass to hold (the
// cliffs' faces; grass grows again on their tops).
Surface surfaceOf(int column, int row, const int (&corners)[3]) {
    const Vec3 a = cornerPoint(column, row, corners[0]), b = cornerPoint(column, row, corners[1]),
               c = cornerPoint(column, row, corners[2]);
    Vec3 normal = normalized(cross(b - a, c - a));
    if (normal.y < 0) {
        normal = normal * -1.0;
    }
    bool rock = false;
    for (int corner : corners) {
        rock = rock || gridPoint(column + corner % 2, row + corner / 2).rock;
    }
    if (!rock && normal.y > std::cos(radians(40))) {
        return Surface::Grass;
    }
    if (normal.y > 0.7) {
        return Surface::RockFloor;
    }
    return std::abs(normal.x) > std::abs(normal.z) ? Surface::RockFacingX : Surface::RockFacingZ;
}

// Each cell splits along the diagonal that follows the ground better at the cell's centre, so that
// the foot and the rim of a wall run smoothly across the grid instead of in steps.
std::array<CellTriangle, 2> splitCell(int column, int row) {
    const double x = kGridWest + (column + 0.5) * kCellSize, z = kGridSouth + (row + 0.5) * kCellSize;
    const double centre = groundHeight(x, z);
    const double across03 = (cornerPoint(column, row, 0).y + cornerPoint(column, row, 3).y) / 2;
    const double across12 = (cornerPoint(column, row, 1).y + cornerPoint(column, row, 2).y) / 2;
    std::array<CellTriangle, 2> triangles = {CellTriangle{{0, 1, 3}, {}}, CellTriangle{{0, 3, 2}, {}}};
    if (std::abs(centre - across12) < std::abs(centre - across03)) {
        triangles = {CellTriangle{{0, 1, 2}, {}}, CellTriangle{{1, 3, 2}, {}}};
    }
    for (CellTriangle& triangle : triangles) {
        triangle.surface = surfaceOf(column, row, triangle.corner);
    }
    return triangles;
}

// Every cell's two triangles, worked out once for both level meshes.
const std::array<CellTriangle, 2>& cellTriangles(int column, int row) {
    static const std::vector<std::array<CellTriangle, 2>> cells = [] {
        std::vector<std::array<CellTriangle, 2>> split;
        split.reserve(kColumns * kRows);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                split.push_back(splitCell(c, r));
            }
        }
        return split;
    }();
    return cells[row * kColumns + column];
}

Vec2 textureCoordinate(Surface surface, Vec3 w) {
    switch (surface) {
    case Surface::Grass: {
        // A slow sway of the mapping keeps the grass tile's repeats off a regular lattice.
        const double swayU = 0.3 * std::sin(w.z / 31 + 0.4) + 0.2 * std::sin((w.x + w.z) / 47);
        const double swayV = 0.3 * std::sin(w.x / 37 + 1.1) + 0.2 * std::sin((w.x - w.z) / 53);
        return {w.x / 16 + swayU, w.z / 16 + swayV};
    }
    case Surface::RockFloor:
        return {w.x / 12, w.z / 12};
    case Surface::RockFacingX:
        return {w.z / 12, w.y / 8};
    case Surface::RockFacingZ:
        return {w.x / 12, w.y / 8};
    }
    return {};
}

// The corner points of one level mesh, shared by the triangles that meet there and take the same
// texture projection.
class GroundPoints {
public:
    GroundPoints(Mesh& mesh, const Placement& placement)
        : mesh(mesh), placement(placement),
          pointOf(kSurfaceKinds, std::vector<int>((kColumns + 1) * (kRows + 1), -1)) {}

    int at(int column, int row, Surface surface) {
        int& index = pointOf[static_cast<int>(surface)][row * (kColumns + 1) + column];
        if (index < 0) {
            const Vec3 world = gridPoint(column, row).world;
            index = addPoint(mesh, toModel(placement, world),
                             directionToModel(placement, gridNormal(column, row)), 0,
                             textureCoordinate(surface, world));
        }
        return index;
    }

private:
    Mesh& mesh;
    const Placement& placement;
    std::vector<std::vector<int>> pointOf;
};

// The ground's triangles of one kind or the other (grass or rock) as one mesh.
Mesh groundMesh(const Placement& placement, bool rock) {
    Mesh mesh;
    GroundPoints points(mesh, placement);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            for (const CellTriangle& triangle : cellTriangles(column, row)) {
                if ((triangle.surface != Surface::Grass) != rock) {
                    continue;
                }
                int corners[3];
                for (int c = 0; c < 3; ++c) {
                    const int corner = triangle.corner[c];
                    corners[c] = points.at(column + corner % 2, row + corner / 2, triangle.surface);
                }
                addTriangle(mesh, corners[0], corners[1], corners[2]);
            }
        }
    }
    return mesh;
}

} // namespace

double groundHeight(double x, double z) {
    return surfaceAt(x, z, openGround(x, z)) + edgeCliff(x, z);
}

double canyonDepth(double x, double z) {
    const double open = openGround(x, z);
    return open - surfaceAt(x, z, open);
}

bool onRamp(double x, double z) {
    return onRampOf(courses().canyon, x, z) || onRampOf(courses().exit, x, z);
}

Mesh terrainMesh() {
    return groundMesh(kTerrainPlacement, false);
}

Mesh canyonMesh() {
    // The canyon's rock takes every cliff of the level too.
    return groundMesh(kCanyonPlacement, true);
}

Mesh powerPlantMesh() {
    // Built in world units around the goal, then brought into model space. The texture holds the
    // tank paint in its upper half, concrete bottom left and pipe metal bottom right.
    const UvRect paint{0, 0.5, 1, 1}, concrete{0, 0, 0.5, 0.5}, metal{0.5, 0, 1, 0.5};
    const double ground = kPlantGroundHeight - kGoal.y, buried = ground - 0.3;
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
        mesh.points[i] = toModel(kPowerPlantPlacement, world.points[i] + kGoal);
        mesh.normals[i] = directionToModel(kPowerPlantPlacement, world.normals[i]);
    }
    return mesh;
}

Mesh skyMesh() {
    // A sphere around the whole level, seen from inside; the texture runs from below the horizon
    // (v = 0) to the zenith (v = 1).
    Mesh mesh;
    const double radius = 1500 / kSkyPlacement.scale;
    addEllipsoid(mesh, {0, 0, 0}, {radius, radius, radius}, 32, 16, 0, {});
    turnInsideOut(mesh);
    return mesh;
}

} // namespace assetgen
