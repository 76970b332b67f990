#include "help/help_line_layout.hpp"

#include <algorithm>

#include "help/help_format.hpp"

namespace kestrel {
namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;
// A line is looked at this far for its CR before it is taken as it stands.
constexpr std::size_t kExamined = 256;

bool IsBlank(char ch) { return ch == ' ' || ch == kCr || ch == kLf; }

// The bytes up to and including the first CR, at most kExamined of them.
std::size_t ExaminedRun(std::string_view text, std::size_t offset) {
    const std::size_t limit = std::min(text.size(), offset + kExamined);
    std::size_t end = offset;
    while (end < limit) {
        if (text[end++] == kCr) break;
    }
    return end - offset;
}

std::size_t WrappedEnd(std::string_view text, std::size_t offset, std::size_t width) {
    const std::size_t size = text.size();
    std::size_t end = offset + width;
    if (end >= size) return size;
    while (end > offset && !IsBlank(text[end])) --end;
    if (end == offset) {
        // A word wider than the line: it stays whole, with the blank after it.
        end = offset + width;
        while (end < size && !IsBlank(text[end])) ++end;
        if (end < size) ++end;
    } else {
        ++end;
    }
    return end == offset ? offset + width : end;
}

} // namespace

std::size_t HelpLineSpan(std::string_view text, std::size_t offset, bool wrap, int width) {
    const auto columns = static_cast<std::size_t>(std::max(width, 1));
    const std::size_t examined = ExaminedRun(text, offset);
    // A line whose text fits before its CR is taken whole. Counting the CR
    // as a column would wrap a line one short of the width after the blank
    // that follows the CR, taking the next CR (a blank line) into the line.
    const bool endsAtCr = examined > 0 && text[offset + examined - 1] == kCr;
    const bool fits = endsAtCr ? examined - 1 <= columns : examined < columns;
    if (!wrap || fits) return examined;
    return WrappedEnd(text, offset, columns) - offset;
}

std::string_view HelpLineShown(std::string_view text, std::size_t offset, std::size_t span) {
    std::string_view line = text.substr(offset, span);
    if (!line.empty() && line.back() == kCr) line.remove_suffix(1);
    // A run without CR comes in lines of 256 (what is examined for a CR);
    // the 256th character of such a line is cut and never shown, as is
    // everything past kHelpMaxLineLength of a long unbroken word.
    return line.substr(0, kHelpMaxLineLength);
}

} // namespace kestrel
