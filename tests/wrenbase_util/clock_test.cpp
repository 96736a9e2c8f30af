/*
 * Clock is checked first against the real system clocks and then with FakeClock, which replaces
 * both readings for as long as it is in scope.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "WrenBase/Clock.h"
#include "support/FakeClock.h"

namespace {

namespace Clock = Wren::Base::Clock;

TEST(Clock, ReadsTheSystemClocksUnlessPinned) {
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int64_t now = Clock::Now();
    // The reading is bracketed by two time() calls, so a second ticking over in between does no
    // harm.
    EXPECT_GE(now, before);
    EXPECT_LE(now, static_cast<int64_t>(std::time(nullptr)));

    const int64_t steady = Clock::SteadyMs();
    EXPECT_GE(Clock::SteadyMs(), steady);
}

TEST(Clock, FakeClockPinsAndAdvancesBothClocks) {
    {
        InventoryTest::FakeClock clock(1700000000, 5000);
        EXPECT_EQ(Clock::Now(), 1700000000);
        EXPECT_EQ(Clock::SteadyMs(), 5000);
        clock.Advance(3600);
        EXPECT_EQ(Clock::Now(), 1700003600);
        EXPECT_EQ(Clock::SteadyMs(), 5000 + 3600 * 1000);
        clock.AdvanceMs(15);
        // 15 ms is less than a whole second, so only the steady clock shows it.
        EXPECT_EQ(Clock::Now(), 1700003600);
        EXPECT_EQ(Clock::SteadyMs(), 5000 + 3600 * 1000 + 15);
        clock.SetNow(-1);
        EXPECT_EQ(Clock::Now(), -1);
    }
    // The fake is gone here, and real time is past the pinned second.
    EXPECT_GT(Clock::Now(), 1700000000);
}

}  // namespace
