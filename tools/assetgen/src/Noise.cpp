/*
 * Bilinear value noise over a hashed integer lattice: each cell corner gets a fixed hash of its
 * wrapped coordinates and the seed, and smoothstep-eased fractions blend the four corners. The
 * result stays in [0, 1] and repeats with the given periods.
 */
#include "Noise.h"

#include "Geometry.h"

namespace assetgen {

namespace {

// A fixed integer hash of a lattice point, in [0, 1].
double latticeValue(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

int wrap(int i, int period) {
    // C++ % keeps the sign of i, so -1 with period 8 gives -1, then 7 after adding the period and
    // reducing again. A period of 0 divides by zero.
    return (i % period + period) % period;
}

} // namespace

double valueNoise(double x, double y, int periodX, int periodY, std::uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = smoothstep(0, 1, x - fx), ty = smoothstep(0, 1, y - fy);
    auto at = [&](int dx, int dy) {
        return latticeValue(wrap(ix + dx, periodX), wrap(iy + dy, periodY), seed);
    };
    return lerp(lerp(at(0, 0), at(1, 0), tx), lerp(at(0, 1), at(1, 1), tx), ty);
}

} // namespace assetgen
