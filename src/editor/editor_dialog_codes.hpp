#pragma once
// What an editor may ask the user, through EditorDialogHook, and the records
// that travel with the questions. The info pointer of each code:
//   dlgReadError, dlgWriteError, dlgCreateError, dlgSaveModified,
//   dlgSaveUntitled, dlgPrintError,
//   dlgChangedOnDisk                      const std::string* (the file name)
//   dlgSaveAs                             std::string* (the name, edited in place)
//   dlgFind                               TFindDialogRec*
//   dlgReplace                            TReplaceDialogRec*
//   dlgReplacePrompt                      const tv::TPoint* (the caret on the screen)
//   dlgGoToLine                           std::string* (the editor's JumpLineText)
//   dlgTabSettings                        std::string* (a copy of the editor's TabRuler)
//   dlgOutOfMemory, dlgSearchFailed,
//   dlgLineTooLong                        null

#include <cstdint>
#include <string>

namespace kestrel {

enum : uint16_t {
    dlgOutOfMemory = 0,
    dlgReadError = 1,
    dlgWriteError = 2,
    dlgCreateError = 3,
    dlgSaveModified = 4,
    dlgSaveUntitled = 5,
    dlgSaveAs = 6,
    dlgFind = 7,
    dlgSearchFailed = 8,
    dlgReplace = 9,
    dlgReplacePrompt = 10,
    dlgGoToLine = 11,
    dlgTabSettings = 12,
    dlgPrintError = 13,
    dlgLineTooLong = 14,
    dlgChangedOnDisk = 15,
};

// The search texts are at most this long, the go-to-line text and the tab
// ruler at most as long as their input lines.
inline constexpr std::size_t kMaxSearchText = 80;
inline constexpr std::size_t kMaxJumpLineText = 4;
inline constexpr std::size_t kMaxTabRuler = 74;

struct TFindDialogRec {
    std::string Find;
    uint16_t Options = 0;
};

struct TReplaceDialogRec {
    std::string Find;
    std::string Replace;
    uint16_t Options = 0;
};

} // namespace kestrel
