// Test-only: replaces the source behind QueryPerformanceCounter so that frame times are exact.
#pragma once

#include <windows.h>

namespace platform_os {

// Returns the next counter value in nanoseconds (the frequency stays 1e9).
using CounterSource = LONGLONG (*)();

// Installs a source; nullptr restores CLOCK_MONOTONIC. Not thread-safe, like the game's own timer.
void setPerformanceCounterSource(CounterSource source);

} // namespace platform_os
