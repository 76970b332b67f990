/*
 * Builds and drives the file dialog's controls for any base dialog. TFileDialogCore inserts the
 * input line, list, info pane and buttons into the dialog it is given, and keeps Directory and
 * WildCard as the state they share. Confirming goes through ValidFile: it ends the dialog on a
 * valid file name, or relists for a wildcard or directory and refuses. GetFileName turns the typed
 * text into a full path and adds the wildcard's extension where the name has none.
 */
#include "tv/dialogs/file_dialog.hpp"

#include <algorithm>

#include "tv/controls/button.hpp"
#include "tv/controls/label.hpp"
#include "tv/controls/record_text.hpp"
#include "tv/controls/scroll_bar.hpp"
#include "tv/dialogs/dialog_commands.hpp"
#include "tv/dialogs/file_info_pane.hpp"
#include "tv/dialogs/file_input_line.hpp"
#include "tv/dialogs/file_list.hpp"
#include "tv/dialogs/file_paths.hpp"
#include "tv/dialogs/message_box.hpp"
#include "tv/dialogs/wildcard.hpp"
#include "tv/history/history.hpp"
#include "util/letter_case.hpp"

namespace tv {
namespace {

// A button that appears only when its option bit is set.
struct OptionalButton {
    uint16_t option;
    const char* title;
    uint16_t command;
};
constexpr OptionalButton kLeadingButtons[] = {
    {fdOpenButton, "~O~pen", cmFileOpen},
    {fdOKButton, "O~K~", cmFileOpen},
    {fdReplaceButton, "~R~eplace", cmFileReplace},
    {fdClearButton, "~C~lear", cmFileClear},
};

// Strips only spaces, at both ends. Input made only of spaces gives an empty string.
std::string Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

bool HasUpper(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool HasLower(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A name without extension gets the wildcard's extension (without its
// wildcard characters): the spelling of an existing file if there is one,
// else in the letter case of the name.
std::string WithDefaultExtension(const std::string& path, std::string_view extension) {
    // Example: extension "*.txt" becomes ".txt", and "*.*" becomes ".", which adds nothing.
    std::string plain;
    for (char c : extension)
        if (c != '*' && c != '?') plain += c;
    if (plain.empty() || plain == ".") return path;
    // An existing file wins, tried in the wildcard's spelling, then lower case, then upper case.
    for (const std::string& candidate :
         {path + plain, path + kestrel::LowerCase(plain), path + kestrel::UpperCase(plain)})
        if (IsRegularFile(candidate)) return candidate;
    const std::string_view name = NameOf(path);
    // Example: "README" has capitals and no lower-case letters, so it gets ".TXT"; "Notes" gets
    // ".txt".
    return path + (HasUpper(name) && !HasLower(name) ? kestrel::UpperCase(plain) : kestrel::LowerCase(plain));
}

} // namespace

TFileDialogCore::TFileDialogCore(TDialog& dialog, std::string_view wildCard, std::string_view inputName,
                                 uint16_t options, uint8_t historyId)
    : dialog_(dialog) {
    dialog_.Options |= ofCentered;
    // A wildcard may name its directory; otherwise the current one is listed.
    const std::string full = ExpandPath(wildCard, CurrentDirectory());
    // Example: "*.cpp" with current directory "/src/" gives Directory "/src/" and WildCard
    // "*.cpp".
    Directory = std::string(DirectoryOf(full));
    WildCard = std::string(NameOf(full));
    // The input line keeps a reference to WildCard, so later changes made by ValidFile show in
    // what it displays.
    InsertControls(inputName, options, historyId);
    // The line starts with the wildcard as the caller spelled it, not the expanded path.
    FileName->SetPath(wildCard);
    dialog_.SelectNext(false);
    // With fdNoLoadDir the list stays empty until ReadDirectory is called.
    if (!(options & fdNoLoadDir)) ReadDirectory();
}

void TFileDialogCore::InsertControls(std::string_view inputName, uint16_t options, uint8_t historyId) {
    FileName = dialog_.Insert(std::make_unique<TFileInputLine>(TRect(3, 3, 31, 4), kMaxPathLength, WildCard));
    dialog_.Insert(std::make_unique<TLabel>(TRect(2, 2, 3 + CStrLen(inputName), 3), std::string(inputName), FileName));
    dialog_.Insert(std::make_unique<THistory>(TRect(31, 3, 34, 4), FileName, historyId));
    TScrollBar* bar = dialog_.Insert(std::make_unique<TScrollBar>(TRect(3, 14, 34, 15)));
    FileList = dialog_.Insert(std::make_unique<TFileList>(TRect(3, 6, 34, 14), bar));
    dialog_.Insert(std::make_unique<TLabel>(TRect(2, 5, 8, 6), "~F~iles", FileList));

    // The first button inserted is the default one. addButton drops later ones to bfNormal and
    // stacks them 3 rows apart.
    uint8_t flags = bfDefault;
    TRect r(35, 3, 46, 5);
    auto addButton = [&](const char* title, uint16_t command) {
        dialog_.Insert(std::make_unique<TButton>(r, title, command, flags));
        flags = bfNormal;
        r.Move(0, 3);
    };
    // Example: fdOpenButton|fdHelpButton gives Open (default) at row 3, Cancel at row 6 and Help
    // at row 9.
    for (const OptionalButton& b : kLeadingButtons)
        if (options & b.option) addButton(b.title, b.command);
    // Cancel is always present. It becomes the default only when no leading option is set.
    addButton("Cancel", cmCancel);
    if (options & fdHelpButton) addButton("~H~elp", cmHelp);

    InfoPane = dialog_.Insert(std::make_unique<TFileInfoPane>(TRect(1, 16, 48, 18)));
}

void TFileDialogCore::ReadDirectory() { ListDirectory(Directory, false); }

void TFileDialogCore::ListDirectory(std::string directory, bool selectList) {
    Directory = std::move(directory);
    InfoPane->Path = Directory + WildCard;
    InfoPane->DrawView();
    // Selecting the list before reading matters. The input line follows the focused entry only
    // while it is not selected itself.
    if (selectList) FileList->Select();
    FileList->ReadDirectory(Directory, WildCard);
}

std::string TFileDialogCore::GetFileName() const {
    const std::string typed = Trim(FileName->Path());
    std::string path = ExpandPath(typed, Directory);
    if (IsDirectory(path) || IsWild(path)) {
        // A directory typed without a trailing slash is returned bare; ValidFile adds the slash.
        if (path.back() == '/' && IsDirectory(path)) return path + WildCard;
        return path;
    }
    if (ExtensionOf(path).empty() && !IsRegularFile(path)) return WithDefaultExtension(path, ExtensionOf(WildCard));
    return path;
}

void TFileDialogCore::HandleFileEvent(TEvent& event) {
    // Open, Replace and Clear end the modal loop with their own command as the result.
    if (event.what == evCommand) {
        switch (event.message.command) {
        case cmFileOpen:
        case cmFileReplace:
        case cmFileClear:
            dialog_.EndModal(event.message.command);
            dialog_.ClearEvent(event);
            break;
        default: break;
        }
    } else if (event.what == evBroadcast && event.message.command == cmFileDoubleClicked) {
        // A double-clicked entry becomes a cmOK command posted for the dialog to handle next.
        dialog_.PutEvent(TEvent::Command(cmOK));
        dialog_.ClearEvent(event);
    }
}

bool TFileDialogCore::CheckDirectory(const std::string& directory) {
    if (IsDirectory(directory)) return true;
    MessageBox("\x03"
               "Invalid drive or directory.",
               mfError | mfOKButton);
    // Focus returns to the input line so the name can be corrected.
    FileName->Select();
    return false;
}

bool TFileDialogCore::ValidFile(uint16_t command) {
    // Cancel and Clear close without looking at the name.
    if (command == cmCancel || command == cmFileClear) return true;
    const std::string name = GetFileName();
    // A wildcard name adopts its pattern as WildCard and relists its directory. Returning false
    // keeps the dialog open.
    if (IsWild(name)) {
        const std::string directory(DirectoryOf(name));
        if (CheckDirectory(directory)) {
            WildCard = std::string(NameOf(name));
            // cmFileInit, which comes from FileDataSet, relists without moving the focus to the
            // list.
            ListDirectory(directory, command != cmFileInit);
        }
        return false;
    }
    if (IsDirectory(name)) {
        // Example: "/home/src" is listed as "/home/src/", so Directory ends in "/" in this branch
        // too.
        if (CheckDirectory(name)) ListDirectory(name.back() == '/' ? name : name + "/", command != cmFileInit);
        return false;
    }
    if (ValidFileName(name)) return true;
    MessageBox("\x03"
               "Invalid file name.",
               mfError | mfOKButton);
    return false;
}

void TFileDialogCore::GetFileData(std::span<std::byte> rec) const { PutRecordText(rec, GetFileName()); }

void TFileDialogCore::FileDataSet(std::span<const std::byte> rec) {
    const std::string text = GetRecordText(rec);
    // The record is a path, which the line shows in its own characters.
    FileName->SetPath(text);
    // A wildcard record lists its directory at once, then the focus goes to the input line. An
    // empty record leaves the current listing.
    if (!text.empty() && IsWild(text)) {
        ValidFile(cmFileInit);
        FileName->Select();
    }
}

} // namespace tv
