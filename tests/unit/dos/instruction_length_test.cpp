// The length of real-mode instructions as the 386 fetches them, which
// decides whether one near offset FFFFh runs past the code segment.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "util/x86/instruction_length.hpp"

namespace kestrel::dos {
namespace {

// One case for the table: the name that SCOPED_TRACE shows when it fails, the instruction's bytes,
// and the length InstructionLength must give for them.
struct LengthCase {
    const char* name;
    std::vector<uint8_t> code;
    unsigned length;
};

// The cases cover the 66h operand-size prefix turning a 16-bit immediate into 32 bits, the 67h
// address-size prefix switching ModRM to its 32-bit forms with SIB and disp32, and group opcodes
// where the ModRM reg field decides whether an immediate follows (F7 /0 test has one, F7 /2 not
// does not). Example: 67 8B 04 8D has mod 00, rm 100 for a SIB, and SIB base 101 for a disp32, so
// 4 + 4 = 8. The last case expects one more than its fifteen prefix bytes.
const LengthCase kLengthCases[] = {
    {"nop", {0x90}, 1},
    {"add al, imm8", {0x04, 0x01}, 2},
    {"add ax, imm16", {0x05, 0x01, 0x02}, 3},
    {"add eax, imm32", {0x66, 0x05, 0x01, 0x02, 0x03, 0x04}, 6},
    {"mov ax, bx", {0x8B, 0xC3}, 2},
    {"mov ax, [1234h]", {0x8B, 0x06, 0x34, 0x12}, 4},
    {"mov ax, [bp+12h]", {0x8B, 0x46, 0x12}, 3},
    {"mov ax, [bx+si+1234h]", {0x8B, 0x80, 0x34, 0x12}, 4},
    {"mov ax, [eax]", {0x67, 0x8B, 0x00}, 3},
    {"mov ax, [dword 1234h]", {0x67, 0x8B, 0x05, 0x34, 0x12, 0, 0}, 7},
    {"mov ax, [eax+ecx*4]", {0x67, 0x8B, 0x04, 0x88}, 4},
    {"mov ax, [ecx*4+disp32]", {0x67, 0x8B, 0x04, 0x8D, 1, 2, 3, 4}, 8},
    {"mov ax, [esp+disp8]", {0x67, 0x8B, 0x44, 0x24, 0x08}, 5},
    {"mov word [bx], imm16", {0xC7, 0x07, 0x34, 0x12}, 4},
    {"mov dword [di+disp8], imm32", {0x66, 0xC7, 0x45, 0x01, 1, 2, 3, 4}, 8},
    {"add word [1234h], imm8", {0x83, 0x06, 0x34, 0x12, 0x01}, 5},
    {"test byte [bx], imm8", {0xF6, 0x07, 0x01}, 3},
    {"not word [bx]", {0xF7, 0x17}, 2},
    {"test ax, imm16", {0xF7, 0xC0, 0x01, 0x02}, 4},
    {"mov ax, [moffs16]", {0xA1, 0x34, 0x12}, 3},
    {"mov ax, [moffs32]", {0x67, 0xA1, 1, 2, 3, 4}, 6},
    {"jmp far", {0xEA, 0, 0, 0, 0}, 5},
    {"o32 call far", {0x66, 0x9A, 0, 0, 0, 0, 0, 0}, 8},
    {"enter", {0xC8, 0x10, 0x00, 0x01}, 4},
    {"retf imm16", {0xCA, 0x04, 0x00}, 3},
    {"int 21h", {0xCD, 0x21}, 2},
    {"shl ax, imm8", {0xC1, 0xE0, 0x04}, 3},
    {"imul ax, bx, imm16", {0x69, 0xC3, 0x01, 0x02}, 4},
    {"push imm8", {0x6A, 0x01}, 2},
    {"fld dword [bx]", {0xD9, 0x07}, 2},
    {"rep movsw with es:", {0xF3, 0x26, 0xA5}, 3},
    {"jnz rel32", {0x66, 0x0F, 0x85, 1, 2, 3, 4}, 7},
    {"jnz rel16", {0x0F, 0x85, 1, 2}, 4},
    {"movzx ax, byte [bx+disp16]", {0x0F, 0xB6, 0x87, 0x34, 0x12}, 5},
    {"bt ax, imm8", {0x0F, 0xBA, 0xE0, 0x03}, 4},
    {"shld ax, bx, imm8", {0x0F, 0xA4, 0xD8, 0x04}, 4},
    {"push fs", {0x0F, 0xA0}, 2},
    {"bswap eax", {0x0F, 0xC8}, 2},
    {"cpuid", {0x0F, 0xA2}, 2},
    {"fifteen prefixes", std::vector<uint8_t>(15, 0x2E), 16},
};

// Each case is copied into a zero-filled buffer of kMaxInstructionLength bytes, so
// InstructionLength always gets a full-size array and reads zeros past the case's own bytes.
TEST(InstructionLength, CountsPrefixesOpcodeOperandAndImmediates) {
    for (const LengthCase& test : kLengthCases) {
        SCOPED_TRACE(test.name);
        std::array<uint8_t, kMaxInstructionLength> code{};
        std::copy(test.code.begin(), test.code.end(), code.begin());
        EXPECT_EQ(InstructionLength(code), test.length);
    }
}

} // namespace
} // namespace kestrel::dos
