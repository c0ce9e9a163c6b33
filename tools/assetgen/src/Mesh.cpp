/*
 * Builds triangle meshes piece by piece: addPoint appends one control point to four parallel
 * arrays and returns its index, and addTriangle joins three such indices, dropping triangles with
 * no area and winding the rest toward their normals. The ellipsoid, tube and box builders first
 * add all their own points, then stitch them through addTriangle, which reads those points'
 * positions and normals. turnInsideOut then flips a finished mesh's normals and winding together.
 */
#include "Mesh.h"

#include <utility>

namespace assetgen {

// The four arrays grow together, so one index names a point's position, normal, bone and texture
// coordinate; the stored normal is unit length.
int addPoint(Mesh& mesh, Vec3 position, Vec3 normal, int bone, Vec2 uv) {
    mesh.points.push_back(position);
    mesh.normals.push_back(normalized(normal));
    mesh.bones.push_back(bone);
    mesh.uvs.push_back(uv);
    return static_cast<int>(mesh.points.size()) - 1;
}

void addTriangle(Mesh& mesh, int a, int b, int c) {
    const Vec3 pa = mesh.points[a], pb = mesh.points[b], pc = mesh.points[c];
    // The cross product's length is twice the triangle's area; comparing its square with a tiny
    // fraction of the squared edges makes the cutoff scale with the triangle's size.
    const Vec3 area = cross(pb - pa, pc - pa);
    // Rows of a sphere meet at its poles: the triangles there have no area and are left out.
    if (dot(area, area) <= 1e-18 * (dot(pb - pa, pb - pa) + dot(pc - pa, pc - pa)))
        return;
    // If the summed corner normals point against the counter-clockwise normal, swapping b and c
    // reverses the winding.
    const Vec3 facing = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (dot(area, facing) < 0)
        std::swap(b, c);
    mesh.triangles.push_back({{a, b, c}});
}

namespace {

// Joins a grid of control points laid out row by row (columns + 1 points a row) into triangles.
void stitchGrid(Mesh& mesh, int first, int columns, int rows) {
    // With columns 2 the stride is 3, so the cell at p uses p, p+1, p+4 and p+3.
    const int stride = columns + 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int p = first + r * stride + c;
            addTriangle(mesh, p, p + 1, p + stride + 1);
            addTriangle(mesh, p, p + stride + 1, p + stride);
        }
}

// A flat disc of points around centre, facing along normal; ring holds the rim points in order.
void addCap(Mesh& mesh, Vec3 centre, Vec3 normal, const std::vector<Vec3>& ring, int bone, UvRect uv) {
    const int middle = addPoint(mesh, centre, normal, bone, uv.at(0.5, 0.5));
    const int first = static_cast<int>(mesh.points.size());
    const int count = static_cast<int>(ring.size());
    for (int i = 0; i < count; ++i) {
        // The rim coordinates lie on the circle inscribed in the texture rectangle.
        const double a = 2 * kPi * i / count;
        addPoint(mesh, ring[i], normal, bone, uv.at(0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a)));
    }
    for (int i = 0; i < count; ++i)
        addTriangle(mesh, middle, first + i, first + (i + 1) % count);
}

// Two unit vectors perpendicular to axis and to each other.
void perpendiculars(Vec3 axis, Vec3& side, Vec3& up) {
    // The helper is kept away from the axis so that the cross product cannot vanish; up comes out
    // unit length because axis and side are perpendicular unit vectors.
    const Vec3 helper = std::abs(axis.y) < 0.9 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    side = normalized(cross(helper, axis));
    up = cross(axis, side);
}

} // namespace

void addEllipsoid(Mesh& mesh, Vec3 centre, Vec3 radii, int segments, int rings, int bone, UvRect uv) {
    const int first = static_cast<int>(mesh.points.size());
    for (int r = 0; r <= rings; ++r) {
        // Rows 0 and rings fall on the poles, where every point coincides and the triangles are
        // dropped.
        const double latitude = -kPi / 2 + kPi * r / rings;
        for (int s = 0; s <= segments; ++s) {
            // Column segments repeats column 0's position with u at 1, so the texture wraps
            // without a jump.
            const double longitude = 2 * kPi * s / segments;
            const Vec3 unit{std::cos(latitude) * std::sin(longitude), std::sin(latitude),
                            std::cos(latitude) * std::cos(longitude)};
            const Vec3 position = centre + Vec3{unit.x * radii.x, unit.y * radii.y, unit.z * radii.z};
            // Dividing by the radii gives the surface gradient, the true normal; addPoint
            // normalizes it.
            const Vec3 normal{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z};
            addPoint(mesh, position, normal, bone, uv.at(double(s) / segments, double(r) / rings));
        }
    }
    stitchGrid(mesh, first, segments, rings);
}

void addTube(Mesh& mesh, Vec3 from, Vec3 to, double radiusFrom, double radiusTo, int segments, int bone,
             UvRect uv) {
    const Vec3 axis = normalized(to - from);
    const double tubeLength = length(to - from);
    Vec3 side, up;
    perpendiculars(axis, side, up);
    // The side normal leans toward the narrow end by the taper.
    const double lean = (radiusFrom - radiusTo) / tubeLength;
    const int first = static_cast<int>(mesh.points.size());
    std::vector<Vec3> fromRing, toRing;
    for (int end = 0; end <= 1; ++end)
        for (int s = 0; s <= segments; ++s) {
            const double a = 2 * kPi * s / segments;
            const Vec3 radial = side * std::cos(a) + up * std::sin(a);
            const Vec3 position = (end ? to : from) + radial * (end ? radiusTo : radiusFrom);
            addPoint(mesh, position, radial + axis * lean, bone, uv.at(double(s) / segments, end));
            // The rings leave out the repeated seam point so that the caps get each rim point
            // once.
            if (s < segments)
                (end ? toRing : fromRing).push_back(position);
        }
    stitchGrid(mesh, first, segments, 1);
    addCap(mesh, from, axis * -1.0, fromRing, bone, uv);
    addCap(mesh, to, axis, toRing, bone, uv);
}

void addBox(Mesh& mesh, Vec3 centre, Vec3 halfSize, int bone, UvRect uv) {
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const double half[3] = {halfSize.x, halfSize.y, halfSize.z};
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            const Vec3 normal = axes[axis] * sign;
            const Vec3 s = axes[(axis + 1) % 3] * half[(axis + 1) % 3];
            const Vec3 t = axes[(axis + 2) % 3] * half[(axis + 2) % 3];
            const Vec3 face = centre + normal * half[axis];
            const int first = static_cast<int>(mesh.points.size());
            for (int corner = 0; corner < 4; ++corner) {
                // Corners run (-,-), (+,-), (+,+), (-,+) around the face.
                const double cs = (corner == 1 || corner == 2) ? 1 : -1;
                const double ct = corner >= 2 ? 1 : -1;
                addPoint(mesh, face + s * cs + t * ct, normal, bone, uv.at((cs + 1) / 2, (ct + 1) / 2));
            }
            addTriangle(mesh, first, first + 1, first + 2);
            addTriangle(mesh, first, first + 2, first + 3);
        }
}

void turnInsideOut(Mesh& mesh) {
    for (Vec3& normal : mesh.normals)
        normal = normal * -1.0;
    for (Triangle& triangle : mesh.triangles)
        std::swap(triangle.corner[1], triangle.corner[2]);
}

} // namespace assetgen
