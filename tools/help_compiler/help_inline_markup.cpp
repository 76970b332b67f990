/*
 * Splits a line into plain runs and {text|name} cross references. "{{" gives a literal '{'. A '}'
 * outside a reference is plain text. The first malformed reference returns an error instead of any
 * pieces.
 */
#include "help_inline_markup.hpp"

#include "help_text_lines.hpp"

namespace kestrel {

std::variant<std::vector<HelpInlinePiece>, HelpLineError> ParseHelpInline(std::string_view line) {
    std::vector<HelpInlinePiece> pieces;
    std::string plain;
    auto flushPlain = [&] {
        if (!plain.empty()) pieces.push_back({std::move(plain), {}});
        plain.clear();
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '{') {
            plain += line[i];
            continue;
        }
        // Checked before looking for a reference, so "{{x}" gives the plain text "{x}".
        if (i + 1 < line.size() && line[i + 1] == '{') {
            plain += '{';
            ++i;
            continue;
        }
        // The reference ends at the first '}' after its brace, so its text cannot contain '}'.
        const auto close = line.find('}', i + 1);
        // The column is the brace's 1-based byte position in the line.
        const std::string column = " in column " + std::to_string(i + 1);
        if (close == std::string_view::npos)
            return HelpLineError{"the cross reference" + column + " does not end on its line (write {{ for a {)"};
        const std::string_view inner = line.substr(i + 1, close - i - 1);
        // The last '|' splits text from name, so "{a|b|@x}" gives the text "a|b" and the target
        // "@x".
        const auto bar = inner.rfind('|');
        if (bar == std::string_view::npos)
            return HelpLineError{"the cross reference" + column + " names no topic: write {text|name}"};
        const std::string_view text = inner.substr(0, bar);
        // Only the name is trimmed; blanks in the text are kept as written.
        const std::string_view target = TrimBlanks(inner.substr(bar + 1));
        if (text.empty() || target.empty())
            return HelpLineError{"the cross reference" + column + " needs both a text and a name: {text|name}"};
        flushPlain();
        pieces.push_back({std::string(text), std::string(target)});
        // The loop's ++i then moves past the closing brace.
        i = close;
    }
    flushPlain();
    return pieces;
}

} // namespace kestrel
