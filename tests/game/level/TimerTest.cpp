#include "Timer.h"

#include <PerformanceCounterHook.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Counter readings in nanoseconds, handed out one per call.
std::vector<LONGLONG> readings;
std::size_t nextReading = 0;

LONGLONG scriptedCounter() {
    return readings.at(nextReading++);
}

class TimerTest : public ::testing::Test {
protected:
    void script(std::vector<LONGLONG> values) {
        readings = std::move(values);
        nextReading = 0;
        platform_os::setPerformanceCounterSource(scriptedCounter);
    }
    void TearDown() override { platform_os::setPerformanceCounterSource(nullptr); }
};

// The previous reading belongs to the program, so the first reading of the run measures from the
// timer's initialisation; this case is first in the file so that it also holds when the whole program
// runs in one process.
TEST_F(TimerTest, FirstReadingOfTheRunMeasuresFromInit) {
    script({5'000'000'000, 5'250'000'000, 5'275'000'000});
    Timer timer;
    ASSERT_TRUE(timer.init());
    EXPECT_EQ(timer.frequency, 1'000'000'000);
    EXPECT_EQ(timer.startCount, 5'000'000'000);
    EXPECT_FLOAT_EQ(timer.getElapsedTime(), 0.25f);
    EXPECT_FLOAT_EQ(timer.getElapsedTime(), 0.025f);
}

// Each reading is the time since the one before, exactly as the counter says, also far into a run
// where the counts no longer fit a float.
TEST_F(TimerTest, ReadingsAreTheTimeSinceThePreviousReading) {
    Timer timer;
    script({0, 0});
    ASSERT_TRUE(timer.init());
    timer.getElapsedTime();
    const LONGLONG late = 86'400'000'000'000; // a day of counts
    script({late, late + 16'666'667, late + 16'666'667, late + 616'666'667});
    timer.getElapsedTime();
    EXPECT_FLOAT_EQ(timer.getElapsedTime(), 0.016666667f);
    EXPECT_EQ(timer.getElapsedTime(), 0.0f);
    EXPECT_FLOAT_EQ(timer.getElapsedTime(), 0.6f);
}

// Without a frequency no time can be measured: every frame lasts 0 and the game stands still.
TEST_F(TimerTest, WithoutAFrequencyEveryReadingIsZero) {
    script({1'000, 2'000'000'000, 4'000'000'000});
    Timer timer;
    EXPECT_EQ(timer.frequency, 0);
    EXPECT_EQ(timer.getElapsedTime(), 0.0f);
    EXPECT_EQ(timer.getElapsedTime(), 0.0f);
}

} // namespace
