#pragma once
// The file dialog: a name input line with history, a two-column list of the
// files that match the wildcard together with the directories, an info pane,
// and buttons. Typing a directory or a wildcard and confirming lists it
// instead of closing the dialog; a chosen file ends the dialog, and
// GetFileName answers its full path. Paths (the record, WildCard, Directory,
// GetFileName) are in their on-disk bytes, UTF-8; the list and the input
// line show them in CP437 and typed text is read back as UTF-8.
//
// The dialog is built on a base dialog class of the caller's choice (a
// program may give all its dialogs a common base); TFileDialog is the one
// built on TDialog.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "tv/dialogs/dialog.hpp"

namespace tv {

class TFileInputLine;
class TFileList;
class TFileInfoPane;

enum : uint16_t {
    fdOKButton = 0x0001,
    fdOpenButton = 0x0002,
    fdReplaceButton = 0x0004,
    fdClearButton = 0x0008,
    fdHelpButton = 0x0010,
    fdNoLoadDir = 0x0100,
};

// The file dialog's controls and behaviour, independent of its base class.
class TFileDialogCore {
public:
    // The full path of the name typed or chosen. A name without extension
    // gets the wildcard's: an existing file is preferred, else the
    // extension follows the letter case of the name typed.
    std::string GetFileName() const;
    // Lists Directory through WildCard again.
    void ReadDirectory();

    TFileInputLine* FileName = nullptr;
    TFileList* FileList = nullptr;
    TFileInfoPane* InfoPane = nullptr;
    std::string WildCard;
    // The directory listed, ending in "/".
    std::string Directory;

protected:
    TFileDialogCore(TDialog& dialog, std::string_view wildCard, std::string_view inputName, uint16_t options,
                    uint8_t historyId);
    ~TFileDialogCore() = default;

    // Called after the base dialog's own handling.
    void HandleFileEvent(TEvent& event);
    // Called when the base dialog found the command valid.
    bool ValidFile(uint16_t command);
    // The record is the file name, a text field.
    void GetFileData(std::span<std::byte> rec) const;
    // Called after the controls took the record: a wildcard lists at once.
    void FileDataSet(std::span<const std::byte> rec);

private:
    void InsertControls(std::string_view inputName, uint16_t options, uint8_t historyId);
    bool CheckDirectory(const std::string& directory);
    void ListDirectory(std::string directory, bool selectList);

    TDialog& dialog_;
};

template <std::derived_from<TDialog> Base> class TFileDialogOf : public Base, public TFileDialogCore {
public:
    TFileDialogOf(std::string_view wildCard, std::string title, std::string_view inputName, uint16_t options,
                  uint8_t historyId)
        : Base(TRect(15, 1, 64, 20), std::move(title)),
          TFileDialogCore(*this, wildCard, inputName, options, historyId) {}

    void HandleEvent(TEvent& event) override {
        Base::HandleEvent(event);
        HandleFileEvent(event);
    }
    bool Valid(uint16_t command) override { return command == cmValid || (Base::Valid(command) && ValidFile(command)); }
    void GetData(std::span<std::byte> rec) override { GetFileData(rec); }
    void SetData(std::span<const std::byte> rec) override {
        Base::SetData(rec);
        FileDataSet(rec);
    }
};

using TFileDialog = TFileDialogOf<TDialog>;

} // namespace tv
