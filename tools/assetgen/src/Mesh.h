// A triangle mesh as the game reads it: control points with one normal and one texture coordinate
// each (the file gives every triangle corner the coordinate of its control point). Characters also
// bind every control point to a bone.
#pragma once

#include "Geometry.h"

#include <vector>

namespace assetgen {

struct Triangle {
    int corner[3];
};

struct Mesh {
    std::vector<Vec3> points;
    std::vector<Vec3> normals;
    std::vector<int> bones;
    std::vector<Vec2> uvs;
    std::vector<Triangle> triangles;
};

// The part of the texture a primitive is mapped onto.
struct UvRect {
    double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Vec2 at(double s, double t) const { return {lerp(u0, u1, s), lerp(v0, v1, t)}; }
};

// Adds a control point with its normal, bone and texture coordinate; returns its index.
int addPoint(Mesh& mesh, Vec3 position, Vec3 normal, int bone, Vec2 uv);

// Adds a triangle over three control points, wound counter-clockwise as seen from the side its
// corners' normals point to, so that OpenGL's default front face is the outside.
void addTriangle(Mesh& mesh, int a, int b, int c);

// Primitives; every one gets its own control points, so that normals do not blend across edges.
// An ellipsoid around centre with the given radii, its poles on the Y axis.
void addEllipsoid(Mesh& mesh, Vec3 centre, Vec3 radii, int segments, int rings, int bone, UvRect uv);
// A tube from one end to the other, tapering from radiusFrom to radiusTo, with both ends capped.
void addTube(Mesh& mesh, Vec3 from, Vec3 to, double radiusFrom, double radiusTo, int segments, int bone,
             UvRect uv);
// An axis-aligned box.
void addBox(Mesh& mesh, Vec3 centre, Vec3 halfSize, int bone, UvRect uv);

// Turns every triangle and normal around, so that a closed surface is seen from inside.
void turnInsideOut(Mesh& mesh);

} // namespace assetgen
