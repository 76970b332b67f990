#pragma once
// The change-directory dialog: a directory name input with history, the
// directory tree, and OK, Chdir, Revert (and Help) buttons. Chdir (or Enter
// or a double click in the tree) shows the focused directory; Revert shows
// the current one again; OK makes the directory typed the process's current
// directory, or says "Invalid directory." and stays.
//
// Like the file dialog it is built on a base dialog class of the caller's
// choice; TChDirDialog is the one built on TDialog.

#include <concepts>
#include <cstdint>
#include <string>

#include "tv/dialogs/dialog.hpp"

namespace tv {

class TButton;
class TDirListBox;
class TPathInputLine;

enum : uint16_t {
    cdNormal = 0x0000,
    cdNoLoadDir = 0x0001,
    cdHelpButton = 0x0002,
};

class TChDirDialogCore {
public:
    // Shows the current directory in the input line and the tree.
    void SetUpDialog();

    TPathInputLine* DirInput = nullptr;
    TDirListBox* DirList = nullptr;
    TButton* OkButton = nullptr;
    TButton* ChDirButton = nullptr;

protected:
    TChDirDialogCore(TDialog& dialog, uint16_t options, uint8_t historyId);
    ~TChDirDialogCore() = default;

    void HandleChDirEvent(TEvent& event);
    bool ValidChDir(uint16_t command);

private:
    void ShowDirectory(const std::string& directory);

    TDialog& dialog_;
};

template <std::derived_from<TDialog> Base> class TChDirDialogOf : public Base, public TChDirDialogCore {
public:
    TChDirDialogOf(uint16_t options, uint8_t historyId)
        : Base(TRect(16, 2, 64, 20), "Change Directory"), TChDirDialogCore(*this, options, historyId) {}

    size_t DataSize() override { return 0; }
    void GetData(std::span<std::byte>) override {}
    void SetData(std::span<const std::byte>) override {}

    void HandleEvent(TEvent& event) override {
        Base::HandleEvent(event);
        HandleChDirEvent(event);
    }
    bool Valid(uint16_t command) override { return Base::Valid(command) && ValidChDir(command); }
};

using TChDirDialog = TChDirDialogOf<TDialog>;

} // namespace tv
