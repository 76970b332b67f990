/*
 * Case changes and case-blind comparisons built on the single-byte UpCase and LoCase, so only
 * ASCII letters ever fold.
 */
#include "util/letter_case.hpp"

#include <algorithm>

namespace kestrel {

std::string UpperCase(std::string_view text) {
    // The result is sized first so that transform can write each converted byte in place, one for
    // one.
    std::string result(text.size(), '\0');
    std::ranges::transform(text, result.begin(), UpCase);
    return result;
}

std::string LowerCase(std::string_view text) {
    std::string result(text.size(), '\0');
    std::ranges::transform(text, result.begin(), LoCase);
    return result;
}

int CompareFolded(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(LoCase(a[i]));
        const auto y = static_cast<unsigned char>(LoCase(b[i]));
        // Bytes are compared as unsigned after folding to lower case, so '_' sorts before the
        // letters and bytes above 127 sort after them.
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Only texts that are equal once folded and of equal length get here: "Apple" against "apple"
    // is negative, since 'A' is the lower byte.
    return a.compare(b);
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(),
                                                      [](char p, char t) { return UpCase(p) == UpCase(t); });
}

} // namespace kestrel
