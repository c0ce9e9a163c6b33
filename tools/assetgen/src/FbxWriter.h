// Writes one model as an FBX 6.1 ASCII file: a mesh under the scene root with its Phong material
// and texture, and for characters a skeleton, a skin that binds every control point to one bone,
// and one take that animates the skeleton.
#pragma once

#include "Mesh.h"

#include <string>
#include <vector>

namespace assetgen {

struct Material {
    Vec3 ambient, diffuse, specular;
    double shininess = 0;
};

// A joint of the skeleton in its bind pose: no rotation, a translation from its parent (or from the
// origin for the root, parent -1).
struct Bone {
    std::string name;
    int parent = -1;
    Vec3 translation;
};

// One animated channel of a bone: 'T' (translation) or 'R' (rotation, degrees) on axis 0, 1 or 2.
// The keys are spread evenly over the take, linear in between; the last repeats the first so that
// the cycle closes.
struct Curve {
    int bone = 0;
    char channel = 'R';
    int axis = 0;
    std::vector<double> keys;
};

struct Take {
    std::string name;
    double seconds = 1;
    std::vector<Curve> curves;
};

struct Model {
    std::string name;
    Mesh mesh;
    Material material;
    std::string textureFile;
    std::vector<Bone> skeleton; // empty for a static model
    Take take;                  // used only with a skeleton
};

// One second in FBX time.
constexpr long long kTicksPerSecond = 46186158000LL;

std::string fbxText(const Model& model);

// The bind-pose position of a bone: the sum of the translations up its chain.
Vec3 boneOrigin(const std::vector<Bone>& skeleton, int bone);

} // namespace assetgen
