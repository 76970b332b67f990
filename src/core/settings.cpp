/*
 * Reads and writes each kind of setting by passing its section and key to the process-wide
 * settings store. Numbers are stored as int16 and read back unsigned; texts and list items are
 * stored as strings.
 */
#include "core/settings.hpp"

#include "config/ini_store.hpp"

namespace kestrel {

// Numbers are not padded: Key(3) with prefix "FILE_" gives "FILE_3".
std::string ListSetting::Key(int number) const { return std::string(keyPrefix) + std::to_string(number); }

std::uint16_t ReadUnlimitedSetting(std::string_view iniPath, const IntegerSetting& setting) {
    std::int16_t value = 0;
    IniReadInteger(iniPath, setting.section, setting.key, value, setting.defaultValue);
    // The cast reads a stored -2 as 65534.
    return static_cast<std::uint16_t>(value);
}

std::uint16_t ReadSetting(std::string_view iniPath, const IntegerSetting& setting) {
    const std::uint16_t value = ReadUnlimitedSetting(iniPath, setting);
    // For kOutputFormat (max 5, replacement 0), a stored 9 reads as 0, and so does a stored -1.
    return value > setting.max ? setting.replacement : value;
}

void WriteSetting(std::string_view iniPath, const IntegerSetting& setting, std::uint16_t value) {
    // Values above 32767 are written as negative numbers (C++20 wraps modulo 65536), so 40000 is
    // stored as -25536. ReadUnlimitedSetting casts that back to 40000.
    IniWriteInteger(iniPath, setting.section, setting.key, static_cast<std::int16_t>(value));
}

std::string ReadSetting(std::string_view iniPath, const TextSetting& setting, std::size_t maxLength) {
    std::string value;
    // The default is empty, so an empty stored text and a missing key read the same.
    IniReadString(iniPath, setting.section, setting.key, value, maxLength, "");
    return value;
}

void WriteSetting(std::string_view iniPath, const TextSetting& setting, std::string_view value) {
    IniWriteString(iniPath, setting.section, setting.key, value);
}

std::string ReadSetting(std::string_view iniPath, const ListSetting& setting, int number, std::size_t maxLength) {
    std::string value;
    IniReadString(iniPath, setting.section, setting.Key(number), value, maxLength, "");
    return value;
}

void WriteSetting(std::string_view iniPath, const ListSetting& setting, int number, std::string_view value) {
    IniWriteString(iniPath, setting.section, setting.Key(number), value);
}

} // namespace kestrel
