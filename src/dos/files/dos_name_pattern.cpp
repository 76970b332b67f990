/*
 * Matches 8.3 names against DOS search patterns by expanding both into the eleven-character
 * directory-entry form and comparing them position by position. Also turns host file names into
 * the upper-case short names that such a search can report.
 */
#include "dos/files/dos_name_pattern.hpp"

#include <array>

#include "dos/files/dos_path.hpp"

namespace kestrel::dos {

namespace {

// The eleven characters of a name or pattern in directory-entry form.
std::array<char, 11> Expand(std::string_view text) {
    std::array<char, 11> out;
    out.fill(' ');
    // "." and ".." are kept as dots rather than split at the dot.
    if (text == "." || text == "..") {
        for (std::size_t i = 0; i < text.size(); ++i) {
            out[i] = '.';
        }
        return out;
    }
    const std::size_t dot = text.find('.');
    const std::string_view name = text.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    auto fill = [&](std::string_view part, std::size_t offset, std::size_t width) {
        for (std::size_t i = 0; i < width && i < part.size(); ++i) {
            if (part[i] == '*') {
                for (std::size_t j = i; j < width; ++j) {
                    out[offset + j] = '?';
                }
                return;
            }
            out[offset + i] = part[i];
        }
    };
    fill(name, 0, 8);
    fill(extension, 8, 3);
    return out;
}

} // namespace

std::optional<std::string> DosShortName(std::string_view hostName) {
    if (hostName == "." || hostName == "..") {
        return std::string(hostName);
    }
    const std::size_t dot = hostName.find('.');
    const std::string_view name = hostName.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : hostName.substr(dot + 1);
    // Rejected: ".profile" (no name before the dot), "a.b.c" (a second dot) and "notes." (a dot
    // with no extension).
    if (name.empty() || name.size() > 8 || extension.size() > 3 || extension.find('.') != std::string_view::npos ||
        (dot != std::string_view::npos && extension.empty())) {
        return std::nullopt;
    }
    for (char ch : hostName) {
        if (ch != '.' && (!IsDosNameCharacter(static_cast<unsigned char>(ch)) || ch == ' ')) {
            return std::nullopt;
        }
    }
    return DosUpper(hostName);
}

bool MatchesDosPattern(std::string_view pattern, std::string_view shortName) {
    const std::array<char, 11> wanted = Expand(DosUpper(pattern));
    const std::array<char, 11> name = Expand(DosUpper(shortName));
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // A ? matches a blank too: "FOO?.C" matches "FOO.C", where the blank after FOO fills the
        // fourth place.
        if (wanted[i] != '?' && wanted[i] != name[i]) {
            return false;
        }
    }
    return true;
}

} // namespace kestrel::dos
