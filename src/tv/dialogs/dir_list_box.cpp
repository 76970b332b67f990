/*
 * Builds the directory tree shown in the change-directory dialog. BuildDirectoryTree turns an
 * absolute path into entries: the root, each directory on the path one step deeper, then the
 * sorted subdirectories of the last one. Each entry pairs its display text with a full path ending
 * in "/". TDirListBox keeps these entries beside the list texts, marks the shown directory as
 * selected, and turns a double click into cmChDir.
 */
#include "tv/dialogs/dir_list_box.hpp"

#include <algorithm>
#include <filesystem>

#include "tv/controls/button.hpp"
#include "tv/dialogs/dialog_commands.hpp"
#include "tv/text/name_text.hpp"
#include "util/letter_case.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

// Tree lines: a directory on the path to the one shown, the first of its
// subdirectories, one of the others, and the last one.
constexpr std::string_view kPathDir = "\xC0\xC4\xC2";
constexpr std::string_view kFirstDir = "\xC0\xC2\xC4";
constexpr std::string_view kMiddleDir = " \xC3\xC4";
constexpr std::string_view kOnlyDir = "\xC0\xC4\xC4";
constexpr std::string_view kLastDir = " \xC0\xC4";
// Spaces added per level of depth.
constexpr int kIndent = 2;

std::vector<std::string> Subdirectories(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error ends the listing early, leaving a partial or empty list.
    for (fs::directory_iterator it(directory, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        // Names starting with a dot are skipped; an entry whose type cannot be read counts as not
        // a directory.
        if (!name.empty() && name.front() != '.' && it->is_directory(typeError)) names.push_back(name);
    }
    // Sorted without regard to letter case.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return kestrel::CompareFolded(a, b) < 0; });
    return names;
}

} // namespace

std::vector<TDirEntry> BuildDirectoryTree(const std::string& directory, int& current) {
    std::vector<TDirEntry> entries;
    // The root is always entry 0.
    entries.push_back({std::string(kPathDir) + "/", "/"});
    std::string path = "/";
    int indent = kIndent;
    size_t start = 1;
    // The first character is skipped as the leading slash, and empty components from doubled or
    // trailing slashes are skipped. "/usr//lib/" gives entries /, /usr/ and /usr/lib/, with
    // current = 2.
    while (start < directory.size()) {
        const size_t slash = directory.find('/', start);
        const size_t end = slash == std::string::npos ? directory.size() : slash;
        const std::string name = directory.substr(start, end - start);
        if (!name.empty()) {
            path += name + "/";
            entries.push_back(
                {std::string(static_cast<size_t>(indent), ' ') + std::string(kPathDir) + ShownName(name), path});
            indent += kIndent;
        }
        start = end + 1;
    }
    current = static_cast<int>(entries.size()) - 1;
    // path is rebuilt from the components, so it always ends in "/" and the subdirectory paths can
    // be appended to it.
    const std::vector<std::string> subdirs = Subdirectories(path);
    for (size_t i = 0; i < subdirs.size(); ++i) {
        std::string_view lines = kMiddleDir;
        // Picks the tree lines: one for a sole subdirectory, and others for the first, the last
        // and the ones between.
        if (subdirs.size() == 1)
            lines = kOnlyDir;
        else if (i == 0)
            lines = kFirstDir;
        else if (i + 1 == subdirs.size())
            lines = kLastDir;
        entries.push_back({std::string(static_cast<size_t>(indent), ' ') + std::string(lines) + ShownName(subdirs[i]),
                           path + subdirs[i] + "/"});
    }
    return entries;
}

TDirListBox::TDirListBox(const TRect& bounds, TScrollBar* scrollBar) : TListBox(bounds, 1, scrollBar) {}

void TDirListBox::NewDirectory(const std::string& directory) {
    entries_ = BuildDirectoryTree(directory, current_);
    std::vector<std::string> texts;
    texts.reserve(entries_.size());
    for (const TDirEntry& e : entries_) texts.push_back(e.Text);
    NewList(std::move(texts));
    // Focus starts on the directory being shown.
    FocusItem(current_);
}

std::string TDirListBox::DirectoryAt(int item) const {
    // Out of range gives an empty string, which HandleChDirEvent treats as nothing to show.
    if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
    return entries_[static_cast<size_t>(item)].Directory;
}

// Marks the shown directory, not the focused one.
bool TDirListBox::IsSelected(int item) { return item == current_; }

void TDirListBox::HandleEvent(TEvent& event) {
    if (event.what == evMouseDown && (event.mouse.eventFlags & meDoubleClick)) {
        // The first click of the pair focused the entry already.
        PutEvent(TEvent::Command(cmChDir));
        ClearEvent(event);
        return;
    }
    TListBox::HandleEvent(event);
}

void TDirListBox::SetState(uint16_t aState, bool enable) {
    TListBox::SetState(aState, enable);
    // While the tree has focus the Chdir button is made default, so Enter presses it;
    // MakeDefault(false) is called when focus leaves.
    if ((aState & sfFocused) && ChDirButton != nullptr) ChDirButton->MakeDefault(enable);
}

} // namespace tv
