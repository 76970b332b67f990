/*
 * Maps characters to Alt key codes and back: letters through kLetterScan, digits through
 * kDigitAlt, and '-', '=' and space one by one. GetAltCode ignores letter case through UpCase.
 */
#include "tv/keys.hpp"

#include <array>
#include <cstddef>

#include "util/letter_case.hpp"

namespace tv {
namespace {

// Scan codes of the letters A..Z on the PC keyboard; Alt+letter is scan << 8.
constexpr std::array<uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
// Alt+digit codes of '1'..'9', '0'.
constexpr std::array<uint16_t, 10> kDigitAlt = {
    kbAlt0, kbAlt1, kbAlt2, kbAlt3, kbAlt4, kbAlt5, kbAlt6, kbAlt7, kbAlt8, kbAlt9,
};

} // namespace

uint16_t GetAltCode(char c) {
    c = kestrel::UpCase(c);
    if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(kLetterScan[c - 'A'] << 8);
    if (c >= '0' && c <= '9') return kDigitAlt[c - '0'];
    if (c == '-') return kbAltMinus;
    if (c == '=') return kbAltEqual;
    if (c == ' ') return kbAltSpace;
    return 0;
}

char GetAltChar(uint16_t keyCode) {
    // An Alt code has no character byte, so a code with a low byte returns 0. After that, letters
    // are found by the scan byte alone, so kLetterScan[0] << 8 gives 'A'.
    if ((keyCode & 0xFF) != 0) return 0;
    const uint8_t scan = static_cast<uint8_t>(keyCode >> 8);
    for (std::size_t i = 0; i < kLetterScan.size(); ++i)
        if (kLetterScan[i] == scan) return static_cast<char>('A' + i);
    for (int d = 0; d < 10; ++d)
        if (kDigitAlt[d] == keyCode) return static_cast<char>('0' + d);
    if (keyCode == kbAltMinus) return '-';
    if (keyCode == kbAltEqual) return '=';
    if (keyCode == kbAltSpace) return ' ';
    return 0;
}

} // namespace tv
