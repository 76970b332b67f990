/*
 * Splits the hex text of a `g` reply into register values, using I386RegisterSize to step through
 * the layout: 4-byte words, with ten bytes for each of st0..st7.
 */
#include "util/gdb/i386_registers.hpp"

#include "util/gdb/hex_text.hpp"

namespace kestrel {
namespace {

constexpr std::size_t kWordSize = 4;
constexpr std::size_t kStSize = 10;

} // namespace

std::size_t I386RegisterSize(unsigned number) {
    using namespace i386_register;
    if (number >= kCount) return 0;
    // Numbers 16..23 are st0..st7; every other number below 32 takes 4 bytes.
    return number >= kFirstSt && number < kFctrl ? kStSize : kWordSize;
}

std::optional<I386Registers> ParseI386Registers(std::string_view hex) {
    const auto bytes = ParseHexBytes(hex);
    // At least the sixteen words before st0 are required: 64 bytes, or 128 hex digits.
    if (!bytes || bytes->size() < i386_register::kFirstSt * kWordSize) return std::nullopt;
    I386Registers registers;
    std::size_t at = 0;
    for (unsigned number = 0; number < i386_register::kCount; ++number) {
        const std::size_t size = I386RegisterSize(number);
        // Parsing stops at the first register that does not fit completely, so it and every later
        // one stay zero.
        if (at + size > bytes->size()) break;
        if (size == kStSize) {
            for (std::size_t i = 0; i < kStSize; ++i)
                registers.st[number - i386_register::kFirstSt][i] = (*bytes)[at + i];
        } else {
            uint32_t value = 0;
            // Little-endian: the bytes 78 56 34 12 give 12345678h.
            for (std::size_t i = 0; i < kWordSize; ++i) value |= uint32_t{(*bytes)[at + i]} << (8 * i);
            registers.word[number] = value;
        }
        at += size;
    }
    return registers;
}

} // namespace kestrel
