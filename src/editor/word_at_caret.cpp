/*
 * Finds the letter-or-digit word under or just before a column, for help look-ups; only ASCII
 * letters and digits count.
 */
#include "editor/word_at_caret.hpp"

namespace kestrel {
namespace {

bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

} // namespace

std::string WordAt(std::string_view line, std::size_t column) {
    if (column > line.size()) return {};
    std::size_t begin = column;
    // On a non-word character or the line's end, step back one: in "ab cd", column 2 gives "ab".
    if (begin == line.size() || !IsLetterOrDigit(line[begin])) {
        if (begin == 0 || !IsLetterOrDigit(line[begin - 1])) return {};
        --begin;
    }
    std::size_t end = begin;
    while (begin > 0 && IsLetterOrDigit(line[begin - 1])) --begin;
    while (end < line.size() && IsLetterOrDigit(line[end])) ++end;
    return std::string(line.substr(begin, end - begin));
}

} // namespace kestrel
