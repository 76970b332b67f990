/*
 * Builds the memory a .COM program starts in, as for the first program DOS runs. The arena is
 * reset, an environment block and then all remaining memory are allocated, and the PSP is filled
 * at the start of the second block. The image is then copied to offset 100h, and the CPU registers
 * are set for entry at PSP:0100h. Both blocks are allocated with owner 0008h and then handed to
 * the PSP.
 */
#include "dos/services/program_loader.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "dos/bios/bios_rom.hpp"
#include "dos/files/dos_path.hpp"
#include "dos/files/fcb_name.hpp"

namespace kestrel::dos {

namespace {

// Leaves room in the 128-byte area at 80h for the length byte and the closing carriage return: 1 +
// 126 + 1 = 128.
constexpr std::size_t kMaxTail = 126;
constexpr std::array<std::string_view, 2> kEnvironment = {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\"};

} // namespace

std::string CommandTailFor(std::string_view parameters) {
    if (parameters.empty()) {
        return {};
    }
    // A leading space is added, so parameters "A B" become " A B".
    std::string tail = " ";
    tail += parameters;
    if (tail.size() > kMaxTail) {
        tail.resize(kMaxTail);
    }
    return tail;
}

DosResult<LoadedProgram> LoadComProgram(Memory& memory, MemoryArena& arena, Cpu& cpu, std::span<const uint8_t> image,
                                        const ProgramSetup& setup) {
    if (image.size() > kMaxComImage) {
        return DosError::InsufficientMemory;
    }
    // Resetting discards any earlier blocks, so each load starts from one free arena.
    arena.Reset();

    // The environment: NAME=value strings, an empty one, then a count and the
    // program's own path.
    std::vector<uint8_t> environment;
    for (std::string_view entry : kEnvironment) {
        environment.insert(environment.end(), entry.begin(), entry.end());
        environment.push_back(0);
    }
    environment.push_back(0);
    // The empty string's terminator ends the list, and the bytes 1 and 0 form the little-endian
    // word count 1 before the path.
    environment.push_back(1);
    environment.push_back(0);
    environment.insert(environment.end(), setup.dosPath.begin(), setup.dosPath.end());
    environment.push_back(0);
    // Rounds up to whole paragraphs: 50 bytes take 4.
    const auto environmentParagraphs = static_cast<uint16_t>((environment.size() + 15) / 16);
    const auto environmentBlock = arena.Allocate(environmentParagraphs, 0x0008);
    if (!environmentBlock.Ok()) {
        return environmentBlock.Error();
    }
    const uint16_t envSegment = environmentBlock.Value();
    memory.CopyIn(envSegment, 0, environment);

    // As DOS does for a .COM program, all remaining memory goes to the program.
    const uint16_t available = arena.LargestFree();
    const auto pspBlock = arena.Allocate(available, 0x0008);
    // There must be room for the PSP, the image and the two-byte stack word. A 1000-byte image
    // needs 100h + 1000 + 2 = 1258 bytes, so 79 paragraphs pass and 78 do not.
    if (!pspBlock.Ok() || uint32_t{available} * 16 < 0x100 + image.size() + 2) {
        return DosError::InsufficientMemory;
    }
    const uint16_t psp = pspBlock.Value();
    // Hands both MCBs to the PSP as owner, replacing the 0008h they were allocated with.
    memory.Write16(static_cast<uint16_t>(envSegment - 1), 1, psp);
    memory.Write16(static_cast<uint16_t>(psp - 1), 1, psp);
    // "C:\GAMES\FOO.COM" gives "FOO.COM", then "FOO", uppercased and zero-padded to eight bytes.
    // With no separator, npos + 1 is 0 and the whole path is used. A longer name is cut at eight.
    std::string name = setup.dosPath.substr(setup.dosPath.find_last_of("\\:") + 1);
    name = DosUpper(name.substr(0, name.find('.')));
    for (uint16_t i = 0; i < 8; ++i) {
        memory.Write8(static_cast<uint16_t>(psp - 1), static_cast<uint16_t>(8 + i),
                      i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    }

    // The program segment prefix.
    for (uint16_t i = 0; i < 0x100; ++i) {
        memory.Write8(psp, i, 0);
    }
    memory.Write8(psp, 0x00, 0xCD); // INT 20h
    memory.Write8(psp, 0x01, 0x20);
    // The first segment past the program's block.
    memory.Write16(psp, 0x02, static_cast<uint16_t>(psp + available));
    memory.Write8(psp, 0x05, 0x9A); // CALL FAR to the CP/M-style entry
    memory.Write16(psp, 0x06, BiosRom::kCpmEntry);
    memory.Write16(psp, 0x08, BiosRom::kSegment);
    // Saves the current vectors 22h, 23h and 24h into the PSP at 0Ah, 0Eh and 12h.
    for (uint16_t vector = 0x22; vector <= 0x24; ++vector) {
        const auto offset = static_cast<uint16_t>(0x0A + (vector - 0x22) * 4);
        memory.Write16(psp, offset, memory.Read16(0, static_cast<uint16_t>(vector * 4)));
        memory.Write16(psp, static_cast<uint16_t>(offset + 2), memory.Read16(0, static_cast<uint16_t>(vector * 4 + 2)));
    }
    memory.Write16(psp, 0x16, psp); // the parent: itself, as for the first program
    constexpr std::array<uint8_t, 20> kJobFiles = {1,    1,    1,    0,    2,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The job file table: handles 0 to 4 map to system files, and 0FFh marks each remaining handle
    // as closed.
    memory.CopyIn(psp, 0x18, kJobFiles);
    memory.Write16(psp, 0x2C, envSegment);
    // The table's size and its far pointer, PSP:0018h.
    memory.Write16(psp, 0x32, static_cast<uint16_t>(kJobFiles.size()));
    memory.Write16(psp, 0x34, 0x18);
    memory.Write16(psp, 0x36, psp);
    memory.Write16(psp, 0x38, 0xFFFF);
    memory.Write16(psp, 0x3A, 0xFFFF);
    memory.Write8(psp, 0x50, 0xCD); // INT 21h; RETF
    memory.Write8(psp, 0x51, 0x21);
    memory.Write8(psp, 0x52, 0xCB);

    const std::string tail = setup.commandTail.substr(0, kMaxTail);
    std::string_view rest = tail;
    // The command interpreter parses the first two parameters as function 29h
    // would, skipping separators; the rest of each FCB stays zero.
    FcbName fcb{};
    const uint8_t firstParse = ParseFcbName(rest, fcb, fcb_parse::kSkipSeparators);
    memory.CopyIn(psp, 0x5C, fcb);
    fcb = {};
    const uint8_t secondParse = ParseFcbName(rest, fcb, fcb_parse::kSkipSeparators);
    memory.CopyIn(psp, 0x6C, fcb); // the second FCB's last bytes lie under the tail: left zero
    // AL and AH are 0FFh when the first or second parameter named a bad drive, and zero otherwise.
    const uint8_t firstValid = firstParse == kFcbNameBadDrive ? 0xFF : 0x00;
    const uint8_t secondValid = secondParse == kFcbNameBadDrive ? 0xFF : 0x00;
    // The length byte excludes the carriage return, which sits just after the tail.
    memory.Write8(psp, 0x80, static_cast<uint8_t>(tail.size()));
    memory.WriteString(psp, 0x81, tail, false);
    memory.Write8(psp, static_cast<uint16_t>(0x81 + tail.size()), '\r');

    memory.CopyIn(psp, 0x100, image);

    // The registers DOS starts a .COM program with; a zero on the stack makes
    // a final RET land on the INT 20h at PSP:0.
    Registers& regs = cpu.Regs();
    // With 64 KiB or more the stack starts at FFFEh; otherwise it starts two bytes below the
    // block's end. For example, 0800h paragraphs give 8000h - 2 = 7FFEh.
    const uint16_t stackTop = available >= 0x1000 ? 0xFFFE : static_cast<uint16_t>(available * 16 - 2);
    regs.segment = {psp, psp, psp, psp};
    regs.ip = 0x100;
    regs.word[AX] = static_cast<uint16_t>((secondValid << 8) | firstValid);
    regs.word[BX] = 0;
    regs.word[CX] = 0x00FF;
    regs.word[DX] = psp;
    regs.word[SI] = 0x100;
    regs.word[DI] = stackTop;
    regs.word[BP] = 0x091C;
    regs.word[SP] = stackTop;
    // The zero word makes a final RET jump to offset 0, the INT 20h.
    memory.Write16(psp, stackTop, 0);
    // Only the interrupt flag is set at entry.
    cpu.SetFlags(flag::IF);
    return LoadedProgram{psp, envSegment};
}

} // namespace kestrel::dos
