#pragma once
// Reading NASM.LOG, the assembler's captured messages, into the lines that
// the error window lists.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// At most this many lines are listed. Each is kept whole, however long:
// a long source path puts the line number and the message far to the right.
inline constexpr std::size_t kErrorLineLimit = 100;

inline constexpr std::string_view kNoErrorsLine = "No errors occurred.";
inline constexpr std::string_view kNoLogLine = "Error - unable to open error log.";

struct NasmLog {
    std::vector<std::string> lines;
    // The limit was reached (a log of exactly that many lines included).
    bool truncated = false;
};

// The lines of the log: lines end at CR, LF or CR LF; empty lines are
// skipped; a last line without an end is listed too. An empty file gives
// kNoErrorsLine, a missing or unreadable one kNoLogLine.
NasmLog ReadNasmLog(const std::string& path);

// The lines of a log that holds these bytes, as ReadNasmLog lists them.
NasmLog NasmLogLines(std::string_view bytes);

// What the user is told when the list was cut at the limit.
std::string TruncationMessage(std::size_t count);

} // namespace kestrel
