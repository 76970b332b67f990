#pragma once
// Reading a source file name and a line number out of a line of the
// assembler's log: "file:line: message", as in
//   dir/hello.asm:12: error: symbol `x' not defined

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

struct ErrorLocation {
    std::string fileName;
    std::int32_t line = 0;
};

// The file name is the text before a ":" that is followed by a number and
// another ":" (the number as StrToLong reads it: blanks, a sign, decimal or
// "$" hexadecimal). File names may hold colons themselves, so every such
// split is a candidate: the first whose file exists wins, else the first.
// Lines without one ("No errors occurred.", "file:7" with no colon after
// the number) give nothing.
std::optional<ErrorLocation> ParseErrorLocation(std::string_view text,
                                                const std::function<bool(const std::string&)>& fileExists);

// A name from the log made absolute: relative names are relative to the
// directory the assembler ran in. The result is lexically normalised.
std::string ResolveLogFileName(std::string_view fileName, std::string_view directory);

} // namespace kestrel
