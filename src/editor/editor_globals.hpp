#pragma once
// State shared by every editor for the whole run.

#include <cstdint>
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

struct EditorGlobals {
    uint16_t EditFlags = efPromptReplace | efMakeBackup;
    std::string FindText;
    std::string ReplaceText;
    // The editor of the hidden clipboard window; null until start-up makes it.
    TTextEditor* ClipboardEditor = nullptr;
};

EditorGlobals& Editors();

} // namespace kestrel
