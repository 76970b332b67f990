#pragma once
// The five most recently closed source files, kept in the FILE_HISTORY
// section of the settings and offered again under File > Reopen.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "tv/menus/menu.hpp"

namespace kestrel {

inline constexpr int kFileHistorySize = 5;
using FileHistory = std::array<std::string, kFileHistorySize>;

// Reads FILE_1 .. FILE_5 from the settings file at iniPath.
FileHistory ReadFileHistory(std::string_view iniPath);

// The text of a Reopen entry: a long path keeps its root, "..", and a tail
// that begins at a separator.
std::string ShortenPath(std::string_view path);

// The Reopen submenu's items for a history: "~k~. " + the shortened path.
std::unique_ptr<tv::TMenuItem> BuildReopenItems(const FileHistory& history);

// The Reopen submenu built from the settings.
std::unique_ptr<tv::TMenu> BuildReopenMenu(std::string_view iniPath);

// The list after a file was closed: an entry already listed changes places
// with the first one; a new one goes first and pushes the others down.
// Answers false when nothing changes (the path is first already).
bool UpdateFileHistory(FileHistory& history, const std::string& path);

// Records a closed file in the settings and rebuilds the menu in place.
void AddToFileHistory(std::string_view iniPath, const std::string& path, tv::TMenu* reopenMenu);

} // namespace kestrel
