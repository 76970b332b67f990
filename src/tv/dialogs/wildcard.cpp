#include "tv/dialogs/wildcard.hpp"

#include "term/utf8_decoder.hpp"
#include "util/letter_case.hpp"

namespace tv {

bool IsWild(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

namespace {

// Names are UTF-8: '?' stands for a whole character, and a '*' gives back
// whole characters, so matching never starts inside one.
size_t CharLength(std::string_view name, size_t at) {
    const term::Utf8Step step = term::DecodeUtf8(name.substr(at));
    return step.status == term::Utf8Step::Status::Complete ? step.length : 1;
}

} // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    // Greedy matching with one backtrack point: the last '*' seen.
    size_t p = 0;
    size_t n = 0;
    size_t star = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharLength(name, n);
        } else if (p < pattern.size() && kestrel::UpCase(pattern[p]) == kestrel::UpCase(name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starName = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            starName += CharLength(name, starName);
            n = starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

} // namespace tv
