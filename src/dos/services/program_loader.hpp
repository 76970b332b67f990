#pragma once
// Loading a .COM program as DOS does: an environment block, a program segment
// prefix (PSP) owning all remaining memory, the image at offset 100h, and the
// registers and stack DOS starts a .COM program with.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dos/cpu/cpu.hpp"
#include "dos/services/dos_error.hpp"
#include "dos/services/memory_arena.hpp"

namespace kestrel::dos {

struct ProgramSetup {
    std::string dosPath;     // the program's full DOS name, e.g. "C:\HELLO.COM"
    std::string commandTail; // as the command interpreter passes it: blank, then parameters
};

struct LoadedProgram {
    uint16_t psp = 0;
    uint16_t environment = 0;
};

// The largest .COM image DOS accepts: 64 KiB less the PSP and a stack word.
inline constexpr std::size_t kMaxComImage = 0x10000 - 0x100 - 2;

// The tail for a list of parameters: empty without parameters, otherwise a
// blank followed by them exactly as given, cut to 126 characters.
std::string CommandTailFor(std::string_view parameters);

DosResult<LoadedProgram> LoadComProgram(Memory& memory, MemoryArena& arena, Cpu& cpu, std::span<const uint8_t> image,
                                        const ProgramSetup& setup);

} // namespace kestrel::dos
