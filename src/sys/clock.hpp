#pragma once
// The time of day and the date, as DOS reports them, read through a source
// that tests can replace so that clock-driven behaviour is reproducible.

namespace kestrel {

struct TimeOfDay {
    int hour = 0;       // 0..23
    int minute = 0;     // 0..59
    int second = 0;     // 0..59
    int hundredths = 0; // 0..99

    friend constexpr bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

struct CalendarDate {
    int year = 1980;
    int month = 1;     // 1..12
    int day = 1;       // 1..31
    int dayOfWeek = 2; // 0 = Sunday .. 6 = Saturday

    friend constexpr bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual TimeOfDay Time() const = 0;
    virtual CalendarDate Date() const = 0;
};

// The machine's local time.
class SystemClock final : public ClockSource {
public:
    TimeOfDay Time() const override;
    CalendarDate Date() const override;
};

// A clock that shows whatever it was last set to.
class FixedClock final : public ClockSource {
public:
    explicit FixedClock(TimeOfDay time = {}, CalendarDate date = {}) : time_(time), date_(date) {}

    void SetTime(TimeOfDay time) { time_ = time; }
    void SetDate(CalendarDate date) { date_ = date; }

    TimeOfDay Time() const override { return time_; }
    CalendarDate Date() const override { return date_; }

private:
    TimeOfDay time_;
    CalendarDate date_;
};

// Installs a clock source for its lifetime and restores the previous one
// afterwards. The source must outlive the guard.
class ScopedClockSource {
public:
    explicit ScopedClockSource(const ClockSource& source);
    ~ScopedClockSource();
    ScopedClockSource(const ScopedClockSource&) = delete;
    ScopedClockSource& operator=(const ScopedClockSource&) = delete;

private:
    const ClockSource* previous_;
};

// The current time of day and date from the installed source (the system
// clock unless a ScopedClockSource replaced it).
TimeOfDay GetTime();
CalendarDate GetDate();

} // namespace kestrel
