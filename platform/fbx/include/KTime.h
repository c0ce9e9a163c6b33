// FBX time: a signed 64-bit count of ticks, 46186158000 ticks to the second. Arithmetic is exact and
// wraps like two's complement instead of overflowing, so that hostile key times cannot cause undefined
// behaviour; division by zero gives zero.
#pragma once

#include <cstdint>

typedef int64_t kLongLong;

class KTime {
public:
    static constexpr kLongLong kTicksPerSecond = 46186158000LL;

    KTime(kLongLong ticks = 0) : mTicks(ticks) {}

    void Set(kLongLong ticks) { mTicks = ticks; }
    kLongLong Get() const { return mTicks; }
    void SetSecondDouble(double seconds);
    double GetSecondDouble() const {
        return static_cast<double>(mTicks) / static_cast<double>(kTicksPerSecond);
    }

    KTime& operator+=(const KTime& other);
    KTime& operator-=(const KTime& other);
    friend KTime operator+(const KTime& a, const KTime& b);
    friend KTime operator-(const KTime& a, const KTime& b);
    friend KTime operator*(const KTime& a, const KTime& b);
    // Truncating quotient of the tick counts.
    friend KTime operator/(const KTime& a, const KTime& b);

    friend bool operator==(const KTime& a, const KTime& b) { return a.mTicks == b.mTicks; }
    friend bool operator!=(const KTime& a, const KTime& b) { return a.mTicks != b.mTicks; }
    friend bool operator<(const KTime& a, const KTime& b) { return a.mTicks < b.mTicks; }
    friend bool operator>(const KTime& a, const KTime& b) { return a.mTicks > b.mTicks; }
    friend bool operator<=(const KTime& a, const KTime& b) { return a.mTicks <= b.mTicks; }
    friend bool operator>=(const KTime& a, const KTime& b) { return a.mTicks >= b.mTicks; }

private:
    kLongLong mTicks;
};

class KTimeSpan {
public:
    void Set(KTime start, KTime stop) {
        mStart = start;
        mStop = stop;
    }
    KTime GetStart() const { return mStart; }
    KTime GetStop() const { return mStop; }

private:
    KTime mStart;
    KTime mStop;
};
