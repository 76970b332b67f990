/*
 * Builds the map from each 8086 opcode key to the help topic label that describes it, from two
 * constant tables. Plain opcodes come as inclusive byte ranges, each byte keyed by its two-digit
 * upper-case hex. Group opcodes list one label per reg field, keyed by hex, a dot and the field
 * number, as in "F6.4". Empty labels mark opcodes that no topic describes, and the overflowByCount
 * flag of the CL shift groups is copied into each of their eight entries. The map is rebuilt on
 * every call and no state is kept between calls.
 */
#include "unit/help_facts/opcode_topics.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace kestrel::help_facts {
namespace {

// Both ends are inclusive, so {0x00, 0x05} covers six opcodes. Bytes in no range, such as the
// group opcodes 80h-83h, get no plain entry.
struct OpcodeRange {
    std::uint8_t first;
    std::uint8_t last;
    // Points into string literals of the constant table, so the views stay valid for the whole
    // run.
    std::string_view label;
};

// Opcodes without a reg field, one range a line. Aliases are listed with the
// instruction the 8086 runs for them (60h-6Fh repeat the conditional jumps,
// C0h-C1h and C8h-C9h the returns); the 80186 gave some of them new
// meanings, which the 8086's recordings cannot show.
// clang-format off
constexpr std::array kPlainOpcodes{
    OpcodeRange{0x00, 0x05, "@ADD"},
    OpcodeRange{0x06, 0x06, "@PUSH"},
    OpcodeRange{0x07, 0x07, "@POP"},
    OpcodeRange{0x08, 0x0D, "@OR"},
    OpcodeRange{0x0E, 0x0E, "@PUSH"},
    OpcodeRange{0x0F, 0x0F, "@POP"},    // pop cs
    OpcodeRange{0x10, 0x15, "@ADC"},
    OpcodeRange{0x16, 0x16, "@PUSH"},
    OpcodeRange{0x17, 0x17, "@POP"},
    OpcodeRange{0x18, 0x1D, "@SBB"},
    OpcodeRange{0x1E, 0x1E, "@PUSH"},
    OpcodeRange{0x1F, 0x1F, "@POP"},
    OpcodeRange{0x20, 0x25, "@AND"},
    OpcodeRange{0x26, 0x26, ""},        // ES: override, see @segments
    OpcodeRange{0x27, 0x27, "@DAA"},
    OpcodeRange{0x28, 0x2D, "@SUB"},
    OpcodeRange{0x2E, 0x2E, ""},        // CS:
    OpcodeRange{0x2F, 0x2F, "@DAS"},
    OpcodeRange{0x30, 0x35, "@XOR"},
    OpcodeRange{0x36, 0x36, ""},        // SS:
    OpcodeRange{0x37, 0x37, "@AAA"},
    OpcodeRange{0x38, 0x3D, "@CMP"},
    OpcodeRange{0x3E, 0x3E, ""},        // DS:
    OpcodeRange{0x3F, 0x3F, "@AAS"},
    OpcodeRange{0x40, 0x47, "@INC"},
    OpcodeRange{0x48, 0x4F, "@DEC"},
    OpcodeRange{0x50, 0x57, "@PUSH"},
    OpcodeRange{0x58, 0x5F, "@POP"},
    OpcodeRange{0x60, 0x7F, "@JCC"},
    OpcodeRange{0x84, 0x85, "@TEST"},
    OpcodeRange{0x86, 0x87, "@XCHG"},
    OpcodeRange{0x88, 0x8C, "@MOV"},
    OpcodeRange{0x8D, 0x8D, "@LEA"},
    OpcodeRange{0x8E, 0x8E, "@MOV"},
    OpcodeRange{0x90, 0x90, "@NOP"},
    OpcodeRange{0x91, 0x97, "@XCHG"},
    OpcodeRange{0x98, 0x98, "@CBW"},
    OpcodeRange{0x99, 0x99, "@CWD"},
    OpcodeRange{0x9A, 0x9A, "@CALL"},
    OpcodeRange{0x9B, 0x9B, "@WAIT"},
    OpcodeRange{0x9C, 0x9C, "@PUSHF"},
    OpcodeRange{0x9D, 0x9D, "@POPF"},
    OpcodeRange{0x9E, 0x9E, "@SAHF"},
    OpcodeRange{0x9F, 0x9F, "@LAHF"},
    OpcodeRange{0xA0, 0xA3, "@MOV"},
    OpcodeRange{0xA4, 0xA5, "@MOVS"},
    OpcodeRange{0xA6, 0xA7, "@CMPS"},
    OpcodeRange{0xA8, 0xA9, "@TEST"},
    OpcodeRange{0xAA, 0xAB, "@STOS"},
    OpcodeRange{0xAC, 0xAD, "@LODS"},
    OpcodeRange{0xAE, 0xAF, "@SCAS"},
    OpcodeRange{0xB0, 0xBF, "@MOV"},
    OpcodeRange{0xC0, 0xC3, "@RET"},
    OpcodeRange{0xC4, 0xC5, "@LDS"},
    OpcodeRange{0xC8, 0xCB, "@RET"},
    OpcodeRange{0xCC, 0xCE, "@INT"},
    OpcodeRange{0xCF, 0xCF, "@IRET"},
    OpcodeRange{0xD4, 0xD4, "@AAM"},
    OpcodeRange{0xD5, 0xD5, "@AAD"},
    OpcodeRange{0xD6, 0xD6, ""},        // undocumented: AL from CF
    OpcodeRange{0xD7, 0xD7, "@XLAT"},
    OpcodeRange{0xD8, 0xDF, "@ESC"},
    OpcodeRange{0xE0, 0xE2, "@LOOP"},
    OpcodeRange{0xE3, 0xE3, "@JCXZ"},
    OpcodeRange{0xE4, 0xE5, "@IN"},
    OpcodeRange{0xE6, 0xE7, "@OUT"},
    OpcodeRange{0xE8, 0xE8, "@CALL"},
    OpcodeRange{0xE9, 0xEB, "@JMP"},
    OpcodeRange{0xEC, 0xED, "@IN"},
    OpcodeRange{0xEE, 0xEF, "@OUT"},
    OpcodeRange{0xF0, 0xF0, "@LOCK"},
    OpcodeRange{0xF1, 0xF1, ""},        // undocumented copy of LOCK
    OpcodeRange{0xF2, 0xF3, "@REP"},
    OpcodeRange{0xF4, 0xF4, "@HLT"},
    OpcodeRange{0xF5, 0xF5, "@CMC"},
    OpcodeRange{0xF8, 0xF8, "@CLC"},
    OpcodeRange{0xF9, 0xF9, "@STC"},
    OpcodeRange{0xFA, 0xFA, "@CLI"},
    OpcodeRange{0xFB, 0xFB, "@STI"},
    OpcodeRange{0xFC, 0xFC, "@CLD"},
    OpcodeRange{0xFD, 0xFD, "@STD"},
};
// clang-format on

struct GroupOpcode {
    std::uint8_t opcode;
    std::array<std::string_view, 8> labels; // by reg field; empty where undefined
    // Set only for D2h and D3h, the shifts by CL. It is copied into every reg entry of those
    // groups, including the empty reg 6.
    bool overflowByCount = false;
};

// Indexed by reg field 0-7 in the order 80h-83h decode it, so reg 5 is SUB and reg 7 is CMP.
constexpr std::array<std::string_view, 8> kArithmetic{"@ADD", "@OR", "@ADC", "@SBB", "@AND", "@SUB", "@XOR", "@CMP"};
// Reg 6 is an undocumented operation of the 8086 (all bits set), not SAL.
constexpr std::array<std::string_view, 8> kShifts{"@ROL", "@ROL", "@RCL", "@RCL", "@SHL", "@SHR", "", "@SAR"};
// Reg 1 repeats TEST.
constexpr std::array<std::string_view, 8> kUnary{"@TEST", "@TEST", "@NOT", "@NEG", "@MUL", "@IMUL", "@DIV", "@IDIV"};

// A group given fewer than eight labels, such as 8Fh with one, gets empty labels for the rest
// through aggregate initialisation. It still produces all eight reg keys, those past the first
// being uncompared.
constexpr std::array kGroupOpcodes{
    GroupOpcode{0x80, kArithmetic},
    GroupOpcode{0x81, kArithmetic},
    GroupOpcode{0x82, kArithmetic}, // the 8086 repeats 80h here
    GroupOpcode{0x83, kArithmetic},
    GroupOpcode{0x8F, {"@POP"}},
    GroupOpcode{0xC6, {"@MOV"}},
    GroupOpcode{0xC7, {"@MOV"}},
    GroupOpcode{0xD0, kShifts},
    GroupOpcode{0xD1, kShifts},
    GroupOpcode{0xD2, kShifts, true},
    GroupOpcode{0xD3, kShifts, true},
    GroupOpcode{0xF6, kUnary},
    GroupOpcode{0xF7, kUnary},
    GroupOpcode{0xFE, {"@INC", "@DEC"}},
    // Reg 7 repeats PUSH.
    GroupOpcode{0xFF, {"@INC", "@DEC", "@CALL", "@CALL", "@JMP", "@JMP", "@PUSH", "@PUSH"}},
};

// "%02X" pads to at least two upper-case digits, so 0x0F becomes "0F" and matches the metadata
// keys. The buffer has room beyond the two digits that byte values need.
std::string Hex(unsigned value) {
    char text[9];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

} // namespace

std::map<std::string, OpcodeTopic> OpcodeTopics() {
    std::map<std::string, OpcodeTopic> topics;
    for (const OpcodeRange& range : kPlainOpcodes) {
        // With an unsigned counter, a range ending at 0xFF can terminate. A uint8_t counter would
        // wrap to 0 and never pass last.
        for (unsigned opcode = range.first; opcode <= range.last; ++opcode) {
            // Assigning rather than inserting means a byte listed in two ranges would take the
            // later label.
            topics[Hex(opcode)] = OpcodeTopic{std::string(range.label)};
        }
    }
    for (const GroupOpcode& group : kGroupOpcodes) {
        for (unsigned reg = 0; reg < group.labels.size(); ++reg) {
            // Keys are hex, a dot and the decimal reg number, so 0xF6 with reg 4 gives "F6.4"
            // labelled "@MUL".
            topics[Hex(group.opcode) + "." + std::to_string(reg)] =
                OpcodeTopic{std::string(group.labels[reg]), group.overflowByCount};
        }
    }
    return topics;
}

} // namespace kestrel::help_facts
