#include "dos/files/dos_time.hpp"

namespace kestrel::dos {

DosStamp ToDosStamp(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    if (local.tm_year < 80) {
        // Time 0 is midnight; the date has year field 0, month 1 and day 1, which is 1 January
        // 1980.
        return {0, static_cast<uint16_t>((1 << 5) | 1)};
    }
    // The year field has seven bits, so years after 2107 clamp to 127.
    const int year = local.tm_year - 80 > 127 ? 127 : local.tm_year - 80;
    DosStamp stamp;
    // Seconds are stored halved, so 13:45:31 packs as 13 << 11 | 45 << 5 | 15 and reads back as
    // 13:45:30.
    stamp.time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    stamp.date = static_cast<uint16_t>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    return stamp;
}

std::time_t FromDosStamp(DosStamp stamp) {
    std::tm local{};
    local.tm_year = 80 + (stamp.date >> 9);
    local.tm_mon = ((stamp.date >> 5) & 0x0F) - 1;
    local.tm_mday = stamp.date & 0x1F;
    local.tm_hour = stamp.time >> 11;
    local.tm_min = (stamp.time >> 5) & 0x3F;
    local.tm_sec = (stamp.time & 0x1F) * 2;
    local.tm_isdst = -1;
    return mktime(&local);
}

} // namespace kestrel::dos
