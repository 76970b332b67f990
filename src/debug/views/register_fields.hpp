#pragma once
// Where the registers window puts each register and flag, worked out from
// the registers at this stop and at the one before. Two columns of 16-bit
// registers (32-bit ones when wide), the segments, IP and the FLAGS word,
// then the flags as letters over their bits:
//
//    AX 0000  SI 0000
//    BX 0000  DI 0000
//    CX 0000  BP 0000
//    DX 0000  SP FFFE
//    CS 0B2C  DS 0B2C          (wide: CS DS ES / SS FS GS)
//    ES 0B2C  SS 0B2C
//    IP 0100  FLAGS 0202
//    O D I T S Z A P C
//    0 0 1 0 0 0 0 0 0

#include <string>
#include <vector>

#include "tv/geometry.hpp"
#include "util/gdb/i386_registers.hpp"

namespace kestrel {

struct RegisterField {
    tv::TPoint where;
    std::string text;
    bool changed; // differs from the stop before: drawn highlighted
};

std::vector<RegisterField> RegisterFields(const I386Registers& now, const I386Registers& before, bool wide);

// The interior the fields need.
tv::TPoint RegisterFieldsSize(bool wide);

} // namespace kestrel
