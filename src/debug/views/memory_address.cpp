/*
 * Parses the memory window's address text and reads memory for it through a MemorySource. An
 * address is an offset or a segment:offset pair. Each side is a hex number, a register name or, on
 * the offset side, a label. Without a segment, the program's segment is used. Reading splits the
 * span where the 16-bit offset wraps and retries failed pieces in smaller reads, so one bad byte
 * does not blank its neighbours.
 */
#include "debug/views/memory_address.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "util/letter_case.hpp"
#include "util/number_text.hpp"

namespace kestrel {
namespace {

namespace reg = i386_register;

struct RegisterName {
    const char* name;
    unsigned number;
};

// Each name is a 16-bit register: for the general registers, only the low 16 bits of the 32-bit
// value are used (see the cast in RegisterValue).
constexpr std::array<RegisterName, 15> kRegisterNames{{{"CS", reg::kCs},
                                                       {"DS", reg::kDs},
                                                       {"ES", reg::kEs},
                                                       {"SS", reg::kSs},
                                                       {"FS", reg::kFs},
                                                       {"GS", reg::kGs},
                                                       {"AX", reg::kEax},
                                                       {"BX", reg::kEbx},
                                                       {"CX", reg::kEcx},
                                                       {"DX", reg::kEdx},
                                                       {"SI", reg::kEsi},
                                                       {"DI", reg::kEdi},
                                                       {"BP", reg::kEbp},
                                                       {"SP", reg::kEsp},
                                                       {"IP", reg::kEip}}};

constexpr uint32_t kWordLimit = 0x10000;
constexpr int kRowBytes = 16;

// Spaces around either side of an address are allowed.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpCase(x) == UpCase(y); });
}

// "1234", "1234h", "0x1234": at most 16 bits.
std::optional<uint16_t> HexNumber(std::string_view text) {
    // A "0x" prefix is stripped only when a digit may follow it; otherwise a trailing "h" is
    // stripped. "0x" alone is left whole and fails on the "x".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    else if (!text.empty() && (text.back() == 'h' || text.back() == 'H'))
        text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    uint32_t value = 0;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        const char up = UpCase(c);
        value = value * 16 + static_cast<uint32_t>(up <= '9' ? up - '0' : up - 'A' + 10);
        // Checked after each digit, so "10000" fails at its fifth digit, while leading zeros such
        // as "00001234" still pass.
        if (value >= kWordLimit) return std::nullopt;
    }
    return static_cast<uint16_t>(value);
}

std::optional<uint16_t> RegisterValue(std::string_view name, MemorySource& source) {
    for (const RegisterName& r : kRegisterNames) {
        if (!EqualNoCase(name, r.name)) continue;
        // The registers are fetched only once a name matches; when the source cannot give them,
        // there is no value.
        const std::optional<I386Registers> registers = source.Registers();
        if (!registers) return std::nullopt;
        return static_cast<uint16_t>(registers->word[r.number]);
    }
    return std::nullopt;
}

bool IsRegisterName(std::string_view name) {
    return std::any_of(kRegisterNames.begin(), kRegisterNames.end(),
                       [&](const RegisterName& r) { return EqualNoCase(name, r.name); });
}

// One side of an address; labels are allowed where `labels` says.
std::optional<uint16_t> AddressSide(std::string_view text, MemorySource& source, bool labels) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    // A leading digit makes the text a number, so such text is never taken as a label. Otherwise
    // register names come first, then labels, then hex: "DS" is always the register, and "FF" is a
    // label when one has that name, else FFh.
    if (std::isdigit(static_cast<unsigned char>(text.front()))) return HexNumber(text);
    if (IsRegisterName(text)) return RegisterValue(text, source);
    if (labels) {
        if (const std::optional<uint32_t> offset = source.LabelOffset(text)) {
            // A label beyond 16 bits fails rather than being cut to its low word.
            if (*offset >= kWordLimit) return std::nullopt;
            return static_cast<uint16_t>(*offset);
        }
    }
    return HexNumber(text);
}

} // namespace

std::string SegmentedAddress::Text() const { return WordToHex(segment) + ":" + WordToHex(offset); }

// Only the first colon splits the text. Labels are allowed on the offset side only, so "1:2:3"
// fails on its offset "2:3".
std::optional<SegmentedAddress> ParseMemoryAddress(std::string_view text, MemorySource& source) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        const std::optional<uint16_t> offset = AddressSide(text, source, true);
        if (!offset) return std::nullopt;
        return SegmentedAddress{source.ProgramSegment(), *offset};
    }
    const std::optional<uint16_t> segment = AddressSide(text.substr(0, colon), source, false);
    const std::optional<uint16_t> offset = AddressSide(text.substr(colon + 1), source, true);
    if (!segment || !offset) return std::nullopt;
    return SegmentedAddress{*segment, *offset};
}

std::vector<std::optional<uint8_t>> ReadSegmentBytes(MemorySource& source, SegmentedAddress start, int count) {
    // Every byte starts as none and stays so unless read; a negative count gives no bytes.
    std::vector<std::optional<uint8_t>> bytes(static_cast<size_t>(std::max(count, 0)));
    // Reads [from, from + n) where it lies in one piece; false when it fails.
    auto readRun = [&](int from, int n) {
        const SegmentedAddress at = start.Plus(from);
        const std::optional<std::vector<uint8_t>> got = source.ReadMemory(at.Linear(), static_cast<uint32_t>(n));
        if (!got || got->size() != static_cast<size_t>(n)) return false;
        for (int i = 0; i < n; ++i) bytes[static_cast<size_t>(from + i)] = (*got)[static_cast<size_t>(i)];
        return true;
    };
    // The run until the offset wraps, then the rest.
    auto readPieces = [&](int from, int n, auto&& onFailure) {
        while (n > 0) {
            // The piece stops where the offset would pass FFFFh. For example, from offset FFF8h
            // with a count of 16, the first piece is 8 bytes and the other 8 are read from
            // start.Plus(8).
            const int untilWrap = static_cast<int>(kWordLimit - start.Plus(from).offset);
            const int piece = std::min(n, untilWrap);
            if (!readRun(from, piece)) onFailure(from, piece);
            from += piece;
            n -= piece;
        }
    };
    // A failed piece is retried one 16-byte row at a time, counted from the piece's start, and a
    // failed row byte by byte.
    readPieces(0, count, [&](int from, int n) {
        for (int row = from; row < from + n; row += kRowBytes) {
            const int rowBytes = std::min(kRowBytes, from + n - row);
            if (readRun(row, rowBytes)) continue;
            // A single byte that cannot be read stays none.
            for (int i = row; i < row + rowBytes; ++i) readRun(i, 1);
        }
    });
    return bytes;
}

} // namespace kestrel
