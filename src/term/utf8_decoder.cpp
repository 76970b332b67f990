/*
 * Decodes the first character of a byte run from its lead byte: length, payload bits and smallest
 * lawful value.
 */
#include "term/utf8_decoder.hpp"

namespace term {

Utf8Step DecodeUtf8(std::string_view bytes) {
    // Reads bytes[0] unchecked, hence the rule that the input is never empty.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return {Utf8Step::Status::Complete, lead, 1};

    size_t length = 0;
    char32_t cp = 0;
    char32_t smallest = 0; // overlong forms are invalid
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        smallest = 0x10000;
    } else
        return {Utf8Step::Status::Invalid, 0, 1};

    for (size_t i = 1; i < length; ++i) {
        // Running out of bytes before a bad continuation byte means more may come; for example,
        // "\xE2\x82" gives Incomplete.
        if (i >= bytes.size()) return {Utf8Step::Status::Incomplete, 0, 0};
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0) != 0x80) return {Utf8Step::Status::Invalid, 0, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    // An overlong form such as C0 80 decodes to 0, below 0x80, and is rejected. So are values
    // beyond U+10FFFF and UTF-16 surrogates.
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {Utf8Step::Status::Invalid, 0, 1};
    return {Utf8Step::Status::Complete, cp, length};
}

} // namespace term
