/*
 * Line splitting, blank trimming and context-number parsing; the returned views point into the
 * caller's text, which must outlive them.
 */
#include "help_text_lines.hpp"

namespace kestrel {

std::vector<std::string_view> SplitHelpLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Both CRLF and LF endings work; only one CR is removed.
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        // Text ending in LF leaves nothing after it and the loop stops, so no empty last line is
        // added; "a\n\nb" still gives an empty middle line.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<uint16_t> ParseContextNumber(std::string_view text) {
    // Longer than five digits is refused before summing, so the uint32_t cannot overflow: 99999 is
    // the largest sum, and 70000 is refused below.
    if (text.empty() || text.size() > 5) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(value);
}

} // namespace kestrel
