/*
 * Converts seconds to integer ticks and gives tick arithmetic that wraps modulo 2^64, so results
 * that overflow stay defined.
 */
#include "KTime.h"

#include <cmath>
#include <limits>

namespace {

// Two's-complement wrapping keeps overflowing tick arithmetic defined.
kLongLong wrap(uint64_t value) {
    return static_cast<kLongLong>(value);
}

uint64_t bits(kLongLong value) {
    return static_cast<uint64_t>(value);
}

} // namespace

void KTime::SetSecondDouble(double seconds) {
    // The product is rounded to the nearest tick. A non-finite product, or one of magnitude 9.2e18
    // or more (just under the int64 limit), sets zero ticks instead of making an out-of-range
    // conversion.
    const double rounded = std::round(seconds * static_cast<double>(kTicksPerSecond));
    constexpr double limit = 9.2e18;
    ticks = std::isfinite(rounded) && std::fabs(rounded) < limit ? static_cast<kLongLong>(rounded) : 0;
}

KTime& KTime::operator+=(const KTime& other) {
    ticks = wrap(bits(ticks) + bits(other.ticks));
    return *this;
}

KTime& KTime::operator-=(const KTime& other) {
    ticks = wrap(bits(ticks) - bits(other.ticks));
    return *this;
}

KTime operator+(const KTime& a, const KTime& b) {
    KTime sum = a;
    return sum += b;
}

KTime operator-(const KTime& a, const KTime& b) {
    KTime difference = a;
    return difference -= b;
}

KTime operator*(const KTime& a, const KTime& b) {
    // Multiplies raw tick counts and wraps, so a product of two large times stays defined.
    return KTime(wrap(bits(a.ticks) * bits(b.ticks)));
}

KTime operator/(const KTime& a, const KTime& b) {
    // Dividing by zero ticks yields zero instead of trapping.
    if (b.ticks == 0) {
        return KTime(0);
    }
    // INT64_MIN / -1 would overflow in signed division, so -1 is handled as a wrapping negation.
    // For example, INT64_MIN divided by -1 gives INT64_MIN.
    if (b.ticks == -1) {
        return KTime(wrap(0 - bits(a.ticks)));
    }
    return KTime(a.ticks / b.ticks);
}
