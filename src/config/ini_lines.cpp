/*
 * Holds a settings file as a vector of strings in file order and answers every question by
 * scanning it. Parse turns text into lines and Format turns them back into text. Each lookup or
 * edit first asks FindSection for the header's index and the index of the next header. FindKey
 * then scans only the lines between those two indices. Edits insert into or erase from lines_
 * directly, so an index found by one call is stale after any edit and is not kept between calls.
 */
#include "config/ini_lines.hpp"

#include "util/letter_case.hpp"

#include <utility>

namespace kestrel {

namespace {

// Parse stops at this byte and ignores everything after it.
constexpr char kEndOfText = 26;

bool IsHeader(std::string_view line) { return !line.empty() && line.front() == '['; }

bool IsComment(std::string_view line) { return !line.empty() && line.front() == ';'; }

// A header as it is compared: upper-cased and cut just after its first "]";
// empty when it has none.
std::string HeaderName(std::string_view line) {
    // Text after the first "]" is not compared: "[Main] ;old" compares as "[MAIN]". A line with no
    // "]" gives an empty name, which never equals the bracketed name FindSection builds.
    const auto close = line.find(']');
    return close == std::string_view::npos ? std::string{} : UpperCase(line.substr(0, close + 1));
}

// A header or comment is not an entry even when it holds "=". For "a=b=c" the key is "a", and for
// "=x" the key is empty.
std::optional<std::string_view> EntryKey(std::string_view line) {
    if (IsHeader(line) || IsComment(line)) return std::nullopt;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return line.substr(0, equals);
}

std::string CutLine(std::string line) {
    if (line.size() > kMaxIniLineLength) line.resize(kMaxIniLineLength);
    return line;
}

// The key and value are joined before the cut, so a 250-character key with a 10-character value
// makes a 261-character line cut to 255. That keeps only 4 characters of the value.
std::string EntryLine(std::string_view key, std::string_view value) {
    std::string line{key};
    line += '=';
    line += value;
    return CutLine(std::move(line));
}

} // namespace

// Characters past the limit are skipped up to the next LF, not moved to a new line. endLine drops
// empty lines, so blank lines and lines holding only CR vanish. The last call keeps a final line
// that has no LF.
IniLines IniLines::Parse(std::string_view contents) {
    IniLines result;
    std::string line;
    // The line is cleared after the move because a moved-from string has a valid but unspecified
    // value.
    const auto endLine = [&] {
        if (!line.empty()) result.lines_.push_back(std::move(line));
        line.clear();
    };
    for (const char c : contents) {
        if (c == kEndOfText) break;
        if (c == '\n')
            endLine();
        else if (c != '\r' && line.size() < kMaxIniLineLength)
            line += c;
    }
    endLine();
    return result;
}

// Lines "[A]", "x=1" and "[B]" give "[A]\r\nx=1\r\n\r\n[B]\r\n". The first line gets no blank line
// before it, even when it is a header.
std::string IniLines::Format() const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0 && IsHeader(lines_[i])) text += "\r\n";
        text += lines_[i];
        text += "\r\n";
    }
    return text;
}

std::optional<IniLines::SectionRange> IniLines::FindSection(std::string_view section) const {
    // Only the first matching header counts, so a later section with the same name is never
    // reached.
    const std::string wanted = UpperCase("[" + std::string{section} + "]");
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!IsHeader(lines_[i]) || HeaderName(lines_[i]) != wanted) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !IsHeader(lines_[end])) ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

// The scan starts after the header line and stops before the next header.
std::optional<std::size_t> IniLines::FindKey(const SectionRange& range, std::string_view key) const {
    const std::string wanted = UpperCase(key);
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto lineKey = EntryKey(lines_[i]);
        if (lineKey && UpperCase(*lineKey) == wanted) return i;
    }
    return std::nullopt;
}

bool IniLines::HasSection(std::string_view section) const { return FindSection(section).has_value(); }

std::optional<std::string> IniLines::Find(std::string_view section, std::string_view key) const {
    const auto range = FindSection(section);
    if (!range) return std::nullopt;
    const auto index = FindKey(*range, key);
    if (!index) return std::nullopt;
    const std::string& line = lines_[*index];
    // FindKey only returns lines that EntryKey accepted, so the line holds an "=". The value is
    // everything after the first one, so "path=a=b" gives "a=b".
    return line.substr(line.find('=') + 1);
}

// A missing section is appended at the end of the file. A missing key goes at range->end, after
// any comment lines that close the section. A replaced entry is rewritten with the key as given,
// so setting "KEY" over "Key=1" stores "KEY=".
void IniLines::Set(std::string_view section, std::string_view key, std::string_view value) {
    const auto range = FindSection(section);
    if (!range) {
        lines_.push_back(CutLine("[" + std::string{section} + "]"));
        lines_.push_back(EntryLine(key, value));
        return;
    }
    if (const auto index = FindKey(*range, key)) {
        lines_[*index] = EntryLine(key, value);
        return;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(range->end), EntryLine(key, value));
}

// Only the first matching entry is erased; a duplicate further down is what a later Find returns.
bool IniLines::DeleteKey(std::string_view section, std::string_view key) {
    const auto range = FindSection(section);
    if (!range) return false;
    const auto index = FindKey(*range, key);
    if (!index) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*index));
    return true;
}

// The erased range runs from the header to the line before the next header. A later section with
// the same name stays and becomes the one found.
bool IniLines::DeleteSection(std::string_view section) {
    const auto range = FindSection(section);
    if (!range) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    return true;
}

} // namespace kestrel
