#pragma once
// Assembles test programs with the real nasm at test time.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::dos::test {

// True when nasm can be run.
bool NasmAvailable();

// The flat binary of `source` (assembled with -f bin), or nothing; `error`
// then holds nasm's messages.
std::optional<std::vector<uint8_t>> Assemble(std::string_view source, std::string& error);

} // namespace kestrel::dos::test
