// One animated channel: keys with their interpolation, evaluated at a tick time.
#pragma once

#include <cstdint>
#include <vector>

namespace fbxscene {

struct CurveKey {
    enum class Interpolation { Constant, Linear, Cubic };
    int64_t time = 0;
    double value = 0.0;
    Interpolation interpolation = Interpolation::Linear;
    bool constantNext = false;      // a constant segment takes the next key's value
    bool autoTangent = false;       // slopes still to be derived from the neighbouring keys
    double rightSlope = 0.0;        // per second, leaving this key
    double nextLeftSlope = 0.0;     // per second, arriving at the next key
    double rightWeight = 1.0 / 3.0; // fraction of the segment's duration
    double nextLeftWeight = 1.0 / 3.0;
};

class Curve {
public:
    // False when the key times decrease.
    bool setKeys(std::vector<CurveKey> keys);
    const std::vector<CurveKey>& keys() const { return sortedKeys; }

    // Held at the first key's value before it and the last key's after it.
    double evaluate(int64_t time) const;

private:
    void deriveAutoTangents();

    std::vector<CurveKey> sortedKeys;
};

} // namespace fbxscene
