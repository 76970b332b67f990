/*
 * Builds the FPU window's text lines from the register set. Eight stack lines come first, each
 * marked empty from its tag or shown as a decimal value. One line then holds TOP and the condition
 * bits, and a last line holds the raw status, control and tag words in hex.
 */
#include "debug/views/fpu_lines.hpp"

#include "util/number_text.hpp"
#include "util/x86/extended_real_text.hpp"

namespace kestrel {
namespace {

namespace reg = i386_register;

constexpr unsigned kEmptyTag = 3;

struct ConditionBit {
    const char* name;
    unsigned bit;
};
// The bit positions of C3..C0 in the status word.
constexpr ConditionBit kConditions[] = {{"C3", 14}, {"C2", 10}, {"C1", 9}, {"C0", 8}};

} // namespace

std::vector<std::string> FpuLines(const I386Registers& registers) {
    const uint32_t status = registers.word[reg::kFstat];
    const uint32_t tags = registers.word[reg::kFtag];
    const unsigned top = (status >> 11) & 7;
    std::vector<std::string> lines;
    for (unsigned i = 0; i < 8; ++i) {
        // The physical register's tag, two bits each. For example, with TOP 6, ST3 is physical
        // register 1, whose tag is bits 2-3.
        const unsigned tag = (tags >> (2 * ((top + i) & 7))) & 3;
        const std::string value = tag == kEmptyTag ? "empty" : ExtendedRealText(registers.st[i]);
        lines.push_back(" ST" + std::to_string(i) + "  " + value);
    }
    std::string conditions = " TOP " + std::to_string(top);
    for (const ConditionBit& c : kConditions)
        conditions += std::string("  ") + c.name + " " + (((status >> c.bit) & 1) ? "1" : "0");
    lines.push_back(conditions);
    // Each word is shown as 16 bits, so anything above bit 15 is dropped.
    lines.push_back(" Status " + WordToHex(static_cast<uint16_t>(status)) + "  Control " +
                    WordToHex(static_cast<uint16_t>(registers.word[reg::kFctrl])) + "  Tag " +
                    WordToHex(static_cast<uint16_t>(tags)));
    return lines;
}

} // namespace kestrel
