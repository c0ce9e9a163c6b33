#include "Curve.h"

#include "KTime.h"

#include <algorithm>
#include <cmath>

namespace fbxscene {

namespace {

// Key times are hostile input: differences are taken in double so that they cannot overflow.
double secondsBetween(int64_t from, int64_t to) {
    return (static_cast<double>(to) - static_cast<double>(from)) /
           static_cast<double>(KTime::kTicksPerSecond);
}

double sanitisedWeight(double weight) {
    if (!(weight >= 0.0)) {
        return 0.0;
    }
    return std::min(weight, 1.0);
}

double bezier(double p0, double p1, double p2, double p3, double u) {
    const double v = 1.0 - u;
    return v * v * v * p0 + 3.0 * v * v * u * p1 + 3.0 * v * u * u * p2 + u * u * u * p3;
}

// The curve between two keys is a Bezier in (time, value) whose inner control points lie a weight's
// fraction of the segment away from each key, along the key's slope. Time grows with the parameter for
// weights in [0, 1], so bisection finds the parameter of a time.
double cubicSegment(const CurveKey& from, const CurveKey& to, double fraction) {
    const double seconds = secondsBetween(from.time, to.time);
    const double rightWeight = sanitisedWeight(from.rightWeight);
    const double leftWeight = sanitisedWeight(from.nextLeftWeight);
    const double x1 = rightWeight;
    const double x2 = 1.0 - leftWeight;
    double low = 0.0;
    double high = 1.0;
    for (int i = 0; i < 60; ++i) {
        const double middle = 0.5 * (low + high);
        (bezier(0.0, x1, x2, 1.0, middle) < fraction ? low : high) = middle;
    }
    const double u = 0.5 * (low + high);
    const double y1 = from.value + from.rightSlope * rightWeight * seconds;
    const double y2 = to.value - from.nextLeftSlope * leftWeight * seconds;
    return bezier(from.value, y1, y2, to.value, u);
}

double slopeBetween(const CurveKey& a, const CurveKey& b) {
    const double seconds = secondsBetween(a.time, b.time);
    return seconds > 0.0 ? (b.value - a.value) / seconds : 0.0;
}

} // namespace

bool Curve::setKeys(std::vector<CurveKey> keys) {
    for (size_t i = 1; i < keys.size(); ++i) {
        if (keys[i].time < keys[i - 1].time) {
            return false;
        }
    }
    sortedKeys = std::move(keys);
    deriveAutoTangents();
    return true;
}

// An automatic tangent runs parallel to the line through the neighbouring keys; the first and the last
// key are flat.
void Curve::deriveAutoTangents() {
    const size_t count = sortedKeys.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        CurveKey& key = sortedKeys[i];
        if (!key.autoTangent) {
            continue;
        }
        key.rightSlope = i == 0 ? 0.0 : slopeBetween(sortedKeys[i - 1], sortedKeys[i + 1]);
        key.nextLeftSlope = i + 2 >= count ? 0.0 : slopeBetween(sortedKeys[i], sortedKeys[i + 2]);
    }
}

double Curve::evaluate(int64_t time) const {
    if (sortedKeys.empty()) {
        return 0.0;
    }
    if (time <= sortedKeys.front().time) {
        return sortedKeys.front().value;
    }
    if (time >= sortedKeys.back().time) {
        return sortedKeys.back().value;
    }
    const auto next = std::upper_bound(sortedKeys.begin(), sortedKeys.end(), time,
                                       [](int64_t t, const CurveKey& key) { return t < key.time; });
    const CurveKey& to = *next;
    const CurveKey& from = *(next - 1);
    const double fraction = secondsBetween(from.time, time) / secondsBetween(from.time, to.time);
    switch (from.interpolation) {
    case CurveKey::Interpolation::Constant:
        return from.constantNext ? to.value : from.value;
    case CurveKey::Interpolation::Linear:
        return from.value + (to.value - from.value) * fraction;
    case CurveKey::Interpolation::Cubic:
        return cubicSegment(from, to, fraction);
    }
    return from.value;
}

} // namespace fbxscene
