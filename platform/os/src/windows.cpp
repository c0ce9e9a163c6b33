#include <PerformanceCounterHook.h>
#include <windows.h>

#include <GL/glx.h>
#include <time.h>

namespace {

constexpr LONGLONG kNanosecondsPerSecond = 1000000000;

LONGLONG monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The seconds are widened to 64 bits before scaling: 5 s and 16,666,667 ns give 5,016,666,667.
    return static_cast<LONGLONG>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

// The one piece of state the imitated API implies: where the counter comes from.
platform_os::CounterSource counterSource = monotonicNanoseconds;

} // namespace

namespace platform_os {

void setPerformanceCounterSource(CounterSource source) {
    // Null falls back to the clock, so counterSource is never null when QueryPerformanceCounter
    // calls it.
    counterSource = source ? source : monotonicNanoseconds;
}

} // namespace platform_os

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) {
        return FALSE;
    }
    frequency->QuadPart = kNanosecondsPerSecond;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) {
        return FALSE;
    }
    count->QuadPart = counterSource();
    return TRUE;
}

PROC wglGetProcAddress(LPCSTR name) {
    if (!name) {
        return nullptr;
    }
    return reinterpret_cast<PROC>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}
