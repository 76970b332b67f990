/*
 * Decides when a window's recovery write falls due, from its last change or its first unwritten
 * one, whichever comes sooner.
 */
#include "editor/recovery/recovery_schedule.hpp"

#include <algorithm>

namespace kestrel {

void RecoverySchedule::Observe(std::uint32_t change, Clock::time_point now) {
    if (change == seen_) return;
    if (!HasUnwritten()) firstUnwritten_ = now;
    lastChange_ = now;
    seen_ = change;
}

bool RecoverySchedule::Due(Clock::time_point now) const {
    return HasUnwritten() && (now - lastChange_ >= kQuietTime || now - firstUnwritten_ >= kLongestWait);
}

std::optional<RecoverySchedule::Clock::time_point> RecoverySchedule::NextDue() const {
    if (!HasUnwritten()) return std::nullopt;
    // Changes at 0, 0.5, 1.0 and 1.5 s give min(2.5, 2.0), so the write is due at 2.0 s.
    return std::min(lastChange_ + kQuietTime, firstUnwritten_ + kLongestWait);
}

} // namespace kestrel
