#pragma once
// Which processor the machine imitates. Programs tell the models apart by
// the usual probes (FLAGS bits 12-15, the AC bit, CPUID), and a few
// instructions behave differently on each; docs/dos-machine.md lists them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrel::dos {

enum class CpuModel : uint8_t { I8086, I80186, I80386, I80486 };

// "8086", "186", "386" or "486"; nothing for any other text.
std::optional<CpuModel> ParseCpuModel(std::string_view text);

} // namespace kestrel::dos
