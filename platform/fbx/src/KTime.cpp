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
    const double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
    constexpr double limit = 9.2e18;
    mTicks = std::isfinite(ticks) && std::fabs(ticks) < limit ? static_cast<kLongLong>(ticks) : 0;
}

KTime& KTime::operator+=(const KTime& other) {
    mTicks = wrap(bits(mTicks) + bits(other.mTicks));
    return *this;
}

KTime& KTime::operator-=(const KTime& other) {
    mTicks = wrap(bits(mTicks) - bits(other.mTicks));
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
    return KTime(wrap(bits(a.mTicks) * bits(b.mTicks)));
}

KTime operator/(const KTime& a, const KTime& b) {
    if (b.mTicks == 0) {
        return KTime(0);
    }
    if (b.mTicks == -1) {
        return KTime(wrap(0 - bits(a.mTicks)));
    }
    return KTime(a.mTicks / b.mTicks);
}
