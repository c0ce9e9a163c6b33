// The few Windows declarations the game calls, for POSIX systems with GLX: the high-resolution
// performance counter and the OpenGL procedure lookup. On Windows the real header is used instead
// (this folder is not put on the include path there).
#pragma once

#ifndef _WIN32

#include <cstdint>

#define WINAPI
#define CALLBACK
#define TRUE 1
#define FALSE 0

typedef int BOOL;
typedef std::int32_t LONG;
typedef std::uint32_t DWORD;
typedef std::int64_t LONGLONG;
typedef const char* LPCSTR;

// The counter travels as one 64-bit value; the two halves are there for code that reads them.
typedef union _LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
} LARGE_INTEGER;

// The game casts the result to each entry point's own type; void() is the one function type that
// GCC lets such a cast convert to without -Wcast-function-type.
typedef void(WINAPI* PROC)();

// Counts of CLOCK_MONOTONIC in nanoseconds: the frequency is always 1e9 and both calls always succeed.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);

// glXGetProcAddressARB: Mesa hands out an entry point for any name, so only the extension string
// tells whether a function is really there.
PROC wglGetProcAddress(LPCSTR name);

#endif // _WIN32
