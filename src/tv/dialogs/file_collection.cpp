/*
 * Reads one directory into a TFileCollection, whose Compare sorts the entries. Each entry carries
 * its name, directory flag, size and modification time.
 */
#include "tv/dialogs/file_collection.hpp"

#include <chrono>
#include <filesystem>

#include "tv/dialogs/wildcard.hpp"
#include "util/letter_case.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

// Converts the file clock to time_t. On any error it answers 0, which the info pane treats as no
// time.
std::time_t ModificationTime(const fs::directory_entry& entry) {
    std::error_code ec;
    const auto t = entry.last_write_time(ec);
    if (ec) return 0;
    const auto system = std::chrono::file_clock::to_sys(t);
    return std::chrono::system_clock::to_time_t(system);
}

} // namespace

int TFileCollection::Compare(const TSearchRec& a, const TSearchRec& b) const {
    if (a.Name == b.Name) return 0;
    if (a.Name == "..") return 1;
    if (b.Name == "..") return -1;
    // Example: a file compared with a directory gives -1, so the file comes first. Names of the
    // same kind compare without regard to letter case.
    if (a.Directory != b.Directory) return a.Directory ? 1 : -1;
    return kestrel::CompareFolded(a.Name, b.Name);
}

TFileCollection ReadFileEntries(const std::string& directory, std::string_view wildCard) {
    TFileCollection files;
    std::error_code ec;
    // An error ends the loop quietly. An unreadable directory yields only what was read before the
    // error, plus "..".
    for (fs::directory_iterator it(directory, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code typeError;
        TSearchRec rec;
        rec.Name = name;
        rec.Directory = it->is_directory(typeError);
        if (!rec.Directory && !MatchWildcard(wildCard, name)) continue;
        if (!rec.Directory) rec.Size = it->file_size(typeError);
        if (typeError) rec.Size = 0;
        rec.Time = ModificationTime(*it);
        files.Insert(std::move(rec));
    }
    // Only a one-character directory, the root "/", gets no ".." entry.
    if (directory.size() > 1) files.Insert(TSearchRec{"..", true, 0, 0});
    return files;
}

} // namespace tv
