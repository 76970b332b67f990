/*
 * Checks the shipped help file against the program. It must have a topic for every constant of the
 * program's contexts header, and for every item and submenu of the main menu bar. Two small tests
 * on built fixtures show how ContextsWithoutTopic reports missing contexts and how MenuContexts
 * names and walks a menu tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_files.hpp"
#include "help_compiler/help_file_writer.hpp"
#include "shell/main_menu.hpp"
#include "unit/help_compiler/temp_folder.hpp"
#include "unit/help_content/help_content_checks.hpp"

namespace kestrel::testing {
namespace {

// Help files are looked up in the built program's folder, not in the source tree.
std::string ProgramFile(std::string_view name) { return std::string(KESTREL_PROGRAM_DIR) + "/" + std::string(name); }

// Every context the program asks help for is a constant of
// src/core/help_contexts.hpp: menus, windows, and every dialog and control
// (the program names help contexts nowhere else). So the header's list
// covers the dialogs' controls too; the menu bar is walked as well, to catch
// an item given a number of its own.
TEST(HelpContent, KestrelHlpHasATopicForEveryContextOfTheProgram) {
    const auto help = OpenHelp(ProgramFile(kHelpFileName));
    ASSERT_NE(help, nullptr) << "cannot open " << ProgramFile(kHelpFileName);
    const NamedContexts contexts = ProgramContexts();
    // ProgramContexts always holds context 0, so a size of one means the header gave nothing.
    ASSERT_GT(contexts.size(), 1u) << "no contexts read from src/core/help_contexts.hpp";
    const auto missing = ContextsWithoutTopic(*help, contexts);
    EXPECT_TRUE(missing.empty()) << "KESTREL.HLP has no topic for " << missing.size() << " of the program's "
                                 << contexts.size() << " help contexts: " << Joined(missing);
}

TEST(HelpContent, KestrelHlpHasATopicForEveryItemOfTheMenuBar) {
    const auto help = OpenHelp(ProgramFile(kHelpFileName));
    ASSERT_NE(help, nullptr) << "cannot open " << ProgramFile(kHelpFileName);
    // The main menu is built by the same call the program uses, so the test sees the same item
    // contexts.
    const auto menu = BuildMainMenu(tv::NewMenu(nullptr));
    const NamedContexts items = MenuContexts(*menu);
    ASSERT_FALSE(items.empty());
    const auto missing = ContextsWithoutTopic(*help, items);
    EXPECT_TRUE(missing.empty()) << "KESTREL.HLP has no topic for " << missing.size()
                                 << " menu items: " << Joined(missing);
}

TEST(HelpContextCheck, NamesEachContextWithoutATopic) {
    TempFolder folder;
    ASSERT_TRUE(folder.Made());
    // One topic is written for contexts 0 and 5. Contexts 6 and 7 fall to the "does not exist"
    // topic, and only those two are reported, each with its number.
    const auto bytes = WriteHelpFile({{{0, 5}, {{false, "shown\r"}}, {}}});
    const std::string path = folder.Write("T.HLP", std::string(bytes.begin(), bytes.end()));
    const auto help = OpenHelp(path);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(ContextsWithoutTopic(*help, {{"zero", 0}, {"five", 5}, {"six", 6}, {"seven", 7}}),
              (std::vector<std::string>{"six (6)", "seven (7)"}));
}

TEST(HelpContextCheck, WalksEveryItemAndSubmenuOfAMenu) {
    // The tree covers a separator after Open, which must be skipped; a nested submenu, whose path
    // gains a second " > "; and a Help submenu with an empty menu, which is still listed.
    const auto menu = tv::NewMenu(
        tv::NewSubMenu("~F~ile", 10,
                       tv::NewMenu(tv::NewItem(
                           "~O~pen", "", 0, 100, 11,
                           tv::NewLine(tv::NewSubMenu(
                               "~M~ore", 12, tv::NewMenu(tv::NewItem("~D~eep", "", 0, 101, 13, nullptr)), nullptr)))),
                       tv::NewSubMenu("~H~elp", 20, tv::NewMenu(nullptr), nullptr)));
    EXPECT_EQ(MenuContexts(*menu), (NamedContexts{{"~F~ile", 10},
                                                  {"~F~ile > ~O~pen", 11},
                                                  {"~F~ile > ~M~ore", 12},
                                                  {"~F~ile > ~M~ore > ~D~eep", 13},
                                                  {"~H~elp", 20}}));
}

} // namespace
} // namespace kestrel::testing
