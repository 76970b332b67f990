/*
 * Folds the clock's hours, minutes and seconds into one count.
 */
#include "util/seconds_of_day.hpp"

#include "sys/clock.hpp"

namespace kestrel {

std::int32_t SecondsOfDay() {
    const auto now = GetTime();
    return now.hour * 3600 + now.minute * 60 + now.second;
}

} // namespace kestrel
