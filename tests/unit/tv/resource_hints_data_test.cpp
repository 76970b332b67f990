// The program's own hints: data/hints.txt must compile cleanly, give a hint
// for every help context of the menus, windows and dialogs, and each hint
// must fit the room the status line leaves for it.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tv/resources/string_list_compiler.hpp"

namespace {

// A context number and its name, so failure messages can name the context.
struct HelpContext {
    std::uint16_t context;
    const char* name;
};

// Every help context that a menu item, window, dialog or control carries.
constexpr HelpContext kContexts[] = {
    {1000, "hcFileMenu"},
    {1005, "hcNewMenu"},
    {1010, "hcBlankFile"},
    {1015, "hcAsmAssistant"},
    {1020, "hcOpen"},
    {1025, "hcSave"},
    {1030, "hcSaveAs"},
    {1035, "hcSaveAll"},
    {1040, "hcChangeDir"},
    {1045, "hcPrint"},
    {1050, "hcDosShell"},
    {1055, "hcExit"},
    {1060, "hcReopen"},
    {1100, "hcEditMenu"},
    {1105, "hcUndo"},
    {1110, "hcCut"},
    {1115, "hcCopy"},
    {1120, "hcPaste"},
    {1125, "hcClear"},
    {1130, "hcShowClipboard"},
    {1200, "hcSearchMenu"},
    {1210, "hcFind"},
    {1220, "hcReplace"},
    {1230, "hcSearchAgain"},
    {1240, "hcGotoLine"},
    {1300, "hcAssembleMenu"},
    {1310, "hcAssemble"},
    {1320, "hcBuild"},
    {1330, "hcRun"},
    {1340, "hcPrimaryFile"},
    {1350, "hcClearPrimaryFile"},
    {1360, "hcParameters"},
    {1400, "hcOptionsMenu"},
    {1410, "hcAssemblerOptions"},
    {1420, "hcDirectories"},
    {1430, "hcEnvironmentOptions"},
    {1500, "hcWindowMenu"},
    {1505, "hcTile"},
    {1510, "hcCascade"},
    {1515, "hcSizeMove"},
    {1520, "hcZoom"},
    {1525, "hcNext"},
    {1530, "hcPrevious"},
    {1535, "hcClose"},
    {1540, "hcCloseAll"},
    {1545, "hcErrorInformation"},
    {1600, "hcHelpMenu"},
    {1610, "hcHelpContents"},
    {1630, "hcUsingHelp"},
    {1640, "hcIntegerOpcodes"},
    {1650, "hcFloatOpcodes"},
    {1660, "hcAbout"},
    {1700, "hcDebugMenu"},
    {1705, "hcDebugStart"},
    {1710, "hcStepInto"},
    {1715, "hcStepOver"},
    {1720, "hcRunToCursor"},
    {1725, "hcToggleBreakpoint"},
    {1730, "hcProgramReset"},
    {1735, "hcUserScreen"},
    {1740, "hcRegistersWindow"},
    {1745, "hcMemoryWindow"},
    {1750, "hcStackWindow"},
    {1755, "hcFpuWindow"},
    {1760, "hcOutputWindow"},
    {2000, "hcHelpWindow"},
    {3700, "hcSourceWindow"},
    {3000, "hcCancelButton"},
    {3020, "hcOKButton"},
    {3040, "hcNextButton"},
    {3050, "hcFinishButton"},
    {3100, "hcFileDialog"},
    {3120, "hcChangeDirDialog"},
    {3140, "hcRecoveryDialog"},
    {3200, "hcAsmAssistantWelcome"},
    {3210, "hcAsmAssistantOptions"},
    {3220, "hcAsmAssistantSegments"},
    {3230, "hcAsmAssistantFinish"},
    {3300, "hcFindDialog"},
    {3310, "hcReplaceDialog"},
    {3320, "hcGotoLineDialog"},
    {3330, "hcFindText"},
    {3340, "hcReplaceText"},
    {3350, "hcSearchOptions"},
    {3360, "hcLineNumberInput"},
    {3600, "hcTabRulerInput"},
    {3410, "hcParametersDialog"},
    {3420, "hcParametersInput"},
    {3500, "hcAssemblerDialog"},
    {3510, "hcOutputFormat"},
    {3520, "hcWarnings"},
    {3530, "hcDirectoriesDialog"},
    {3540, "hcIncludeDirectory"},
    {3550, "hcOutputDirectory"},
    {3560, "hcEnvironmentDialog"},
    {3570, "hcScreenSize"},
    {3580, "hcEditorOptions"},
    {3590, "hcStartupOptions"},
};

// An 80-column status line: " F1 Help " and a separator take 11 columns and
// the memory gauge the last 9, leaving 60. In the help window the keys
// " F1 Using help  Shift+F1 Contents  Esc Close " and the separator take 47.
constexpr std::size_t kHintRoom = 60;
// 80 − 47 − 9 = 24 columns in the help window, where its key list replaces " F1 Help ".
constexpr std::size_t kHelpWindowHintRoom = 24;
// Must equal the hcHelpWindow number in kContexts; only that key gets the smaller room.
constexpr std::uint16_t kHelpWindow = 2000;

const tv::TStringListCompilation& Hints() {
    // Compiled once, on first use, and shared by all four tests.
    static const tv::TStringListCompilation compilation = [] {
        // The path is KESTREL_SOURCE_DIR pasted as a string literal. Binary mode hands the file's
        // bytes to the compiler unchanged, line ends included.
        std::ifstream in(KESTREL_SOURCE_DIR "/data/hints.txt", std::ios::binary);
        if (!in) return tv::TStringListCompilation{{}, {{0, "cannot open data/hints.txt"}}};
        std::ostringstream text;
        text << in.rdbuf();
        return tv::CompileStringList(text.str());
    }();
    return compilation;
}

TEST(ResourceHintsData, CompilesCleanly) {
    // Each error is reported in file:line form pointing into data/hints.txt.
    for (const auto& error : Hints().errors) ADD_FAILURE() << "data/hints.txt:" << error.line << ": " << error.message;
}

TEST(ResourceHintsData, EveryHelpContextHasAHint) {
    // Together with EveryHintBelongsToAHelpContext, this makes the set of hint keys exactly equal
    // to the set of contexts in kContexts.
    for (const auto& [context, name] : kContexts)
        EXPECT_TRUE(Hints().list.Contains(context)) << name << " (" << context << ") has no hint";
}

TEST(ResourceHintsData, EveryHintBelongsToAHelpContext) {
    std::set<std::uint16_t> known;
    for (const auto& c : kContexts) known.insert(c.context);
    for (const auto& entry : Hints().list.Entries())
        EXPECT_TRUE(known.contains(entry.key)) << "hint for unknown help context " << entry.key;
}

TEST(ResourceHintsData, EveryHintFitsTheStatusLine) {
    for (const auto& entry : Hints().list.Entries()) {
        const auto room = entry.key == kHelpWindow ? kHelpWindowHintRoom : kHintRoom;
        // The length is measured in bytes of the compiled text.
        EXPECT_LE(entry.text.size(), room) << entry.key << ": " << entry.text;
    }
}

} // namespace
