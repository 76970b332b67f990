#pragma once
// The output formats the assembler can be asked for: the format switch that
// selects it and the extension of the file it writes.

#include <cstdint>
#include <string_view>

namespace kestrel {

struct OutputFormat {
    std::string_view formatSwitch; // e.g. "-f bin": the option and its value, one blank between
    std::string_view extension;    // dot included
};

// The format for an OUTPUT_FORMAT setting, taken as an unsigned 16-bit
// number; a value beyond the table means the COM executable (0).
OutputFormat OutputFormatFor(std::uint16_t setting);

// The setting that makes a program the Run command may start.
inline constexpr std::uint16_t kComExecutableFormat = 0;

} // namespace kestrel
