/*
 * Turns string-list source into a TStringList plus errors for each line. CompileStringList splits
 * the source at LF and passes each numbered line to a Compiler. The Compiler checks the bytes,
 * parses the key, the separator and the text, and hands good entries to a TStrListMaker. A bad
 * line is reported and skipped, so the result still holds every well-formed entry.
 */
#include "tv/resources/string_list_compiler.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>

#include "tv/resources/string_list_maker.hpp"

namespace tv {
namespace {

constexpr std::string_view kBlanks = " \t";

bool IsBlank(char c) { return kBlanks.find(c) != std::string_view::npos; }

std::string Hex(unsigned char byte) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
}

std::string_view TrimLeft(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

std::string_view TrimRight(std::string_view s) {
    const auto last = s.find_last_not_of(kBlanks);
    return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

// The first byte of the line that does not belong in a text, described for
// the user; nothing when every byte is printable ASCII (blanks and tabs
// included, since they may separate the key from the text).
std::optional<std::string> FindBadByte(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte >= 0x80)
            return "non-ASCII byte " + Hex(byte) + " in column " + std::to_string(i + 1) +
                   "; texts must be plain ASCII";
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
            return "control character " + Hex(byte) + " in column " + std::to_string(i + 1);
    }
    return std::nullopt;
}

class Compiler {
public:
    void CompileLine(int lineNumber, std::string_view line);
    TStringListCompilation Finish() { return {maker_.Make(), std::move(errors_)}; }

private:
    void Error(int lineNumber, std::string message) { errors_.push_back({lineNumber, std::move(message)}); }
    void Put(int lineNumber, std::uint16_t key, std::string_view text);

    TStrListMaker maker_;
    std::map<std::uint16_t, int> keyLines_; // where each key was first defined
    std::vector<TStringListSourceError> errors_;
};

void Compiler::CompileLine(int lineNumber, std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string_view content = TrimLeft(line);
    // Blank and comment lines return before the byte check, so a comment may hold any bytes,
    // non-ASCII ones included.
    if (content.empty() || content.front() == '#') return;
    // The whole line is checked, so a reported column also counts any leading blanks.
    if (auto bad = FindBadByte(line)) return Error(lineNumber, std::move(*bad));

    // find_first_not_of gives npos for a line of digits only; min turns that into the full length,
    // so rest is empty and the line later fails as having no text.
    const auto keyLength = std::min(content.find_first_not_of("0123456789"), content.size());
    if (keyLength == 0) return Error(lineNumber, "expected a key (a decimal number) at the start of the line");
    const std::string_view keyText = content.substr(0, keyLength);
    std::uint16_t key = 0;
    const auto [end, ec] = std::from_chars(keyText.data(), keyText.data() + keyText.size(), key);
    // from_chars into uint16_t reports result_out_of_range above 65535, so "70000 x" fails here.
    // Leading zeros are accepted: "007 x" gives key 7.
    if (ec != std::errc() || end != keyText.data() + keyText.size())
        return Error(lineNumber, "key " + std::string(keyText) + " is out of range (0 to 65535)");

    const std::string_view rest = content.substr(keyLength);
    // A letter right after the digits, as in "12abc", is refused rather than read as key 12 with
    // the text abc.
    if (!rest.empty() && !IsBlank(rest.front()))
        return Error(lineNumber, "expected a blank between key " + std::string(keyText) + " and its text");
    const std::string_view text = TrimRight(TrimLeft(rest));
    if (text.empty()) return Error(lineNumber, "key " + std::to_string(key) + " has no text");
    if (text.find('\t') != std::string_view::npos)
        return Error(lineNumber, "tab in the text of key " + std::to_string(key) + "; use blanks");
    Put(lineNumber, key, text);
}

void Compiler::Put(int lineNumber, std::uint16_t key, std::string_view text) {
    switch (maker_.Put(key, text)) {
    // A line is recorded only for a newly added key, so a duplicate's message names the line of
    // the first definition.
    case StringListPut::Added: keyLines_.emplace(key, lineNumber); return;
    case StringListPut::DuplicateKey:
        return Error(lineNumber, "duplicate key " + std::to_string(key) + ", first defined on line " +
                                     std::to_string(keyLines_.find(key)->second));
    case StringListPut::TextTooLong:
        return Error(lineNumber, "text of key " + std::to_string(key) + " is " + std::to_string(text.size()) +
                                     " bytes long; at most " + std::to_string(TStringList::kMaxTextLength) + " fit");
    }
}

} // namespace

TStringListCompilation CompileStringList(std::string_view source) {
    Compiler compiler;
    int lineNumber = 0;
    while (!source.empty()) {
        ++lineNumber;
        const auto lineEnd = source.find('\n');
        compiler.CompileLine(lineNumber, source.substr(0, lineEnd));
        source = lineEnd == std::string_view::npos ? std::string_view() : source.substr(lineEnd + 1);
    }
    return compiler.Finish();
}

} // namespace tv
