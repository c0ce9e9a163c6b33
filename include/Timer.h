#pragma once

#include <cstdint>

// Frame timing on the high-resolution performance counter.
class Timer {
public:
    int64_t startCount;
    int64_t frequency;

    Timer();
    // False when the counter has no frequency; the start count is then not read, and every later
    // reading is 0.
    bool init();
    // Seconds since the previous call (since init for the first call of the run).
    float getElapsedTime();
};
