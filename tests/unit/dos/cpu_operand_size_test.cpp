// The common 32-bit instructions behind a lone 66h run on handlers of their
// own; behind 66h ES: the same instruction goes through the general 386
// table. With ES equal to DS the two must leave the same registers, flags and
// memory, from the same random state, for every form those handlers take.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "dos/cpu/cpu.hpp"

namespace kestrel::dos {
namespace {

constexpr uint16_t kCode = 0x1000;
constexpr uint16_t kData = 0x2000;
constexpr uint16_t kOrigin = 0x100;
constexpr uint16_t kBuffer = 0x400;

// Instruction bytes after the operand-size prefix: register and memory
// forms ([si], [bx+di+disp8], [disp16]) of each opcode the handlers take.
const std::vector<std::vector<uint8_t>>& Instructions() {
    static const std::vector<std::vector<uint8_t>> instructions = [] {
        std::vector<std::vector<uint8_t>> list;
        for (uint8_t operation = 0; operation < 8; ++operation) {
            const auto base = static_cast<uint8_t>(operation * 8);
            list.push_back({static_cast<uint8_t>(base + 1), 0xD8});                   // op eax, ebx
            list.push_back({static_cast<uint8_t>(base + 1), 0x04});                   // op [si], eax
            list.push_back({static_cast<uint8_t>(base + 3), 0x41, 0x06});             // op eax, [bx+di+6]
            list.push_back({static_cast<uint8_t>(base + 5), 0x78, 0x56, 0x34, 0x92}); // op eax, imm32
            list.push_back({0x81, static_cast<uint8_t>(0xC1 | (operation << 3)), 0x01, 0x00, 0x00, 0x80});
            list.push_back({0x83, static_cast<uint8_t>(0x06 | (operation << 3)), 0x10, 0x04, 0xF0});
        }
        for (uint8_t reg = 0; reg < 8; ++reg) {
            list.push_back({static_cast<uint8_t>(0x40 + reg)}); // INC
            list.push_back({static_cast<uint8_t>(0x48 + reg)}); // DEC
            list.push_back({static_cast<uint8_t>(0x50 + reg)}); // PUSH
            list.push_back({static_cast<uint8_t>(0x58 + reg)}); // POP
            list.push_back({static_cast<uint8_t>(0xB8 + reg), 0x01, 0x02, 0x03, 0x84});
        }
        const std::vector<std::vector<uint8_t>> others = {
            {0x69, 0xC3, 0x10, 0x32, 0x54, 0x06}, // imul eax, ebx, imm32
            {0x6B, 0x04, 0x85},                   // imul eax, [si], -123
            {0x85, 0xD8},                         // test eax, ebx
            {0x85, 0x04},                         // test [si], eax
            {0x89, 0x04},                         // mov [si], eax
            {0x8B, 0x41, 0x06},                   // mov eax, [bx+di+6]
            {0x99},                               // cdq
            {0xA1, 0x00, 0x04},                   // mov eax, [400h]
            {0xA3, 0x04, 0x04},                   // mov [404h], eax
            {0xA9, 0x00, 0xFF, 0x00, 0x80},       // test eax, imm32
            {0xC7, 0x04, 0x11, 0x22, 0x33, 0x44}, // mov dword [si], imm32
            {0xC1, 0xE0, 0x05},                   // shl eax, 5
            {0xC1, 0x0C, 0x1F},                   // ror dword [si], 31
            {0xD1, 0xF8},                         // sar eax, 1
            {0xD1, 0x14},                         // rcl dword [si], 1
            {0xD3, 0xE8},                         // shr eax, cl
            {0xD3, 0xDB},                         // rcr ebx, cl
        };
        list.insert(list.end(), others.begin(), others.end());
        return list;
    }();
    return instructions;
}

struct Outcome {
    std::array<uint32_t, 8> regs{};
    uint16_t flags = 0;
    uint16_t ip = 0;
    std::array<uint8_t, 64> buffer{};
};

Outcome RunOne(const std::vector<uint8_t>& prefixes, const std::vector<uint8_t>& instruction,
               const std::array<uint32_t, 8>& regsBefore, uint16_t flagsBefore,
               const std::array<uint8_t, 64>& bufferBefore) {
    Memory memory;
    Cpu cpu(memory, nullptr, CpuModel::I80486);
    std::vector<uint8_t> code = prefixes;
    code.insert(code.end(), instruction.begin(), instruction.end());
    memory.CopyIn(kCode, kOrigin, code);
    memory.CopyIn(kData, kBuffer, bufferBefore);
    Registers& regs = cpu.Regs();
    regs.segment = {kData, kCode, kData, kData, 0, 0};
    regs.ip = kOrigin;
    for (unsigned r = 0; r < 8; ++r) {
        regs.SetDword(r, regsBefore[r]);
    }
    cpu.SetFlags(flagsBefore);
    cpu.Run(1);
    Outcome outcome;
    for (unsigned r = 0; r < 8; ++r) {
        outcome.regs[r] = regs.Dword(r);
    }
    outcome.flags = cpu.Flags();
    outcome.ip = static_cast<uint16_t>(regs.ip - prefixes.size());
    for (unsigned i = 0; i < outcome.buffer.size(); ++i) {
        outcome.buffer[i] = memory.Read8((uint32_t{kData} << 4) + kBuffer + i);
    }
    return outcome;
}

TEST(CpuOperandSize, CommonHandlersMatchTheGeneralTable) {
    std::mt19937 random(386);
    for (const std::vector<uint8_t>& instruction : Instructions()) {
        for (int round = 0; round < 16; ++round) {
            std::array<uint32_t, 8> regs{};
            for (uint32_t& r : regs) {
                r = random();
            }
            // Addresses inside the buffer, a stack well inside its segment,
            // and counts of every size.
            regs[SI] = kBuffer + (random() % 8) * 4;
            regs[BX] = kBuffer + (random() % 8) * 2;
            regs[DI] = random() % 16;
            regs[SP] = 0xFF00 - (random() % 16) * 2;
            std::array<uint8_t, 64> buffer{};
            for (uint8_t& b : buffer) {
                b = static_cast<uint8_t>(random());
            }
            const auto flags = static_cast<uint16_t>(random() & flag::kArithmetic);
            SCOPED_TRACE("opcode " + std::to_string(instruction[0]) + " round " + std::to_string(round));
            const Outcome own = RunOne({0x66}, instruction, regs, flags, buffer);
            const Outcome general = RunOne({0x66, 0x26}, instruction, regs, flags, buffer);
            EXPECT_EQ(own.regs, general.regs);
            EXPECT_EQ(own.flags, general.flags);
            EXPECT_EQ(own.ip, general.ip);
            EXPECT_EQ(own.buffer, general.buffer);
            EXPECT_EQ(own.ip, kOrigin + instruction.size());
        }
    }
}

} // namespace
} // namespace kestrel::dos
