#include "tv/text/name_text.hpp"

#include "term/cp437.hpp"
#include "term/utf8_decoder.hpp"

namespace tv {
namespace {

bool IsPrintableAscii(char32_t cp) { return cp >= 0x20 && cp < 0x7F; }

// The glyph byte of a character, when that byte reads back as the same
// character (look-alikes that keyboards produce do not).
char GlyphOf(char32_t cp) {
    if (IsPrintableAscii(cp)) return static_cast<char>(cp);
    const auto byte = term::UnicodeToCp437(cp);
    if (!byte || IsPrintableAscii(*byte) || term::Cp437ToUnicode(*byte) != cp) return kNoGlyph;
    return static_cast<char>(*byte);
}

} // namespace

std::string ShownName(std::string_view path) {
    std::string shown;
    shown.reserve(path.size());
    while (!path.empty()) {
        const term::Utf8Step step = term::DecodeUtf8(path);
        if (step.status == term::Utf8Step::Status::Complete) {
            shown += GlyphOf(step.codePoint);
            path.remove_prefix(step.length);
        } else {
            // A byte that starts no complete character (a name written in
            // another character set) still takes one place.
            shown += kNoGlyph;
            path.remove_prefix(1);
        }
    }
    return shown;
}

std::string PathOfText(std::string_view text) {
    std::string path;
    path.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (IsPrintableAscii(byte))
            path += c;
        else
            term::AppendUtf8(path, term::Cp437ToUnicode(byte));
    }
    return path;
}

} // namespace tv
