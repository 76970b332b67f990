// NASM.LOG from anywhere: the lines the error window lists, and the file
// name and line number each of them leads to when the user picks it.

#include <algorithm>
#include <string>

#include "assemble/error_location.hpp"
#include "assemble/nasm_log.hpp"
#include "fuzz_target.hpp"

namespace {

using fuzz::Require;

// Some names "exist" and others not, so that both ways through the
// candidates are taken; the rule only has to be the same every time.
bool SomeNamesExist(const std::string& name) { return name.size() % 3 == 0; }

void RequireLineParses(const std::string& line) {
    const auto location = kestrel::ParseErrorLocation(line, SomeNamesExist);
    if (!location) return;
    // The name is the line's start, up to a colon before the number.
    Require(!location->fileName.empty());
    Require(line.size() > location->fileName.size() + 2);
    Require(line.compare(0, location->fileName.size(), location->fileName) == 0);
    Require(line[location->fileName.size()] == ':');
    const std::string resolved = kestrel::ResolveLogFileName(location->fileName, "/home/user/project");
    Require(!resolved.empty());
}

void FuzzNasmLog(std::span<const uint8_t> data) {
    const std::string bytes(data.begin(), data.end());
    const kestrel::NasmLog log = kestrel::NasmLogLines(bytes);
    Require(log.lines.size() <= kestrel::kErrorLineLimit);
    Require(log.truncated == (log.lines.size() == kestrel::kErrorLineLimit));
    std::string joined;
    for (const std::string& line : log.lines) {
        Require(!line.empty());
        Require(line.find_first_of("\r\n") == std::string::npos);
        joined += line;
        RequireLineParses(line);
    }
    if (bytes.empty()) {
        Require(log.lines.size() == 1 && log.lines[0] == kestrel::kNoErrorsLine);
    } else if (!log.truncated) {
        // Nothing but the line ends is lost.
        std::string text = bytes;
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
        Require(joined == text);
    }
}

fuzz::Registration g_registration{
    "nasm_log",
    FuzzNasmLog,
    {"hello.asm:3: error: parser: instruction expected\r\nhello.asm:7: warning: label alone on a line\r\n",
     "/home/user/src/a:b.asm:12: error: symbol `x' not defined\nc:\\dos\\x.asm:$1F: error: z\n",
     "inc/macros.inc:4: ... from macro `print' defined here\rmain.asm:20: error: expression syntax error",
     "nasm: fatal: unable to open input file `missing.asm'\n\n\n", "x.asm: -5 :: +7:\r\r\n"}};

} // namespace
