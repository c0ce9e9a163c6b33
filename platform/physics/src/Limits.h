// Bounds shared by the descriptors, the cooked-data reader, the scene and the controllers.
#pragma once

#include "NxFoundation.h"

#include <cmath>

namespace nxbt {

constexpr NxU32 kGroupCount = 32;
// A cooked mesh beyond these counts is refused as implausible before anything is allocated.
constexpr NxU32 kMaxMeshVertices = 1u << 21;
constexpr NxU32 kMaxMeshTriangles = 1u << 21;

template <typename Vector>
bool isFinite(const Vector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace nxbt
