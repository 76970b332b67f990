#pragma once
// Dates and times in the packed forms of DOS directory entries.

#include <cstdint>
#include <ctime>

namespace kestrel::dos {

struct DosStamp {
    uint16_t time = 0; // hours << 11 | minutes << 5 | seconds / 2
    uint16_t date = 0; // (year - 1980) << 9 | month << 5 | day
};

// A host time (seconds since 1970) in local time; years before 1980 become
// 1 January 1980, as DOS cannot show them.
DosStamp ToDosStamp(std::time_t time);
std::time_t FromDosStamp(DosStamp stamp);

} // namespace kestrel::dos
