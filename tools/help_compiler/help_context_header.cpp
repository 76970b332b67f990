/*
 * Reads the help-context enum from the header's text. Each line is split off, and anything from
 * "//" onward is cut. The first line holding the word enum and a brace opens the block. Every
 * non-blank line until one that starts with '}' must read "name = number", and a repeated name is
 * rejected. Any unreadable or repeated entry makes the whole result nullopt, and so does an enum
 * with no entries.
 */
#include "help_context_header.hpp"

#include <cctype>

#include "help_text_lines.hpp"

namespace kestrel {
namespace {

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Cutting the comment before trimming means "hcA = 1, // note" becomes "hcA = 1,". With no "//",
// substr keeps the whole line.
std::string_view WithoutComment(std::string_view line) { return TrimBlanks(line.substr(0, line.find("//"))); }

// "enum" must stand as a whole word, and '{' must be on the same line. "enum class X {" opens the
// block, but "myenum {" and "enumerate {" do not.
bool OpensEnum(std::string_view line) {
    const auto at = line.find("enum");
    if (at == std::string_view::npos || (at > 0 && IsNameChar(line[at - 1]))) return false;
    const auto after = at + 4;
    return (after == line.size() || !IsNameChar(line[after])) && line.find('{') != std::string_view::npos;
}

// "name = number," (the comma optional on the last entry).
std::optional<HelpContextName> ParseEntry(std::string_view line) {
    // A name starts with a letter or '_' and continues with letters, digits or '_'.
    if (line.empty() || !IsNameStart(line.front())) return std::nullopt;
    std::size_t end = 1;
    while (end < line.size() && IsNameChar(line[end])) ++end;
    HelpContextName entry;
    entry.name = std::string(line.substr(0, end));
    std::string_view rest = TrimBlanks(line.substr(end));
    if (!rest.starts_with('=')) return std::nullopt;
    rest = TrimBlanks(rest.substr(1));
    // One trailing comma is stripped, so the last entry may omit it.
    if (rest.ends_with(',')) rest = TrimBlanks(rest.substr(0, rest.size() - 1));
    const auto value = ParseContextNumber(rest);
    if (!value) return std::nullopt;
    entry.value = *value;
    return entry;
}

} // namespace

const HelpContextName* HelpContextHeader::Find(std::string_view name) const {
    for (const HelpContextName& context : contexts)
        if (context.name == name) return &context;
    return nullptr;
}

const HelpContextName* HelpContextHeader::FindValue(uint16_t value) const {
    for (const HelpContextName& context : contexts)
        if (context.value == value) return &context;
    return nullptr;
}

std::optional<HelpContextHeader> ParseHelpContextHeader(const std::string& path, std::string_view text,
                                                        HelpDiagnostics& diagnostics) {
    HelpContextHeader header;
    header.path = path;
    const auto lines = SplitHelpLines(text);
    bool inside = false;
    bool clean = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string_view line = WithoutComment(lines[i]);
        if (!inside) {
            // Only the first enum is read. Once enumLine is set, later enums are ignored.
            if (header.enumLine == 0 && OpensEnum(line)) {
                inside = true;
                header.enumLine = number;
            }
            continue;
        }
        // The closing brace ends the read, and text after it is ignored. If no line starts with
        // '}', entries are read until the end of the text.
        if (line.starts_with('}')) break;
        if (line.empty()) continue;
        auto entry = ParseEntry(line);
        if (!entry) {
            diagnostics.push_back({path, number, "expected a help context as \"hcName = number,\""});
            clean = false;
            continue;
        }
        if (header.Find(entry->name)) {
            diagnostics.push_back({path, number, "help context " + entry->name + " is defined twice"});
            clean = false;
            continue;
        }
        entry->line = number;
        header.contexts.push_back(std::move(*entry));
    }
    // The "no help contexts" diagnostic is added only when there were no other errors. Its line is
    // 0 if no enum was found at all.
    if (header.contexts.empty() && clean) {
        diagnostics.push_back({path, header.enumLine, "no help contexts: expected an enum of \"hcName = number,\""});
        return std::nullopt;
    }
    if (!clean) return std::nullopt;
    return header;
}

} // namespace kestrel
