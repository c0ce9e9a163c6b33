// Test-only: replaces the source behind QueryPerformanceCounter so that frame times are exact.
#ifndef HERDER_PLATFORM_OS_PERFORMANCE_COUNTER_HOOK_H
#define HERDER_PLATFORM_OS_PERFORMANCE_COUNTER_HOOK_H

#include <windows.h>

namespace platform_os {

// Returns the next counter value in nanoseconds (the frequency stays 1e9).
using CounterSource = LONGLONG (*)();

// Installs a source; nullptr restores CLOCK_MONOTONIC. Not thread-safe, like the game's own timer.
void setPerformanceCounterSource(CounterSource source);

} // namespace platform_os

#endif
