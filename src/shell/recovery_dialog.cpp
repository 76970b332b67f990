/*
 * Formats the list lines and runs the recovery dialog. The dialog keeps listed_, the indices into
 * files_ that are still shown. Choose takes the focused line and appends a Recover or Delete
 * choice to the caller's vector (Skip appends none). It then drops the line and rebuilds the list,
 * ending the dialog with cmOK when no line is left. The caller reads the choices afterwards, in
 * the order they were made.
 */
#include "shell/recovery_dialog.hpp"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>

#include "core/commands.hpp"
#include "core/help_contexts.hpp"
#include "dialogs/dialog_parts.hpp"
#include "editor/text_file_io.hpp"
#include "tv/controls/button.hpp"
#include "tv/controls/label.hpp"
#include "tv/controls/list_box.hpp"
#include "tv/controls/scroll_bar.hpp"
#include "tv/dialogs/message_box.hpp"
#include "tv/text/name_text.hpp"

namespace kestrel {
namespace {

// Sixteen columns: the length of the "%Y-%m-%d %H:%M" form that LocalTime writes, and of its run
// of question marks.
constexpr int kTimeWidth = 16; // "2026-12-14 01:23"
constexpr int kSizeWidth = 12; // "123456 bytes"
constexpr int kGap = 2;
constexpr int kListLeft = 3;
constexpr int kListRight = 62;

std::string LocalTime(std::int64_t secondsSince1970) {
    const auto time = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    // When the conversion fails, the column is filled with question marks of the same width, so
    // the size column stays aligned.
    if (::localtime_r(&time, &local) == nullptr) return std::string(kTimeWidth, '?');
    char text[32] = {};
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) return std::string(kTimeWidth, '?');
    return text;
}

std::string Damage(RecoveryReadStatus status) {
    switch (status) {
    case RecoveryReadStatus::Read: break;
    case RecoveryReadStatus::NotRecoveryFile: return "damaged: not a recovery file";
    case RecoveryReadStatus::UnknownVersion: return "damaged: written by another version";
    case RecoveryReadStatus::Truncated: return "damaged: cut short";
    case RecoveryReadStatus::Corrupt: return "damaged: its check sum is wrong";
    case RecoveryReadStatus::Unreadable: return "damaged: it cannot be read";
    }
    return {};
}

// Gives exactly width characters: the text is cut when longer and padded with blanks when shorter.
std::string Fitted(std::string text, std::size_t width) {
    if (text.size() > width) text.resize(width);
    return text + std::string(width - text.size(), ' ');
}

// Text as long as width or longer comes back uncut; RecoveryListLine trims the whole line at the
// end.
std::string RightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// When the record asks for Unix line ends, the size counts the text as it would be written with
// them.
std::size_t SavedSize(const RecoveryRecord& record) {
    return record.unixLineEnds ? ToUnixLineEnds(record.text).size() : record.text.size();
}

} // namespace

std::string RecoveryFileName(const EndedRecoveryFile& file) {
    // File names are bytes of the file system (UTF-8, mostly); the screen
    // shows them as the window titles do. A title is already in that form.
    if (file.status != RecoveryReadStatus::Read)
        return tv::ShownName(std::filesystem::path(file.path).filename().string());
    if (file.record.originalPath.empty()) return file.record.title;
    return tv::ShownName(std::filesystem::path(file.record.originalPath).filename().string());
}

std::string RecoveryListLine(const EndedRecoveryFile& file, int width) {
    // For the dialog's list width of 57, the name gets 57 - 2 - 16 - 2 - 12 = 25 columns, so a
    // readable file's line is exactly 57 wide. At least one column is kept for narrow widths.
    const int nameWidth = std::max(1, width - kGap - kTimeWidth - kGap - kSizeWidth);
    std::string line = Fitted(RecoveryFileName(file), static_cast<std::size_t>(nameWidth)) + std::string(kGap, ' ');
    if (file.status == RecoveryReadStatus::Read) {
        line += LocalTime(file.record.writtenAt) + std::string(kGap, ' ');
        line += RightAligned(std::to_string(SavedSize(file.record)) + " bytes", kSizeWidth);
    } else {
        line += Damage(file.status);
    }
    // A damaged file's message after the name can run past width and is cut here.
    if (line.size() > static_cast<std::size_t>(width)) line.resize(static_cast<std::size_t>(width));
    return line;
}

TRecoveryDialog::TRecoveryDialog(std::span<const EndedRecoveryFile> files, std::vector<RecoveryChoice>& choices)
    : THelpDialog(tv::TRect(0, 0, 66, 16), "Recover Unsaved Files"), files_(files), choices_(choices) {
    using tv::TRect;
    Options |= tv::ofCentered;
    HelpCtx = hcRecoveryDialog;
    // Every file starts listed, in the order given.
    for (std::size_t i = 0; i < files_.size(); ++i) listed_.push_back(i);

    auto* bar = Insert(std::make_unique<tv::TScrollBar>(TRect(kListRight, 3, kListRight + 1, 12)));
    list_ = Insert(std::make_unique<tv::TListBox>(TRect(kListLeft, 3, kListRight, 12), 1, bar));
    list_->HelpCtx = hcRecoveryDialog;
    Insert(std::make_unique<tv::TLabel>(TRect(2, 2, 62, 3), "~U~nsaved texts of a KESTREL that ended:", list_));

    const struct {
        const char* title;
        uint16_t command;
        uint16_t flags;
    } buttons[] = {
        {"~R~ecover", cmRecoverFile, tv::bfDefault},
        {"~D~elete", cmDeleteRecoveryFile, tv::bfNormal},
        {"~S~kip", cmSkipRecoveryFile, tv::bfNormal},
    };
    // The buttons are 11 wide and 12 apart, starting at column 3; Cancel and Help take the next
    // two places.
    int x = kListLeft;
    for (const auto& button : buttons) {
        Insert(std::make_unique<tv::TButton>(TRect(x, 13, x + 11, 15), button.title, button.command, button.flags))
            ->HelpCtx = hcRecoveryDialog;
        x += 12;
    }
    InsertCancelButton(*this, TRect(x, 13, x + 11, 15));
    InsertHelpButton(*this, TRect(x + 12, 13, x + 23, 15), hcRecoveryDialog);

    ShowList(0);
    list_->Select();
}

void TRecoveryDialog::ShowList(int focus) {
    const int width = kListRight - kListLeft - 2;
    std::vector<std::string> lines;
    for (const std::size_t file : listed_) lines.push_back(RecoveryListLine(files_[file], width));
    list_->NewList(std::move(lines));
    // Focus is clamped to the last line, so removing the bottom line moves the focus up one.
    if (!listed_.empty()) list_->FocusItemNum(std::min(focus, static_cast<int>(listed_.size()) - 1));
}

void TRecoveryDialog::HandleEvent(tv::TEvent& event) {
    // A double click or Space on a line recovers it, as the default button does.
    if (event.what == tv::evBroadcast && event.message.command == tv::cmListItemSelected &&
        event.message.infoPtr == list_) {
        ClearEvent(event);
        Choose(cmRecoverFile);
        return;
    }
    // Commands other than the three choices, Cancel among them, are left to the base dialog.
    THelpDialog::HandleEvent(event);
    if (event.what != tv::evCommand) return;
    switch (event.message.command) {
    case cmRecoverFile:
    case cmDeleteRecoveryFile:
    case cmSkipRecoveryFile:
        Choose(event.message.command);
        ClearEvent(event);
        break;
    default: break;
    }
}

void TRecoveryDialog::Choose(uint16_t command) {
    // Nothing happens when the list is empty or the focus is not a valid line.
    const int focused = list_->Focused;
    if (focused < 0 || focused >= static_cast<int>(listed_.size())) return;
    const std::size_t file = listed_[static_cast<std::size_t>(focused)];
    if (command == cmRecoverFile) {
        // A damaged file that is refused for Recover stays in the list and keeps its focus.
        if (files_[file].status != RecoveryReadStatus::Read) {
            tv::MessageBox("This recovery file is damaged: it can only be deleted or skipped.",
                           tv::mfError | tv::mfOKButton);
            return;
        }
        choices_.push_back({file, RecoveryChoice::Action::Recover});
    } else if (command == cmDeleteRecoveryFile) {
        choices_.push_back({file, RecoveryChoice::Action::Delete});
    }
    // Skip reaches here with no choice recorded, and its line leaves the list all the same. A
    // recorded choice holds the file index, not the line's position.
    listed_.erase(listed_.begin() + focused);
    if (listed_.empty()) {
        EndModal(tv::cmOK);
        return;
    }
    ShowList(focused);
    list_->DrawView();
}

} // namespace kestrel
