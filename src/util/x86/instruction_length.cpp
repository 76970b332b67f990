#include "util/x86/instruction_length.hpp"

namespace kestrel {

namespace {

bool IsPrefix(uint8_t byte) {
    // Segment overrides, FS, GS, operand and address size, LOCK, the REP
    // forms, and F1h, which this processor skips as a prefix too.
    return (byte & 0xE7) == 0x26 || (byte >= 0x64 && byte <= 0x67) || (byte >= 0xF0 && byte <= 0xF3);
}

bool HasModRm(uint8_t op) {
    if (op < 0x40) {
        return (op & 7) < 4 && op != 0x0F;
    }
    return op == 0x62 || op == 0x63 || op == 0x69 || op == 0x6B || (op >= 0x80 && op <= 0x8F) || op == 0xC0 ||
           op == 0xC1 || (op >= 0xC4 && op <= 0xC7) || (op >= 0xD0 && op <= 0xD3) || (op >= 0xD8 && op <= 0xDF) ||
           op == 0xF6 || op == 0xF7 || op == 0xFE || op == 0xFF;
}

// The immediate (or relative, or direct address) bytes after the opcode and
// its ModR/M operand; `word` is the operand size, `address` the address size.
unsigned ImmediateBytes(uint8_t op, uint8_t modrm, unsigned word, unsigned address) {
    if (op < 0x40) {
        return (op & 7) == 4 ? 1 : (op & 7) == 5 ? word : 0;
    }
    if ((op >= 0x70 && op <= 0x7F) || (op >= 0xB0 && op <= 0xB7) || (op >= 0xE0 && op <= 0xE7)) {
        return 1;
    }
    if (op >= 0xB8 && op <= 0xBF) {
        return word;
    }
    switch (op) {
    case 0x6A:
    case 0x6B:
    case 0x80:
    case 0x82:
    case 0x83:
    case 0xA8:
    case 0xC0:
    case 0xC1:
    case 0xC6:
    case 0xCD:
    case 0xD4:
    case 0xD5:
    case 0xEB: return 1;
    case 0xC2:
    case 0xCA: return 2;
    case 0xC8: return 3;
    case 0x68:
    case 0x69:
    case 0x81:
    case 0xA9:
    case 0xC7:
    case 0xE8:
    case 0xE9: return word;
    case 0x9A:
    case 0xEA: return word + 2;
    case 0xA0:
    case 0xA1:
    case 0xA2:
    case 0xA3: return address;
    case 0xF6: return ((modrm >> 3) & 7) < 2 ? 1 : 0;
    case 0xF7: return ((modrm >> 3) & 7) < 2 ? word : 0;
    default: return 0;
    }
}

// The second byte of a two-byte opcode: whether a ModR/M byte follows, and
// the immediate bytes after it.
bool TwoByteHasModRm(uint8_t op) {
    const bool none = op == 0x06 || op == 0x08 || op == 0x09 || (op >= 0x30 && op <= 0x33) ||
                      (op >= 0x80 && op <= 0x8F) || op == 0xA0 || op == 0xA1 || op == 0xA2 || op == 0xA8 ||
                      op == 0xA9 || op == 0xAA || (op >= 0xC8 && op <= 0xCF) || op == 0xFF;
    return !none;
}

unsigned TwoByteImmediateBytes(uint8_t op, unsigned word) {
    if (op >= 0x80 && op <= 0x8F) {
        return word;
    }
    // 0F FF nn: the host trap's call number.
    return op == 0xA4 || op == 0xAC || op == 0xBA || op == 0xFF ? 1 : 0;
}

// The bytes after a ModR/M byte: SIB and displacement.
unsigned AddressingBytes(uint8_t modrm, uint8_t sib, bool address32) {
    const unsigned mod = modrm >> 6;
    const unsigned rm = modrm & 7;
    if (mod == 3) {
        return 0;
    }
    if (!address32) {
        return mod == 1 ? 1 : mod == 2 || rm == 6 ? 2 : 0;
    }
    const unsigned sibBytes = rm == 4 ? 1 : 0;
    if (mod == 1) {
        return sibBytes + 1;
    }
    if (mod == 2 || (rm == 5) || (sibBytes != 0 && (sib & 7) == 5)) {
        return sibBytes + 4;
    }
    return sibBytes;
}

} // namespace

unsigned InstructionLength(std::span<const uint8_t, kMaxInstructionLength> code) {
    unsigned at = 0;
    bool operand32 = false;
    bool address32 = false;
    while (at < code.size() && IsPrefix(code[at])) {
        operand32 = operand32 || code[at] == 0x66;
        address32 = address32 || code[at] == 0x67;
        ++at;
    }
    if (at == code.size()) {
        return kMaxInstructionLength + 1;
    }
    // Bytes past the ones given are read as zero: they only make the length
    // longer than fits anyway.
    auto byte = [&](unsigned index) -> uint8_t { return index < code.size() ? code[index] : 0; };
    const unsigned word = operand32 ? 4 : 2;
    const unsigned address = address32 ? 4 : 2;
    uint8_t op = code[at++];
    bool modrm = HasModRm(op);
    bool twoByte = false;
    if (op == 0x0F) {
        twoByte = true;
        op = byte(at++);
        modrm = TwoByteHasModRm(op);
    }
    unsigned length = at;
    uint8_t modrmByte = 0;
    if (modrm) {
        modrmByte = byte(at);
        length += 1 + AddressingBytes(modrmByte, byte(at + 1), address32);
    }
    length += twoByte ? TwoByteImmediateBytes(op, word) : ImmediateBytes(op, modrmByte, word, address);
    return length;
}

} // namespace kestrel
