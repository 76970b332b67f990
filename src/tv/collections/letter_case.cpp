/*
 * Maps whole strings through the ASCII-only case functions and compares or prefix-matches them
 * without regard to case.
 */
#include "tv/collections/letter_case.hpp"

#include <algorithm>

namespace tv {

std::string UpperAscii(std::string_view text) {
    std::string r(text);
    std::transform(r.begin(), r.end(), r.begin(), [](char c) { return UpperAscii(c); });
    return r;
}

std::string LowerAscii(std::string_view text) {
    std::string r(text);
    std::transform(r.begin(), r.end(), r.begin(), [](char c) { return LowerAscii(c); });
    return r;
}

int CompareFolded(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned bytes, so bytes above 127 sort after ASCII.
        const auto x = static_cast<unsigned char>(LowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // A folded prefix sorts first: "ab" comes before "ABC".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Texts equal when folded and in length fall back to bytes: "ABC" comes before "abc".
    return a.compare(b);
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return UpperAscii(p) == UpperAscii(t); });
}

} // namespace tv
