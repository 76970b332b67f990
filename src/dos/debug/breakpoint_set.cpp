/*
 * Maps each breakpoint address to the byte saved from beneath it; the byte is present only between
 * Arm and Disarm, which is what Armed reports. Remove only drops the entry and writes nothing to
 * memory.
 */
#include "dos/debug/breakpoint_set.hpp"

namespace kestrel::dos {

bool BreakpointSet::Insert(uint32_t address) {
    if (address >= kMemorySize) {
        return false;
    }
    // An address already present keeps its entry and any byte saved for it.
    breakpoints_.try_emplace(address);
    return true;
}

bool BreakpointSet::Remove(uint32_t address) { return breakpoints_.erase(address) > 0; }

void BreakpointSet::Arm(Memory& memory) {
    for (auto& [address, beneath] : breakpoints_) {
        // Armed entries are skipped, so arming twice never saves INT 3 as the byte beneath.
        if (!beneath) {
            beneath = memory.Read8(address);
            memory.Write8(address, kInt3);
        }
    }
}

void BreakpointSet::Disarm(Memory& memory) {
    for (auto& [address, beneath] : breakpoints_) {
        if (beneath) {
            if (memory.Read8(address) == kInt3) {
                memory.Write8(address, *beneath);
            }
            beneath.reset();
        }
    }
}

bool BreakpointSet::Armed(uint32_t address) const {
    const auto found = breakpoints_.find(address);
    return found != breakpoints_.end() && found->second.has_value();
}

} // namespace kestrel::dos
