#pragma once
// An offset beyond FFFFh in a 386 instruction: the instruction stops where
// it is and the processor raises `vector` at its start. Thrown and caught
// only inside the processor's general path (ExecuteExtended).

#include <cstdint>

namespace kestrel::dos {

struct AddressFault {
    uint8_t vector;
};

} // namespace kestrel::dos
