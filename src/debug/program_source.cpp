/*
 * Maps the program's source lines to code offsets and back, for the debugger's breakpoints and
 * execution line. The constructor resolves each file name the listing uses to a full path once and
 * keeps the pairs. PathOf, ListingNameOf and Files answer from that table. CodeAtOrAfter scans the
 * listing's spans each time it is asked.
 */
#include "debug/program_source.hpp"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "editor/file_text_editor.hpp"
#include "util/file_exists.hpp"

namespace kestrel {

// An empty place name stands for the main file, which already has its path, so only included names
// are looked up.
ProgramSource::ProgramSource(std::string mainFile, ListingMap listing, std::vector<std::string> directories)
    : mainFile_(std::move(mainFile)), listing_(std::move(listing)), directories_(std::move(directories)) {
    // Each included file is looked for once.
    for (const ListingMap::Span& span : listing_.Spans())
        if (!span.place.file.empty() && !paths_.contains(span.place.file))
            paths_.emplace(span.place.file, Find(span.place.file));
}

std::string ProgramSource::PathOf(const ListingPlace& place) const {
    if (place.file.empty()) return mainFile_;
    const auto known = paths_.find(place.file);
    // A name the listing did not hold is looked up again on every call; the result is not
    // remembered, since the method is const.
    return known != paths_.end() ? known->second : Find(place.file);
}

// An absolute name is taken as it stands; otherwise the directories are tried in order and the
// first one holding the file wins. For example, with directories "/a" and "/b" and "x.inc" only in
// "/b", the result is "/b/x.inc".
std::string ProgramSource::Find(const std::string& included) const {
    const std::filesystem::path name(included);
    if (name.is_absolute()) return ExpandFileName(included);
    for (const std::string& directory : directories_) {
        const std::string candidate = (std::filesystem::path(directory) / name).string();
        if (FileExists(candidate)) return ExpandFileName(candidate);
    }
    // Not found where it was looked for: named as the assembler's first place.
    return ExpandFileName(directories_.empty() ? included
                                               : (std::filesystem::path(directories_.front()) / name).string());
}

std::optional<std::string> ProgramSource::ListingNameOf(const std::string& path) const {
    if (path == mainFile_) return std::string();
    // A linear search over the resolved paths; when two names resolve to the same path, the first
    // name in the map's order is returned.
    for (const auto& [name, found] : paths_)
        if (found == path) return name;
    return std::nullopt;
}

std::optional<uint32_t> ProgramSource::CodeAtOrAfter(const std::string& path, int line) const {
    const auto name = ListingNameOf(path);
    if (!name) return std::nullopt;
    int bestLine = std::numeric_limits<int>::max();
    std::optional<uint32_t> best;
    for (const ListingMap::Span& span : listing_.Spans()) {
        if (span.place.file != *name || span.place.line < line) continue;
        if (span.place.line < bestLine || (span.place.line == bestLine && span.address < *best)) {
            bestLine = span.place.line;
            best = span.address;
        }
    }
    return best;
}

std::vector<std::string> ProgramSource::Files() const {
    // The main file comes first, then the included paths in the order of their names; a path
    // appears twice when two names resolve to it.
    std::vector<std::string> files{mainFile_};
    for (const auto& [name, found] : paths_) files.push_back(found);
    return files;
}

} // namespace kestrel
