/*
 * Turns the UTF-8 bytes of a paste into Paste text one code point at a time. Malformed bytes are
 * dropped, every line end becomes '\n', and only tabs and printable characters that UnicodeToCp437
 * maps are kept.
 */
#include "term/paste_text.hpp"

#include "term/cp437.hpp"
#include "term/utf8_decoder.hpp"

namespace term {

Paste PasteFromUtf8(std::string_view utf8, bool truncated) {
    Paste paste;
    paste.truncated = truncated;
    paste.text.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Step step = DecodeUtf8(utf8);
        if (step.status != Utf8Step::Status::Complete) {
            // A malformed byte, or a character cut off at the end.
            utf8.remove_prefix(step.length == 0 ? utf8.size() : step.length);
            continue;
        }
        const char32_t cp = step.codePoint;
        utf8.remove_prefix(step.length);
        if (cp == '\r' || cp == '\n') {
            // A CR directly followed by LF is one line end: "a\r\nb" becomes "a\nb".
            if (cp == '\r' && !utf8.empty() && utf8.front() == '\n') utf8.remove_prefix(1);
            paste.text += '\n';
        } else if (cp == '\t') {
            paste.text += '\t';
        } else if (cp >= 0x20 && cp != 0x7F) {
            if (auto glyph = UnicodeToCp437(cp)) paste.text += static_cast<char>(*glyph);
        }
    }
    return paste;
}

} // namespace term
