#pragma once
// The lines of a settings file held in memory, in file order, with the
// lookups and edits that work on its sections and keys.
//
// A line that begins with "[" is a section header; its name is the text up to
// the first "]". A line that begins with ";" is a comment. Any other line with
// an "=" is an entry whose key is everything before the first "=". Nothing is
// trimmed, and section names and keys compare with the ASCII letters folded.
// Lines before the first header belong to no section and are never found.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// The longest line the file holds; longer ones are cut.
inline constexpr std::size_t kMaxIniLineLength = 255;

class IniLines {
public:
    IniLines() = default;

    // Splits file contents into lines: LF ends a line, CR is dropped wherever
    // it stands, a Ctrl-Z (byte 26) ends the text, lines are cut to
    // kMaxIniLineLength and empty lines are dropped.
    static IniLines Parse(std::string_view contents);

    // The file form of the lines: each ended by CR LF, with one empty line
    // before every section header but a first line.
    std::string Format() const;

    std::span<const std::string> Lines() const { return lines_; }

    bool HasSection(std::string_view section) const;

    // The value of the first matching entry of the first matching section.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // Replaces the entry in place, or adds it as the section's last line, or
    // appends the section with the entry, in the letter case given.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // Removes the entry; false when there was none.
    bool DeleteKey(std::string_view section, std::string_view key);

    // Removes the section's header and all its lines; false when there was none.
    bool DeleteSection(std::string_view section);

private:
    struct SectionRange {
        std::size_t header; // index of the header line
        std::size_t end;    // index of the next header, or the line count
    };

    std::optional<SectionRange> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(const SectionRange& range, std::string_view key) const;

    std::vector<std::string> lines_;
};

} // namespace kestrel
