#include "help_cp437_line.hpp"

#include <cstdio>

#include "term/cp437.hpp"
#include "term/utf8_decoder.hpp"

namespace kestrel {
namespace {

constexpr uint8_t kLineEndByte = 13;

std::string CodePointName(char32_t cp) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    return name;
}

std::string Column(std::size_t column) { return " in column " + std::to_string(column); }

} // namespace

std::variant<std::string, HelpLineError> HelpLineToCp437(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    std::size_t column = 1;
    for (std::string_view rest = utf8; !rest.empty(); ++column) {
        const term::Utf8Step step = term::DecodeUtf8(rest);
        if (step.status != term::Utf8Step::Status::Complete)
            return HelpLineError{"bytes that are not UTF-8" + Column(column)};
        rest.remove_prefix(step.length);
        if (step.codePoint == '\t') {
            bytes += '\t';
            continue;
        }
        const auto byte = term::UnicodeToCp437(step.codePoint);
        if (!byte) {
            const char* what = step.codePoint < 0x20 || step.codePoint == 0x7F ? "control character " : "character ";
            return HelpLineError{what + CodePointName(step.codePoint) + Column(column) + " is not in code page 437"};
        }
        if (*byte == kLineEndByte)
            return HelpLineError{"character " + CodePointName(step.codePoint) + Column(column) +
                                 " cannot be shown: its byte ends a line of help"};
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

} // namespace kestrel
