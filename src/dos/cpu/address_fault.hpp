#pragma once
// An offset beyond FFFFh in a 386 instruction (an operand's last byte, or a
// jump's target): the instruction stops where it is and the processor raises
// `vector` at its start. Thrown and caught only inside the processor: by the
// block loop for the 16-bit path and by the general path for its own.

#include <cstdint>

namespace kestrel::dos {

struct AddressFault {
    uint8_t vector;
};

} // namespace kestrel::dos
