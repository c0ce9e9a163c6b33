// The ten models of the level, each with the file name the game loads it by.
#pragma once

#include "FbxWriter.h"

#include <vector>

namespace assetgen {

// A character's capsule controller and the scale its model is drawn at. The model is drawn from a
// point 0.5 below the capsule centre, and its feet belong at the capsule's bottom.
struct CharacterBody {
    double scale;
    double capsuleHeight; // between the centres of the two hemispheres
    double capsuleRadius;
    // Model-space height of the feet: the capsule's bottom as seen from the drawing origin.
    double feetInModel() const { return -(capsuleHeight / 2 + capsuleRadius - 0.5) / scale; }
};

inline constexpr CharacterBody kPlayerBody{0.01, 2.0, 0.5};
inline constexpr CharacterBody kSheepBody{0.01, 0.5, 1.0};
inline constexpr CharacterBody kWolfBody{0.016, 1.0, 2.0};

struct ModelAsset {
    const char* fbxFile;
    const char* textureFile;
    Model (*build)();
};

// In the order the level creates them.
const std::vector<ModelAsset>& modelAssets();

} // namespace assetgen
