#pragma once
// What the memory and stack windows read and write: the stopped program's
// memory by linear address, and the names a user may type for an address.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "util/gdb/i386_registers.hpp"

namespace kestrel {

class MemorySource {
public:
    virtual std::optional<std::vector<uint8_t>> ReadMemory(uint32_t linear, uint32_t size) = 0;
    virtual bool WriteMemory(uint32_t linear, std::span<const uint8_t> bytes) = 0;
    // A name the user typed that is not SEG:OFS: a label of the program, as
    // an offset in its segment.
    virtual std::optional<uint32_t> LabelOffset(std::string_view name) = 0;
    // The program's code segment (labels and a bare offset are taken in it).
    virtual uint16_t ProgramSegment() = 0;
    // The registers at the stop, for addresses such as DS:0100 or ES:DI;
    // without them a register name is no address.
    virtual std::optional<I386Registers> Registers() { return std::nullopt; }

protected:
    ~MemorySource() = default;
};

} // namespace kestrel
