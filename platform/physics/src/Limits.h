// Bounds shared by the descriptors, the cooked-data reader and the scene.
#pragma once

#include "NxFoundation.h"

namespace nxbt {

constexpr NxU32 kGroupCount = 32;
// A cooked mesh beyond these counts is refused as implausible before anything is allocated.
constexpr NxU32 kMaxMeshVertices = 1u << 21;
constexpr NxU32 kMaxMeshTriangles = 1u << 21;

} // namespace nxbt
