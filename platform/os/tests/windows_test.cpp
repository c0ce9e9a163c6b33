// GoogleTest comes before the X11 headers, whose Bool macro it cannot stand.
#include <gtest/gtest.h>

#include <PerformanceCounterHook.h>
#include <windows.h>

#include <GL/glx.h>
// After glx.h, which brings the GL types it needs.
#include <GL/glext.h>
#include <time.h>

#include <vector>

namespace {

// Reads the same clock as the default source, so a real count must fall between two of these
// reads.
LONGLONG monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<LONGLONG>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A scripted counter: each read returns the next value.
std::vector<LONGLONG> script;
std::size_t scriptPosition = 0;
// at() throws std::out_of_range once the script is used up, so an extra read fails the test
// instead of reading past the end.
LONGLONG nextScripted() {
    return script.at(scriptPosition++);
}

class PerformanceCounter : public ::testing::Test {
protected:
    // Restores the clock after every fixture test so a scripted source cannot leak into the next
    // one; script keeps its values, so each test resets it.
    void TearDown() override { platform_os::setPerformanceCounterSource(nullptr); }
};

TEST_F(PerformanceCounter, FrequencyIsNanosecondsPerSecond) {
    LARGE_INTEGER frequency{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000000);
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
}

TEST_F(PerformanceCounter, ReadsTheMonotonicClock) {
    const LONGLONG before = monotonicNow();
    LARGE_INTEGER count{};
    ASSERT_TRUE(QueryPerformanceCounter(&count));
    const LONGLONG after = monotonicNow();
    // Bracketing the read between two clock reads shows it came from CLOCK_MONOTONIC, not just
    // that some value was written.
    EXPECT_LE(before, count.QuadPart);
    EXPECT_LE(count.QuadPart, after);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

TEST_F(PerformanceCounter, HookGivesExactFrameTimes) {
    // Frames of 1/60 s and 0.6 s, as a timer dividing count differences by the frequency sees them.
    script = {5000000000, 5016666667, 5616666667};
    // The script and its position are shared by every test, so each scripted test starts again
    // from zero.
    scriptPosition = 0;
    platform_os::setPerformanceCounterSource(nextScripted);
    LARGE_INTEGER frequency{}, first{}, second{}, third{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&first);
    QueryPerformanceCounter(&second);
    QueryPerformanceCounter(&third);
    EXPECT_EQ(first.QuadPart, 5000000000);
    // 5,016,666,667 minus 5,000,000,000 is 16,666,667 ns, or 0.016666667 s at a frequency of 1e9;
    // both sides narrow the same double to float, so they compare exactly.
    EXPECT_EQ(
        static_cast<float>((double(second.QuadPart) - double(first.QuadPart)) / double(frequency.QuadPart)),
        static_cast<float>(16666667 / 1e9));
    // 5,616,666,667 minus 5,016,666,667 is exactly 600,000,000 ns, or 0.6 s.
    EXPECT_EQ(
        static_cast<float>((double(third.QuadPart) - double(second.QuadPart)) / double(frequency.QuadPart)),
        0.6f);
}

TEST_F(PerformanceCounter, ClearingTheHookRestoresTheClock) {
    script = {42};
    scriptPosition = 0;
    platform_os::setPerformanceCounterSource(nextScripted);
    // Installing and then clearing must leave the script untouched, which scriptPosition staying 0
    // checks.
    platform_os::setPerformanceCounterSource(nullptr);
    const LONGLONG before = monotonicNow();
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    EXPECT_GE(count.QuadPart, before);
    EXPECT_EQ(scriptPosition, 0u);
}

TEST(LargeInteger, HalvesShareTheQuadPart) {
    LARGE_INTEGER value{};
    // High half 7, low half 0x89ABCDEF; reading them back through u relies on a little-endian
    // layout with LowPart first.
    value.QuadPart = (LONGLONG(7) << 32) | 0x89ABCDEF;
    EXPECT_EQ(value.u.HighPart, 7);
    EXPECT_EQ(value.u.LowPart, 0x89ABCDEFu);
    EXPECT_EQ(sizeof(LARGE_INTEGER), 8u);
}

TEST(ProcedureLookup, FindsTheVertexBufferEntryPointsWithoutADisplay) {
    const char* names[] = {"glGenBuffersARB",    "glBindBufferARB", "glBufferDataARB", "glDeleteBuffersARB",
                           "glBufferSubDataARB", "glMapBufferARB",  "glUnmapBufferARB"};
    for (const char* name : names) {
        PROC entry = wglGetProcAddress(name);
        EXPECT_NE(entry, nullptr) << name;
        // Compares against a direct glXGetProcAddressARB call, so the wrapper may change only the
        // pointer's type, never its address.
        EXPECT_EQ(reinterpret_cast<void*>(entry),
                  reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name))))
            << name;
    }
    // A null name returns null before reaching GLX.
    EXPECT_EQ(wglGetProcAddress(nullptr), nullptr);
}

TEST(ProcedureLookup, CastsToTheEntryPointTypesAsTheGameDoes) {
    // Built with -Werror=cast-function-type: the game's casts must compile clean under -Wextra.
    const auto genBuffers = (PFNGLGENBUFFERSARBPROC)wglGetProcAddress("glGenBuffersARB");
    const auto mapBuffer = (PFNGLMAPBUFFERARBPROC)wglGetProcAddress("glMapBufferARB");
    // Casting to the typed entry point must keep the address the plain lookup returns.
    EXPECT_EQ(reinterpret_cast<void*>(genBuffers),
              reinterpret_cast<void*>(wglGetProcAddress("glGenBuffersARB")));
    EXPECT_EQ(reinterpret_cast<void*>(mapBuffer),
              reinterpret_cast<void*>(wglGetProcAddress("glMapBufferARB")));
}

} // namespace
