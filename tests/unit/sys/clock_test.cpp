/*
 * Checks the clock source that GetTime and GetDate read. A ScopedClockSource installs a clock for
 * its lifetime, and guards nest, so an inner guard's end brings back the outer source. FixedClock
 * returns whatever it was built with or last set to. SystemClock is checked only for field ranges.
 */
#include "sys/clock.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(ClockTest, AnInstalledSourceAnswersUntilItsGuardEnds) {
    // Time is hour, minute, second and hundredths; date is year, month, day and day of week.
    const FixedClock outer{{1, 2, 3, 4}, {1994, 7, 15, 5}};
    const FixedClock inner{{23, 59, 59, 99}, {2000, 1, 1, 6}};
    {
        ScopedClockSource outerGuard{outer};
        EXPECT_EQ(GetTime(), (TimeOfDay{1, 2, 3, 4}));
        EXPECT_EQ(GetDate(), (CalendarDate{1994, 7, 15, 5}));
        {
            ScopedClockSource innerGuard{inner};
            EXPECT_EQ(GetTime(), (TimeOfDay{23, 59, 59, 99}));
            EXPECT_EQ(GetDate(), (CalendarDate{2000, 1, 1, 6}));
        }
        // When the inner guard ends, the outer source answers again.
        EXPECT_EQ(GetTime(), (TimeOfDay{1, 2, 3, 4}));
    }
}

TEST(ClockTest, AFixedClockFollowsItsSettings) {
    FixedClock clock;
    ScopedClockSource guard{clock};
    // Settings made after the guard is in place are still seen, so the guard does not take a
    // snapshot.
    clock.SetTime({12, 30, 0, 0});
    clock.SetDate({2024, 2, 29, 4});
    EXPECT_EQ(GetTime(), (TimeOfDay{12, 30, 0, 0}));
    EXPECT_EQ(GetDate(), (CalendarDate{2024, 2, 29, 4}));
}

// The real clock's values are unknown, so only the range of each field is checked.
TEST(ClockTest, TheSystemClockGivesFieldsInTheirRanges) {
    const auto time = SystemClock{}.Time();
    EXPECT_GE(time.hour, 0);
    EXPECT_LE(time.hour, 23);
    EXPECT_GE(time.minute, 0);
    EXPECT_LE(time.minute, 59);
    EXPECT_GE(time.second, 0);
    EXPECT_LE(time.second, 59);
    EXPECT_GE(time.hundredths, 0);
    EXPECT_LE(time.hundredths, 99);

    const auto date = SystemClock{}.Date();
    EXPECT_GE(date.year, 2000);
    EXPECT_GE(date.month, 1);
    EXPECT_LE(date.month, 12);
    EXPECT_GE(date.day, 1);
    EXPECT_LE(date.day, 31);
    EXPECT_GE(date.dayOfWeek, 0);
    EXPECT_LE(date.dayOfWeek, 6);
}

} // namespace
} // namespace kestrel
