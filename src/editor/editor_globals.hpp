#pragma once
// State shared by every editor for the whole run.

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>

namespace kestrel {

class TTextEditor;

// Editor option bits.
enum : uint16_t {
    efMatchCase = 0x0001,
    efWholeWords = 0x0002,
    efPromptReplace = 0x0004,
    efReplaceAll = 0x0008,
    efDoReplace = 0x0010,
    efMakeBackup = 0x0100,
};

// How an editor asks the user something: a dialog code (editor_dialog_codes.hpp)
// and its info pointer in, the closing command out.
using EditorDialogFunction = std::function<uint16_t(uint16_t dialog, void* info)>;

// Answers cmCancel to everything: what editors hear before the application
// installs its dialog function.
uint16_t CancelEveryDialog(uint16_t dialog, void* info);

// Every character above the blank: a word is a run of non-blank characters.
std::bitset<256> DefaultWordCharSet();

struct EditorGlobals {
    uint16_t EditFlags = efPromptReplace | efMakeBackup;
    std::string FindText;
    std::string ReplaceText;
    // The editor of the hidden clipboard window; null until start-up makes it.
    TTextEditor* ClipboardEditor = nullptr;
    EditorDialogFunction EditorDialogHook = CancelEveryDialog;
    std::bitset<256> WordCharSet = DefaultWordCharSet();
};

EditorGlobals& Editors();

// Asks through the installed hook.
uint16_t AskEditorDialog(uint16_t dialog, void* info = nullptr);

inline bool IsWordChar(uint8_t c) { return Editors().WordCharSet.test(c); }

} // namespace kestrel
