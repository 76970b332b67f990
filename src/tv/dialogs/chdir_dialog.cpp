/*
 * Builds the change-directory dialog's controls and drives them through a reference to the dialog
 * it is mixed into. ShowDirectory refills the tree and the input line together. HandleChDirEvent
 * routes the Chdir and Revert commands to it. ValidChDir makes the real chdir call when OK is
 * validated, so the process directory changes only then.
 */
#include "tv/dialogs/chdir_dialog.hpp"

#include <unistd.h>

#include "tv/controls/button.hpp"
#include "tv/controls/label.hpp"
#include "tv/controls/scroll_bar.hpp"
#include "tv/dialogs/dialog_commands.hpp"
#include "tv/dialogs/dir_list_box.hpp"
#include "tv/dialogs/file_paths.hpp"
#include "tv/dialogs/message_box.hpp"
#include "tv/dialogs/path_input_line.hpp"
#include "tv/history/history.hpp"

namespace tv {
namespace {

// The input line shows a directory without its trailing "/" (but "/" itself).
std::string WithoutTrailingSlash(std::string dir) {
    // "/usr/lib/" becomes "/usr/lib", while "/" stays "/".
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

} // namespace

TChDirDialogCore::TChDirDialogCore(TDialog& dialog, uint16_t options, uint8_t historyId) : dialog_(dialog) {
    dialog_.Options |= ofCentered;
    DirInput = dialog_.Insert(std::make_unique<TPathInputLine>(TRect(3, 3, 30, 4), kMaxPathLength));
    dialog_.Insert(std::make_unique<TLabel>(TRect(2, 2, 17, 3), "Directory ~n~ame", DirInput));
    dialog_.Insert(std::make_unique<THistory>(TRect(30, 3, 33, 4), DirInput, historyId));
    // The scroll bar is inserted before the list box that is given it.
    TScrollBar* bar = dialog_.Insert(std::make_unique<TScrollBar>(TRect(32, 6, 33, 16)));
    DirList = dialog_.Insert(std::make_unique<TDirListBox>(TRect(3, 6, 32, 16), bar));
    dialog_.Insert(std::make_unique<TLabel>(TRect(2, 5, 17, 6), "Directory ~t~ree", DirList));
    OkButton = dialog_.Insert(std::make_unique<TButton>(TRect(35, 6, 45, 8), "O~K~", cmOK, bfDefault));
    ChDirButton = dialog_.Insert(std::make_unique<TButton>(TRect(35, 9, 45, 11), "~C~hdir", cmChDir, bfNormal));
    // The tree gets the Chdir button so that its SetState can make the button default while the
    // tree has focus.
    DirList->ChDirButton = ChDirButton;
    dialog_.Insert(std::make_unique<TButton>(TRect(35, 12, 45, 14), "~R~evert", cmRevert, bfNormal));
    if (options & cdHelpButton)
        dialog_.Insert(std::make_unique<TButton>(TRect(35, 15, 45, 17), "~H~elp", cmHelp, bfNormal));
    // With cdNoLoadDir the input line and tree stay empty until the caller calls SetUpDialog.
    if (!(options & cdNoLoadDir)) SetUpDialog();
    dialog_.SelectNext(false);
}

void TChDirDialogCore::SetUpDialog() {
    const std::string current = CurrentDirectory();
    DirList->NewDirectory(current);
    DirInput->SetPath(WithoutTrailingSlash(current));
}

void TChDirDialogCore::ShowDirectory(const std::string& directory) {
    DirList->NewDirectory(directory);
    DirInput->SetPath(WithoutTrailingSlash(directory));
    DirInput->DrawView();
    DirList->Select();
}

void TChDirDialogCore::HandleChDirEvent(TEvent& event) {
    if (event.what != evCommand) return;
    switch (event.message.command) {
    case cmRevert: ShowDirectory(CurrentDirectory()); break;
    case cmChDir: {
        // An empty result means the focused item has no directory; the command is then left
        // uncleared.
        const std::string dir = DirList->DirectoryAt(DirList->Focused);
        if (dir.empty()) return;
        ShowDirectory(dir);
        break;
    }
    default: return;
    }
    // Only the two handled commands are cleared; others go on to later handlers.
    dialog_.ClearEvent(event);
}

bool TChDirDialogCore::ValidChDir(uint16_t command) {
    // Only OK changes directory; every other command, Cancel included, passes.
    if (command != cmOK) return true;
    // The typed path is expanded against the current directory, so relative names work. A failing
    // chdir keeps the dialog open.
    const std::string path = WithoutTrailingSlash(ExpandPath(DirInput->Path(), CurrentDirectory()));
    if (::chdir(path.c_str()) != 0) {
        MessageBox("\x03"
                   "Invalid directory.",
                   mfError | mfOKButton);
        return false;
    }
    return true;
}

} // namespace tv
