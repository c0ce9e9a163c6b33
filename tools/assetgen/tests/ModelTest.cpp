// The models as the generator builds them, before they are written: budgets, consistent meshes,
// characters that stand on their capsule's bottom, face the way the game turns them and run.
#include "Level.h"
#include "Models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

using namespace assetgen;

// Finds an asset by a linear search over modelAssets() for an exact file-name match and returns
// the first one; an unknown name throws, so the test using it fails at once instead of building
// nothing.
const ModelAsset& asset(const std::string& fbxFile) {
    for (const ModelAsset& a : modelAssets()) {
        if (fbxFile == a.fbxFile) {
            return a;
        }
    }
    throw std::runtime_error("no asset " + fbxFile);
}

TEST(Models, StayWithinTheirTriangleBudgets) {
    const std::map<std::string, int> budgets = {{"Level01Boden3.fbx", 40000}, {"Level01Version6.fbx", 20000}};
    for (const ModelAsset& a : modelAssets()) {
        const auto budget = budgets.find(a.fbxFile);
        // Only the two level meshes have their own limits; any other file, such as "Sky.fbx", is
        // held to 5000 triangles.
        const std::size_t limit = budget == budgets.end() ? 5000 : budget->second;
        const Model model = a.build();
        EXPECT_GT(model.mesh.triangles.size(), 0u) << a.fbxFile;
        EXPECT_LE(model.mesh.triangles.size(), limit) << a.fbxFile;
    }
}

TEST(Models, MeshesAreConsistentAndWoundTowardTheirNormals) {
    for (const ModelAsset& a : modelAssets()) {
        const Mesh mesh = a.build().mesh;
        const std::size_t points = mesh.points.size();
        ASSERT_EQ(mesh.normals.size(), points) << a.fbxFile;
        ASSERT_EQ(mesh.uvs.size(), points) << a.fbxFile;
        for (const Vec3& normal : mesh.normals) {
            ASSERT_NEAR(length(normal), 1.0, 1e-9) << a.fbxFile;
        }
        int againstNormals = 0;
        for (const Triangle& t : mesh.triangles) {
            // Each corner index is range-checked before the points and normals below are indexed
            // with it.
            for (int corner : t.corner) {
                ASSERT_TRUE(corner >= 0 && static_cast<std::size_t>(corner) < points) << a.fbxFile;
            }
            const Vec3 p0 = mesh.points[t.corner[0]], p1 = mesh.points[t.corner[1]],
                       p2 = mesh.points[t.corner[2]];
            // Summing the three corner normals gives one facing per triangle, so a single dot
            // product checks the winding.
            const Vec3 facing =
                mesh.normals[t.corner[0]] + mesh.normals[t.corner[1]] + mesh.normals[t.corner[2]];
            // The cross product of two edges points the way the triangle is wound; a negative dot
            // with the summed normals counts a triangle wound against them, while a degenerate
            // triangle gives zero and is not counted.
            againstNormals += dot(cross(p1 - p0, p2 - p0), facing) < 0;
        }
        EXPECT_EQ(againstNormals, 0) << a.fbxFile;
    }
}

TEST(Models, TheSkyIsSeenFromInside) {
    const Mesh sky = asset("Sky.fbx").build().mesh;
    for (const Triangle& t : sky.triangles) {
        const Vec3 p0 = sky.points[t.corner[0]], p1 = sky.points[t.corner[1]], p2 = sky.points[t.corner[2]];
        const Vec3 centroid = (p0 + p1 + p2) * (1.0 / 3);
        // With the model origin inside the dome, a face that is seen from inside has its winding
        // normal pointing back toward the origin, so the dot with the centroid must be negative.
        ASSERT_LT(dot(cross(p1 - p0, p2 - p0), centroid), 0);
    }
    // It holds the whole level, seen from the sky's own placement.
    double nearest = 1e30;
    for (const Vec3& p : sky.points) {
        // Distances are taken after toWorld, so the placement's scale counts toward the 1000
        // units.
        nearest = std::min(nearest, length(toWorld(kSkyPlacement, p) - kSkyPlacement.position));
    }
    EXPECT_GT(nearest, 1000);
}

// Ties each character file to the body whose capsule it must fit and to the sign that turns its
// forward direction into +Z.
struct CharacterCase {
    const char* fbxFile;
    CharacterBody body;
    double facing; // +1: the head looks along +Z in model space, -1: along -Z
};

const CharacterCase kCharacters[] = {{"AniSheepRun2.fbx", kSheepBody, 1},
                                     {"AniWolfRun4.fbx", kWolfBody, 1},
                                     {"AniTarvelinRun5.fbx", kPlayerBody, -1}};

// Returns the index of the first bone with that exact name, or -1 when there is none.
int boneNamed(const Model& model, const std::string& name) {
    for (std::size_t b = 0; b < model.skeleton.size(); ++b) {
        if (model.skeleton[b].name == name) {
            return static_cast<int>(b);
        }
    }
    return -1;
}

TEST(Characters, FeetRestOnTheCapsulesBottom) {
    for (const CharacterCase& c : kCharacters) {
        const Model model = asset(c.fbxFile).build();
        // The lowest model-space y is taken over every point, so the tip of a foot or hoof counts
        // as the feet.
        double lowest = 1e30;
        for (const Vec3& p : model.mesh.points) {
            lowest = std::min(lowest, p.y);
        }
        // In the world: drawn 0.5 below the capsule centre, the feet are half the height and the
        // radius below that centre.
        EXPECT_NEAR(0.5 - lowest * c.body.scale, c.body.capsuleHeight / 2 + c.body.capsuleRadius, 1e-6)
            << c.fbxFile;
    }
}

Vec3 centroidOfBone(const Model& model, int bone) {
    Vec3 sum;
    int count = 0;
    for (std::size_t p = 0; p < model.mesh.points.size(); ++p) {
        // mesh.bones holds one bone index per point, so the mean covers exactly the points that
        // bone moves.
        if (model.mesh.bones[p] == bone) {
            sum = sum + model.mesh.points[p];
            ++count;
        }
    }
    return sum * (1.0 / count);
}

TEST(Characters, FaceTheWayTheGameTurnsThem) {
    for (const CharacterCase& c : kCharacters) {
        const Model model = asset(c.fbxFile).build();
        const int head = boneNamed(model, "Head");
        ASSERT_GE(head, 0) << c.fbxFile;
        ASSERT_EQ(model.skeleton[0].parent, -1);
        // Seen from the root (the body), the head lies forward, by a few centimetres at least.
        const double forward = (centroidOfBone(model, head).z - centroidOfBone(model, 0).z) * c.facing;
        EXPECT_GT(forward * c.body.scale, 0.02) << c.fbxFile;
    }
}

TEST(Characters, EveryControlPointIsBoundAndTheRunCycleSwingsTheLegs) {
    for (const CharacterCase& c : kCharacters) {
        const Model model = asset(c.fbxFile).build();
        const int bones = static_cast<int>(model.skeleton.size());
        ASSERT_EQ(model.mesh.bones.size(), model.mesh.points.size());
        // Tallies the points bound to each bone; a bone with none would animate nothing visible.
        std::vector<int> bound(bones, 0);
        for (int bone : model.mesh.bones) {
            ASSERT_TRUE(bone >= 0 && bone < bones) << c.fbxFile;
            ++bound[bone];
        }
        for (int b = 0; b < bones; ++b) {
            EXPECT_GT(bound[b], 0) << c.fbxFile << " bone " << model.skeleton[b].name << " moves nothing";
        }

        int swingingLegs = 0;
        for (const Curve& curve : model.take.curves) {
            ASSERT_GE(curve.keys.size(), 2u);
            // First and last keys must match exactly, or the looping cycle would jump at its seam.
            EXPECT_DOUBLE_EQ(curve.keys.front(), curve.keys.back()) << c.fbxFile << ": the cycle must close";
            const auto [low, high] = std::minmax_element(curve.keys.begin(), curve.keys.end());
            const std::string& bone = model.skeleton[curve.bone].name;
            // rfind at position 0 is a prefix test, so this counts rotation curves of bones whose
            // names begin with "Leg" and whose keys span more than 40; it counts curves, not
            // bones.
            if (curve.channel == 'R' && bone.rfind("Leg", 0) == 0 && *high - *low > 40) {
                ++swingingLegs;
            }
        }
        // Two legs swinging for the player's character and four for the sheep and the wolf.
        EXPECT_EQ(swingingLegs, c.fbxFile == std::string("AniTarvelinRun5.fbx") ? 2 : 4) << c.fbxFile;
        EXPECT_NE(model.take.name, "Default");
    }
}

} // namespace
