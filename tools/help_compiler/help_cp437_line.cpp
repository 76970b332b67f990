/*
 * Turns one UTF-8 line into one code page 437 byte per character. Columns are counted per decoded
 * character. A byte that is not valid UTF-8 is skipped alone and counts as one column. A character
 * with no byte, or whose byte is 13, becomes '?'. Only the first problem's message is kept.
 */
#include "help_cp437_line.hpp"

#include <cstdio>

#include "term/cp437.hpp"
#include "term/utf8_decoder.hpp"

namespace kestrel {
namespace {

constexpr uint8_t kLineEndByte = 13;

std::string CodePointName(char32_t cp) {
    char name[16];
    // At least four uppercase hex digits, so U+E9 prints as "U+00E9".
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    return name;
}

// Why a character has no byte in a help file, or nothing when it has one.
std::optional<std::string> Refusal(char32_t cp, std::optional<uint8_t> byte) {
    // Code points below 0x20 and 0x7F are named "control character" in the message.
    if (!byte) return (cp < 0x20 || cp == 0x7F ? "control character " : "character ") + CodePointName(cp);
    if (*byte == kLineEndByte) return "character " + CodePointName(cp);
    return std::nullopt;
}

} // namespace

HelpCp437Line HelpLineToCp437(std::string_view utf8) {
    HelpCp437Line line;
    line.bytes.reserve(utf8.size());
    // Only the first failure's message is kept, but every failure still adds a '?', so later bytes
    // keep their columns.
    auto fail = [&](std::string message) {
        if (!line.error) line.error = HelpLineError{std::move(message)};
        line.bytes += '?';
    };
    std::size_t column = 1;
    for (std::string_view rest = utf8; !rest.empty(); ++column) {
        const term::Utf8Step step = term::DecodeUtf8(rest);
        const std::string where = " in column " + std::to_string(column);
        if (step.status != term::Utf8Step::Status::Complete) {
            fail("bytes that are not UTF-8" + where);
            // Dropping a single byte lets decoding pick up again at the next byte.
            rest.remove_prefix(1);
            continue;
        }
        rest.remove_prefix(step.length);
        // A tab passes through without going through the code page mapping.
        if (step.codePoint == '\t') {
            line.bytes += '\t';
            continue;
        }
        const auto byte = term::UnicodeToCp437(step.codePoint);
        if (const auto refused = Refusal(step.codePoint, byte)) {
            fail(*refused + where +
                 (byte ? " cannot be shown: its byte ends a line of help" : " is not in code page 437"));
            continue;
        }
        line.bytes += static_cast<char>(*byte);
    }
    return line;
}

} // namespace kestrel
