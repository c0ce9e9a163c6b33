#include "Timer.h"

#include <windows.h>

Timer::Timer() : startCount(0), frequency(0) {}

bool Timer::init() {
    LARGE_INTEGER value;
    if (!QueryPerformanceFrequency(&value) || value.QuadPart <= 0) {
        return false;
    }
    frequency = value.QuadPart;
    QueryPerformanceCounter(&value);
    startCount = value.QuadPart;
    return true;
}

float Timer::getElapsedTime() {
    // The game has one timer, so the previous reading is the program's, not the object's.
    static bool first = true;
    static int64_t lastTime = 0;
    if (frequency <= 0) {
        // Without a counter frequency no time can be measured: the game stands still.
        return 0.0f;
    }
    if (first) {
        lastTime = startCount;
        first = false;
    }
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    const int64_t currentTime = value.QuadPart;
    const float elapsed =
        static_cast<float>((static_cast<double>(currentTime) - static_cast<double>(lastTime)) / frequency);
    lastTime = currentTime;
    return elapsed;
}
