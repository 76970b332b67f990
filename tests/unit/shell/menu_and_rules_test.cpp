/*
 * Checks the main menu's shape and the command-enabling rules. BuildMainMenu fills an empty menu,
 * which the tests walk through Items and Next links to read names, help contexts, key labels and
 * key codes. ApplyCommandRules reads a CommandRuleInputs and a SharedCounters and then enables or
 * disables commands in TView's static command set. The tests share that global set, so each one
 * resets it first and reads TView::CommandEnabled or TView::CommandSetChanged afterwards.
 */
#include <gtest/gtest.h>

#include "core/commands.hpp"
#include "shell/command_rules.hpp"
#include "shell/main_menu.hpp"
#include "tv/keys.hpp"
#include "tv/views/view.hpp"

namespace kestrel {
namespace {

using tv::TView;

TEST(MainMenuTest, TopLevelMenusInOrder) {
    auto menu = BuildMainMenu(tv::NewMenu(nullptr));
    std::vector<std::string> names;
    std::vector<uint16_t> contexts;
    // Only the top-level items are visited; their submenus are not walked.
    for (auto* p = menu->Items.get(); p; p = p->Next.get()) {
        names.push_back(p->Name);
        contexts.push_back(p->HelpCtx);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"~F~ile", "~E~dit", "~S~earch", "~A~ssemble", "~D~ebug", "~O~ptions",
                                               "~W~indow", "~H~elp"}));
    // Debug's context 1700 sits between Assemble's 1300 and Options' 1400, so help contexts do not
    // rise in menu order.
    EXPECT_EQ(contexts, (std::vector<uint16_t>{1000, 1100, 1200, 1300, 1700, 1400, 1500, 1600}));
}

TEST(MainMenuTest, PrimaryFileItemIsFoundInTheAssembleMenu) {
    auto menu = BuildMainMenu(tv::NewMenu(nullptr));
    // The item is searched for in the built menu, not taken from a fixed position.
    tv::TMenuItem* item = FindPrimaryFileItem(menu.get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name, "~P~rimary file...");
    EXPECT_EQ(item->HelpCtx, 1340);
    EXPECT_TRUE(item->Param.empty());
}

TEST(MainMenuTest, NoPrimaryFileItemInAMenuWithoutOne) {
    // A single submenu whose only item has another name, so the search has to come back empty.
    auto menu = tv::NewMenu(tv::NewSubMenu("~X~", 1, tv::NewMenu(tv::NewItem("~Y~", "", 0, 99, 0, nullptr)), nullptr));
    EXPECT_EQ(FindPrimaryFileItem(menu.get()), nullptr);
}

TEST(MainMenuTest, TrailingBlanksAndKeyLabelsAreKept) {
    auto menu = BuildMainMenu(tv::NewMenu(nullptr));
    auto* file = menu->Items->SubMenu.get();
    // Names are compared whole, so the padding blanks after the label count as part of the name.
    EXPECT_EQ(file->Items->Name, "~N~ew            ");
    // Items->Next->Next->Next is the fourth top-level menu, Assemble, and its second item is
    // Build.
    auto* build = menu->Items->Next->Next->Next->SubMenu->Items->Next.get();
    EXPECT_EQ(build->Name, "~B~uild          ");
    EXPECT_EQ(build->Param, "F9");
    // The F9 label in Param and the key code are set separately, so both are checked.
    EXPECT_EQ(build->KeyCode, tv::kbF9);
}

// One scenario: the rule inputs, the counters before the call, and the commands that must end up
// enabled and disabled.
struct RuleCase {
    const char* name;
    CommandRuleInputs in;
    SharedCounters counters;
    std::vector<uint16_t> enabled;
    std::vector<uint16_t> disabled;
};

class CommandRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(CommandRulesTest, AppliesRulesInOrder) {
    const RuleCase& c = GetParam();
    // Enabling everything first means each disabled command can only have been switched off by the
    // rules.
    TView::SetCommands(tv::TCommandSet::All());
    // A copy is taken because ApplyCommandRules can change the counters, as the EditorFocused test
    // below shows.
    SharedCounters counters = c.counters;
    ApplyCommandRules(c.in, counters);
    for (uint16_t cmd : c.enabled) EXPECT_TRUE(TView::CommandEnabled(cmd)) << c.name << " command " << cmd;
    for (uint16_t cmd : c.disabled) EXPECT_FALSE(TView::CommandEnabled(cmd)) << c.name << " command " << cmd;
}

// Comparing neighbouring cases shows what each input does: setting the fourth input of the empty
// desktop enables Build and Run but leaves Save and Assemble off. The 1010 and 1310 expected here
// are high commands that stay enabled whatever the rules do.
INSTANTIATE_TEST_SUITE_P(
    Rules, CommandRulesTest,
    ::testing::Values(
        RuleCase{"empty desktop",
                 {false, true, false, false},
                 {1, 1, 1},
                 {tv::cmOpen, cmShowClipboard, 1010, 1310},
                 {tv::cmSave, cmAssemble, cmBuild, cmRun, tv::cmTile, tv::cmCascade, tv::cmCloseAll, tv::cmSaveAll}},
        RuleCase{"empty desktop with primary file",
                 {false, true, false, true},
                 {0, 1, 1},
                 {cmBuild, cmRun},
                 {tv::cmSave, cmAssemble}},
        RuleCase{"one edit window",
                 {true, true, false, false},
                 {1, 2, 2},
                 {tv::cmSave, cmAssemble, cmBuild, cmRun, tv::cmTile, tv::cmCascade, tv::cmCloseAll, tv::cmSaveAll},
                 {}},
        RuleCase{"clipboard current",
                 {true, true, true, false},
                 {1, 2, 1},
                 {tv::cmCut, tv::cmPaste, cmFind},
                 {tv::cmSave, tv::cmSaveAs, cmPrint, cmAssemble, cmBuild, cmRun, tv::cmSaveAll}},
        RuleCase{"clipboard current with primary file",
                 {true, true, true, true},
                 {1, 2, 1},
                 {cmBuild, cmRun},
                 {tv::cmSave, cmAssemble}},
        RuleCase{"no clipboard editor",
                 {true, false, false, false},
                 {1, 2, 2},
                 {tv::cmSave, tv::cmUndo},
                 {tv::cmCut, tv::cmCopy, tv::cmPaste, tv::cmClear, cmShowClipboard}},
        RuleCase{
            "nothing to debug",
            {false, true, false, false},
            {0, 0, 0},
            {},
            {cmDebugStart, cmStepInto, cmStepOver, cmRunToCursor, cmToggleBreakpoint, cmProgramReset, cmUserScreen}},
        RuleCase{"an edit window to debug",
                 {true, true, false, false},
                 {1, 2, 2},
                 {cmDebugStart, cmStepInto, cmStepOver, cmRunToCursor, cmToggleBreakpoint, cmRegistersWindow},
                 {cmProgramReset, cmUserScreen}},
        RuleCase{"a primary file to debug, no window",
                 {false, true, false, true},
                 {0, 0, 0},
                 {cmDebugStart, cmStepInto, cmStepOver},
                 {cmRunToCursor, cmToggleBreakpoint}},
        RuleCase{"stopped, a debugger window current",
                 {true, true, false, false, true, false, true},
                 {0, 3, 1},
                 {cmDebugStart, cmStepInto, cmStepOver, cmProgramReset, cmUserScreen, cmRun},
                 {cmRunToCursor, cmToggleBreakpoint, cmAssemble}},
        RuleCase{"running, the source current",
                 {true, true, false, false, true, true, true},
                 {1, 2, 2},
                 {cmProgramReset, cmToggleBreakpoint, cmUserScreen},
                 {cmDebugStart, cmStepInto, cmStepOver, cmRunToCursor}},
        RuleCase{"ended, its screen kept",
                 {true, true, false, false, false, false, true},
                 {1, 2, 2},
                 {cmUserScreen, cmDebugStart},
                 {cmProgramReset}}));

TEST(CommandRulesTest, NoCurrentViewClearsEditorFocused) {
    SharedCounters counters{1, 3, 3};
    // The first input is false and no view is current, so EditorFocused must fall from 1 to 0
    // whatever it was before.
    ApplyCommandRules({false, true, false, false}, counters);
    EXPECT_EQ(counters.EditorFocused, 0);
}

// This runs over every RuleCase. Each scenario is applied twice with the same counters, and the
// second call must leave the command set untouched.
TEST_P(CommandRulesTest, ASecondIdleWithNothingNewChangesNothing) {
    // A change means a broadcast and a repaint, so a quiet idle must not make one.
    SharedCounters counters = GetParam().counters;
    ApplyCommandRules(GetParam().in, counters);
    // The flag is cleared between the calls so that only the second call can set it.
    TView::CommandSetChanged = false;
    ApplyCommandRules(GetParam().in, counters);
    EXPECT_FALSE(TView::CommandSetChanged);
}

// Even after disabling the whole set, these numbers still read as enabled.
TEST(CommandRulesTest, HighCommandsAreNeverDisabled) {
    TView::DisableCommands(tv::TCommandSet::All());
    for (uint16_t cmd : {1010, 1020, 1310, 1660, 2030}) EXPECT_TRUE(TView::CommandEnabled(cmd));
    // The set is static and shared with the other tests, so it is put back to all enabled.
    TView::SetCommands(tv::TCommandSet::All());
}

} // namespace
} // namespace kestrel
