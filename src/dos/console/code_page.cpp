/*
 * Maps bytes to one-character text for AsciiCodePage: printable ASCII as itself, byte 0 as a space
 * and every other byte as '?'. Only printable code points map back to bytes.
 */
#include "dos/console/code_page.hpp"

#include <array>

namespace kestrel::dos {

namespace {

const std::array<char, 128>& AsciiGlyphs() {
    // The table is built once on first use, and ToUtf8 returns views into it, so those views stay
    // valid after the call.
    static const std::array<char, 128> glyphs = [] {
        std::array<char, 128> table{};
        for (unsigned i = 0; i < table.size(); ++i) {
            table[i] = i >= 0x20 && i < 0x7F ? static_cast<char>(i) : (i == 0 ? ' ' : '?');
        }
        return table;
    }();
    return glyphs;
}

} // namespace

std::string_view AsciiCodePage::ToUtf8(uint8_t character) const {
    // This is static so that the returned view does not point into a finished call.
    static constexpr char kUnknown = '?';
    if (character < 0x80) {
        return std::string_view(&AsciiGlyphs()[character], 1);
    }
    return std::string_view(&kUnknown, 1);
}

std::optional<uint8_t> AsciiCodePage::FromUnicode(char32_t codePoint) const {
    if (codePoint >= 0x20 && codePoint < 0x7F) {
        return static_cast<uint8_t>(codePoint);
    }
    return std::nullopt;
}

} // namespace kestrel::dos
