// Hashed value noise shared by the textures and the level's shape: the same numbers on every run and
// machine, no library generator involved.
#pragma once

#include <cstdint>

namespace assetgen {

// Smooth noise in [0, 1] over a lattice of unit cells that repeats every periodX cells across and every
// periodY cells down, so that a texture painted with whole periods wraps cleanly both ways.
double valueNoise(double x, double y, int periodX, int periodY, std::uint32_t seed);

} // namespace assetgen
