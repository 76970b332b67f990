/*
 * Keeps the list of recently closed files in the settings and mirrors it in the Reopen menu.
 * ReadFileHistory loads the five slots, and UpdateFileHistory reorders them in memory.
 * AddToFileHistory writes all five back and rebuilds the menu's items. BuildReopenItems turns the
 * filled slots into commands from cmReopenFile1 onward, which ReopenFile maps back to slot
 * numbers.
 */
#include "shell/file_history.hpp"

#include "core/commands.hpp"
#include "core/help_contexts.hpp"
#include "core/settings.hpp"
#include "tv/draw_buffer.hpp"
#include "tv/keys.hpp"
#include "tv/text/name_text.hpp"
#include "util/number_text.hpp"

namespace kestrel {

FileHistory ReadFileHistory(std::string_view iniPath) {
    FileHistory history;
    for (int k = 1; k <= kFileHistorySize; ++k)
        history[static_cast<size_t>(k - 1)] = ReadSetting(iniPath, settings::kFileHistory, k);
    return history;
}

std::string ShortenPath(std::string_view path) {
    const size_t length = path.size();
    // Short paths fit a menu as they are; so do those of up to 21
    // characters, where cutting would save nothing worth the "..".
    if (length <= 21) return std::string(path);
    // The scan starts at the 21st character from the end, counted from 1.
    size_t slash = path.find('/', length - 22);
    // With no '/' among the last 22 characters, the scan falls back to the last separator, so the
    // tail can be longer than 21 characters.
    if (slash == std::string_view::npos) slash = path.rfind('/');
    // A slash at 0 is the root's, so there is nothing to cut.
    if (slash == std::string_view::npos || slash == 0) return std::string(path);
    // Example: "/home/user/projects/asm/hello.asm" (33 characters) is scanned from index 11, finds
    // '/' at 19, and gives "/../asm/hello.asm".
    return "/.." + std::string(path.substr(slash));
}

std::unique_ptr<tv::TMenuItem> BuildReopenItems(const FileHistory& history) {
    // Only the count of filled slots is used, so items 1..n show slots 0..n-1 and assume the list
    // is filled from the front.
    int n = 0;
    for (const auto& entry : history)
        if (!entry.empty()) ++n;
    std::unique_ptr<tv::TMenuItem> items;
    // Built back to front, since each item owns its successor.
    for (int k = n; k >= 1; --k) {
        const std::string text = "~" + IntToStr(k) + "~. " +
                                 tv::LiteralCStr(ShortenPath(tv::ShownName(history[static_cast<size_t>(k - 1)])));
        // The command id cmReopenFile1 + k - 1 is the one that HandleCommand maps back to slot k.
        items = tv::NewItem(text, "", tv::kbNoKey, static_cast<uint16_t>(cmReopenFile1 + k - 1), hcReopen,
                            std::move(items));
    }
    return items;
}

std::unique_ptr<tv::TMenu> BuildReopenMenu(std::string_view iniPath) {
    return tv::NewMenu(BuildReopenItems(ReadFileHistory(iniPath)));
}

bool UpdateFileHistory(FileHistory& history, const std::string& path) {
    int n = 0;
    int p = -1;
    for (int k = 0; k < kFileHistorySize; ++k) {
        if (!history[static_cast<size_t>(k)].empty()) ++n;
        if (history[static_cast<size_t>(k)] == path) p = k; // the last equal entry counts
    }
    // Already first: the caller writes nothing.
    if (p == 0) return false;
    if (p > 0) {
        // A swap, not a shift: "c" in a,b,c,d gives c,b,a,d.
        history[static_cast<size_t>(p)] = history[0];
        history[0] = path;
        return true;
    }
    // A full list drops its last entry; otherwise the n entries move down one slot and the new
    // path goes first.
    if (n == kFileHistorySize) n = kFileHistorySize - 1;
    for (int k = n; k >= 1; --k) history[static_cast<size_t>(k)] = history[static_cast<size_t>(k - 1)];
    history[0] = path;
    return true;
}

void AddToFileHistory(std::string_view iniPath, const std::string& path, tv::TMenu* reopenMenu) {
    FileHistory history = ReadFileHistory(iniPath);
    if (!UpdateFileHistory(history, path)) return;
    for (int k = 1; k <= kFileHistorySize; ++k)
        WriteSetting(iniPath, settings::kFileHistory, k, history[static_cast<size_t>(k - 1)]);
    if (reopenMenu != nullptr) {
        reopenMenu->Items = BuildReopenItems(history);
        // Default is pointed into the new list, because the assignment above frees the items it
        // pointed at.
        reopenMenu->Default = reopenMenu->Items.get();
    }
}

} // namespace kestrel
