#include "editor/window_title.hpp"

#include <algorithm>
#include <filesystem>

#include "sys/paths.hpp"
#include "tv/text/name_text.hpp"

namespace kestrel {
namespace {

// Titles narrower than this show only the file's own name.
constexpr int kMinShortenedTitle = 20;
// What stays of a long path's head: its root.
constexpr std::string_view kRoot = "/";
constexpr std::string_view kEllipsis = "...";

} // namespace

std::string SourceWindowTitle(std::string_view fileName, std::string_view currentDir, int maxSize) {
    const std::string_view directory = DirectoryPart(fileName);
    const std::string_view shortName = NamePart(fileName);
    std::string current(currentDir);
    if (current.empty() || current.back() != '/') current += '/';
    if (current == directory) return tv::ShownName(shortName);
    // From here on lengths count what the frame shows: one byte a character.
    const std::string shown = tv::ShownName(fileName);
    const std::string_view shownName = NamePart(shown);
    if (static_cast<int>(shown.size()) <= maxSize) return shown;
    if (maxSize >= kMinShortenedTitle) {
        // The tail starts at a separator and leaves room for the root and the dots.
        const std::size_t from = shown.size() - static_cast<std::size_t>(maxSize) + 5;
        const std::size_t slash = shown.find('/', from);
        if (slash != std::string::npos) return std::string(kRoot) + std::string(kEllipsis) + shown.substr(slash);
    }
    return std::string(shownName.substr(0, static_cast<std::size_t>(std::max(0, maxSize))));
}

std::string CurrentDirectory() {
    std::error_code ec;
    const auto dir = std::filesystem::current_path(ec);
    return ec ? std::string{} : dir.string();
}

} // namespace kestrel
