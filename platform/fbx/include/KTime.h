// FBX time: a signed 64-bit count of ticks, 46186158000 ticks to the second. Arithmetic is exact and
// wraps like two's complement instead of overflowing, so that hostile key times cannot cause undefined
// behaviour; division by zero gives zero.
#pragma once

#include <cstdint>

typedef int64_t kLongLong;

class KTime {
public:
    static constexpr kLongLong kTicksPerSecond = 46186158000LL;

    KTime(kLongLong ticks = 0) : ticks(ticks) {}

    void Set(kLongLong count) { ticks = count; }
    kLongLong Get() const { return ticks; }
    void SetSecondDouble(double seconds);
    double GetSecondDouble() const {
        return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
    }

    KTime& operator+=(const KTime& other);
    KTime& operator-=(const KTime& other);
    friend KTime operator+(const KTime& a, const KTime& b);
    friend KTime operator-(const KTime& a, const KTime& b);
    friend KTime operator*(const KTime& a, const KTime& b);
    // Truncating quotient of the tick counts.
    friend KTime operator/(const KTime& a, const KTime& b);

    friend bool operator==(const KTime& a, const KTime& b) { return a.ticks == b.ticks; }
    friend bool operator!=(const KTime& a, const KTime& b) { return a.ticks != b.ticks; }
    friend bool operator<(const KTime& a, const KTime& b) { return a.ticks < b.ticks; }
    friend bool operator>(const KTime& a, const KTime& b) { return a.ticks > b.ticks; }
    friend bool operator<=(const KTime& a, const KTime& b) { return a.ticks <= b.ticks; }
    friend bool operator>=(const KTime& a, const KTime& b) { return a.ticks >= b.ticks; }

private:
    kLongLong ticks;
};

class KTimeSpan {
public:
    void Set(KTime from, KTime to) {
        start = from;
        stop = to;
    }
    KTime GetStart() const { return start; }
    KTime GetStop() const { return stop; }

private:
    KTime start;
    KTime stop;
};
