/*
 * Reads the local time through whichever ClockSource is installed; the pointer starts at the
 * system clock, and each ScopedClockSource swaps its source in and restores the one it replaced.
 */
#include "sys/clock.hpp"

#include <ctime>

namespace kestrel {

namespace {

const SystemClock kSystemClock;
// constinit, so GetTime works even from static initialisers, before any guard exists.
constinit const ClockSource* g_currentSource = &kSystemClock;

struct LocalNow {
    std::tm fields{};
    long nanoseconds = 0;
};

LocalNow ReadLocalNow() {
    LocalNow now;
    timespec stamp{};
    clock_gettime(CLOCK_REALTIME, &stamp);
    localtime_r(&stamp.tv_sec, &now.fields);
    now.nanoseconds = stamp.tv_nsec;
    return now;
}

} // namespace

TimeOfDay SystemClock::Time() const {
    const auto now = ReadLocalNow();
    // A leap second (tm_sec 60) is shown as the last second of its minute.
    const int second = now.fields.tm_sec > 59 ? 59 : now.fields.tm_sec;
    // Nanoseconds become hundredths: 123,456,789 ns gives 12.
    return {now.fields.tm_hour, now.fields.tm_min, second, static_cast<int>(now.nanoseconds / 10'000'000)};
}

CalendarDate SystemClock::Date() const {
    const auto now = ReadLocalNow();
    // tm counts years from 1900 and months from 0, so tm_mon 0 gives month 1.
    return {now.fields.tm_year + 1900, now.fields.tm_mon + 1, now.fields.tm_mday, now.fields.tm_wday};
}

ScopedClockSource::ScopedClockSource(const ClockSource& source) : previous_(g_currentSource) {
    g_currentSource = &source;
}

// Guards must end in the reverse order of their creation, or a stale source comes back.
ScopedClockSource::~ScopedClockSource() { g_currentSource = previous_; }

TimeOfDay GetTime() { return g_currentSource->Time(); }

CalendarDate GetDate() { return g_currentSource->Date(); }

} // namespace kestrel
