#pragma once
// The BIOS type-ahead buffer: a ring of sixteen words in the BIOS data area
// between the head and tail pointers, so programs that read it directly see
// the same keys as INT 16h.

#include <cstdint>
#include <optional>

#include "dos/bios/bios_data_area.hpp"

namespace kestrel::dos {

class KeyboardBuffer {
public:
    explicit KeyboardBuffer(BiosDataArea& bda) : bda_(bda) {}

    bool Push(uint16_t code); // false when full (the key is lost, as on a PC)
    std::optional<uint16_t> Peek() const;
    std::optional<uint16_t> Pop();
    bool Empty() const { return !Peek(); }
    void Clear();

private:
    uint16_t Start() const;
    uint16_t End() const;
    uint16_t Next(uint16_t offset) const;

    BiosDataArea& bda_;
};

} // namespace kestrel::dos
