#pragma once
// The start-up dialog that lists the recovery files which programs ended
// with unsaved windows left, one line each, and takes the user's choice
// for each: Recover, Delete or Skip act on the focused line, which leaves
// the list; Cancel skips all the rest. The choices are carried out once the
// dialog has closed, so that no window opens under it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dialogs/help_dialog.hpp"
#include "editor/recovery/recovery_store.hpp"

namespace tv {
class TListBox;
}

namespace kestrel {

struct RecoveryChoice {
    enum class Action { Recover, Delete };
    std::size_t file; // index into the files the dialog was given
    Action action;

    friend bool operator==(const RecoveryChoice&, const RecoveryChoice&) = default;
};

// The name a file is listed under: the original file's name, or the
// untitled window's title.
std::string RecoveryFileName(const EndedRecoveryFile& file);
// One line of the list, `width` columns wide: the name, when it was written
// (local time) and the size of the text as it would be saved, or what is
// wrong with a damaged file.
std::string RecoveryListLine(const EndedRecoveryFile& file, int width);

class TRecoveryDialog : public THelpDialog {
public:
    // The files and the choices vector must outlive the dialog.
    TRecoveryDialog(std::span<const EndedRecoveryFile> files, std::vector<RecoveryChoice>& choices);

    void HandleEvent(tv::TEvent& event) override;

private:
    void Choose(uint16_t command);
    void ShowList(int focus);

    std::span<const EndedRecoveryFile> files_;
    std::vector<RecoveryChoice>& choices_;
    std::vector<std::size_t> listed_; // the files still in the list, in its order
    tv::TListBox* list_ = nullptr;
};

} // namespace kestrel
