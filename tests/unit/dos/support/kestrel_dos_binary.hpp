#pragma once
// The real kestrel-dos program for tests that start it: where it is built,
// and a program of theirs assembled onto a test drive.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::dos::test {

// kestrel-dos in the program directory ($KESTREL_PROGRAM_DIR or the build's).
std::filesystem::path KestrelDosBinary();

// Why tests that run kestrel-dos on programs they assemble cannot run here
// (it is not built, or nasm is missing), or nothing when they can.
std::optional<std::string> KestrelDosTestsUnavailable();

// Assembles `source` with nasm into `directory`/`name`; false (with nasm's
// messages in `error`) when it does not assemble.
bool WriteProgram(const std::filesystem::path& directory, std::string_view name, std::string_view source,
                  std::string& error);

} // namespace kestrel::dos::test
