/*
 * Takes a file and line out of an assembler log line by trying each colon split, and makes the
 * log's relative names absolute against a directory.
 */
#include "assemble/error_location.hpp"

#include "util/number_text.hpp"

#include <filesystem>

namespace kestrel {

std::optional<ErrorLocation> ParseErrorLocation(std::string_view text,
                                                const std::function<bool(const std::string&)>& fileExists) {
    std::optional<ErrorLocation> first;
    // Starting at index 1 means a file name is never empty.
    for (auto colon = text.find(':', 1); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
        const auto numberEnd = text.find(':', colon + 1);
        if (numberEnd == std::string_view::npos) break;
        const auto number = StrToLong(text.substr(colon + 1, numberEnd - colon - 1));
        if (!number) continue;
        ErrorLocation candidate{std::string{text.substr(0, colon)}, *number};
        if (fileExists(candidate.fileName)) return candidate;
        if (!first) first = std::move(candidate);
    }
    return first;
}

std::string ResolveLogFileName(std::string_view fileName, std::string_view directory) {
    std::filesystem::path path{fileName};
    if (path.is_relative()) path = std::filesystem::path{directory} / path;
    return path.lexically_normal().string();
}

} // namespace kestrel
