// The level's ground as the game places it: the triangles of the terrain, canyon and power-plant
// meshes moved into the world, with the height of the highest surface above a point.
#pragma once

#include "Level.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// Builds a height lookup for the level's ground from three meshes. The constructor passes each
// triangle's corners through toWorld with that mesh's placement and stores the result. It then
// lists the triangle's index in every 5-unit square of the x-z plane that its bounding box
// touches. heightAt checks only the triangles listed for the query point's square, keeps those
// whose x-z projection contains the point, and returns the largest interpolated y.
class WorldGround {
public:
    WorldGround() {
        add(assetgen::terrainMesh(), assetgen::kTerrainPlacement);
        add(assetgen::canyonMesh(), assetgen::kCanyonPlacement);
        add(assetgen::powerPlantMesh(), assetgen::kPowerPlantPlacement);
    }

    // The highest surface straight below (or above) the point, if any.
    std::optional<double> heightAt(double x, double z) const {
        std::optional<double> best;
        // No listing for this square means no triangle's box covers the point.
        const auto bucket = buckets.find(key(x, z));
        if (bucket == buckets.end()) {
            return best;
        }
        for (int index : bucket->second) {
            const auto& t = triangles[index];
            // d is twice the signed area of the x-z projection; zero means the triangle is edge-on
            // from above.
            const double d = (t[1].z - t[2].z) * (t[0].x - t[2].x) + (t[2].x - t[1].x) * (t[0].z - t[2].z);
            if (d == 0) {
                continue;
            }
            // a, b and c are barycentric weights, all within [0,1] only when the point lies inside
            // the projected triangle.
            const double a = ((t[1].z - t[2].z) * (x - t[2].x) + (t[2].x - t[1].x) * (z - t[2].z)) / d;
            const double b = ((t[2].z - t[0].z) * (x - t[2].x) + (t[0].x - t[2].x) * (z - t[2].z)) / d;
            const double c = 1 - a - b;
            // The slight negative tolerance keeps points on shared edges from falling between
            // neighbours.
            const double e = -1e-9;
            if (a < e || b < e || c < e) {
                continue;
            }
            const double y = a * t[0].y + b * t[1].y + c * t[2].y;
            if (!best || y > *best) {
                best = y;
            }
        }
        return best;
    }

    // Every triangle of the three meshes, its corners in world coordinates.
    const std::vector<std::array<assetgen::Vec3, 3>>& facets() const { return triangles; }

private:
    static constexpr double kBucketSize = 5;
    using Key = std::pair<long, long>;
    // floor keeps negatives in the right square: x = -0.1 gives -1, where a plain cast would give
    // 0.
    static Key key(double x, double z) {
        return {static_cast<long>(std::floor(x / kBucketSize)),
                static_cast<long>(std::floor(z / kBucketSize))};
    }

    void add(const assetgen::Mesh& mesh, const assetgen::Placement& placement) {
        for (const assetgen::Triangle& triangle : mesh.triangles) {
            std::array<assetgen::Vec3, 3> world;
            for (int i = 0; i < 3; ++i) {
                world[i] = assetgen::toWorld(placement, mesh.points[triangle.corner[i]]);
            }
            const int index = static_cast<int>(triangles.size());
            triangles.push_back(world);
            // A box from x 3 to 12 lists the triangle in squares 0 through 2; heightAt's inside
            // test discards the extra squares a box can cover.
            const Key low = key(std::min({world[0].x, world[1].x, world[2].x}),
                                std::min({world[0].z, world[1].z, world[2].z}));
            const Key high = key(std::max({world[0].x, world[1].x, world[2].x}),
                                 std::max({world[0].z, world[1].z, world[2].z}));
            for (long bx = low.first; bx <= high.first; ++bx) {
                for (long bz = low.second; bz <= high.second; ++bz) {
                    buckets[{bx, bz}].push_back(index);
                }
            }
        }
    }

    std::vector<std::array<assetgen::Vec3, 3>> triangles;
    std::map<Key, std::vector<int>> buckets;
};
