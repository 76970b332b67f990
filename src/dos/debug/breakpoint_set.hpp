#pragma once
// The debugger's breakpoints, by linear address. They are written into
// memory as INT 3 only while the program runs, and taken out before the
// debugger looks, so that it never reads a patched byte.

#include <cstdint>
#include <map>
#include <optional>

#include "dos/memory.hpp"

namespace kestrel::dos {

class BreakpointSet {
public:
    static constexpr uint8_t kInt3 = 0xCC;

    // False for an address beyond memory.
    bool Insert(uint32_t address);
    // False when there was none there.
    bool Remove(uint32_t address);
    bool Contains(uint32_t address) const { return breakpoints_.contains(address); }
    bool Empty() const { return breakpoints_.empty(); }

    // Writes INT 3 over every breakpoint, keeping the bytes beneath.
    void Arm(Memory& memory);
    // Puts the bytes back; a byte the program has written over its INT 3
    // in the meantime is the program's and stays.
    void Disarm(Memory& memory);
    // Whether INT 3 is written at `address` now.
    bool Armed(uint32_t address) const;

private:
    // The byte beneath each breakpoint while armed.
    std::map<uint32_t, std::optional<uint8_t>> breakpoints_;
};

} // namespace kestrel::dos
