#pragma once
// When a window's unsaved text is next written to its recovery file: a
// second after typing stops, and every two seconds while it goes on, so a
// crash loses at most the last moments of work while the disk is not
// written on every key. Driven by the monotonic clock, which a change of
// the time of day cannot move, from the application's idle calls.

#include <chrono>
#include <cstdint>
#include <optional>

namespace kestrel {

class RecoverySchedule {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kQuietTime = std::chrono::seconds{1};
    static constexpr Clock::duration kLongestWait = std::chrono::seconds{2};

    // change is the editor's count of edits as it is now: nothing of it is unwritten.
    explicit RecoverySchedule(std::uint32_t change = 0) : seen_(change), written_(change) {}

    // Looks at the editor's count of edits; a new count is a change made now.
    void Observe(std::uint32_t change, Clock::time_point now);
    bool HasUnwritten() const { return seen_ != written_; }
    bool Due(Clock::time_point now) const;
    // When the unwritten changes fall due; nothing when all is written.
    std::optional<Clock::time_point> NextDue() const;
    // Everything observed is in the recovery file (or needs none: saved, thrown away).
    void Written() { written_ = seen_; }
    // The write failed: tried again when a change would be, not at every idle call.
    void Failed(Clock::time_point now) { firstUnwritten_ = lastChange_ = now; }

private:
    std::uint32_t seen_;
    std::uint32_t written_;
    Clock::time_point firstUnwritten_{};
    Clock::time_point lastChange_{};
};

} // namespace kestrel
