#pragma once
// Small skinned files for the skinning rules: a triangle with control points (0,0,0), (1,0,0) and
// (0,1,0) and two bones bound at the origin, A standing at (10,0,0) and B at (0,20,0), so that a full
// influence of A moves a point by (10,0,0) and one of B by (0,20,0).

#include <string>
#include <vector>

namespace modeltest {

struct ClusterSpec {
    std::string bone; // "A" or "B"; the cluster is linked to it unless unlinked
    std::vector<int> indices;
    std::vector<double> weights;
    bool linked = true;
};

struct TakeSpec {
    std::string name;
    long long start;
    long long stop;
    // Bone A's x translation runs linearly from 0 at time 0 to xAtOneSecond at one second.
    double xAtOneSecond;
};

struct SkinSpec {
    std::string mode; // "Normalize", "Additive" or "Total1"
    std::vector<ClusterSpec> clusters;
    std::vector<TakeSpec> takes;
};

std::string skinnedTriangleFbx(const SkinSpec& spec);

} // namespace modeltest
