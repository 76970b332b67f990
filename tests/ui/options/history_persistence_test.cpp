/*
 * Checks how the option dialogs' history lists are loaded from the settings file and saved back to
 * it across runs of the program. Each test builds a harness on given settings text and drives the
 * directories or parameters dialog. Where a test checks the file, it calls ShutDown to save and
 * flush before reading the keys back. Each list has five numbered keys, with key 5 the most
 * recent, and saving writes all five for every list, empty ones included.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/ini_store.hpp"
#include "options/directories_dialog.hpp"
#include "options/option_histories.hpp"
#include "options/parameters_dialog.hpp"
#include "tv/history/history_list.hpp"
#include "tv/keys.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

// The parameter keys leave a gap: only RUN_PARAMS_1 and RUN_PARAMS_5 are set, so loading must not
// need keys 2 to 4.
constexpr const char* kIncludeHistory = "[DIRECTORIES]\r\n"
                                        "INCLUDE_DIR_1=X\r\n"
                                        "INCLUDE_DIR_2=Y\r\n"
                                        "[ASSEMBLER]\r\n"
                                        "RUN_PARAMS_1=p1\r\n"
                                        "RUN_PARAMS_5=p5\r\n";

// Each harness is a new run of the program: its history lists start empty.
class HistoryPersistenceTest : public ::testing::Test {
protected:
    // The history lists are cleared before and after each test so that every harness starts with
    // empty lists.
    HistoryPersistenceTest() { tv::ClearHistory(); }
    ~HistoryPersistenceTest() override { tv::ClearHistory(); }

    // A key's value in the file, or "(missing)".
    static std::string Value(const std::string& file, const std::string& key) {
        const size_t at = file.find("\r\n" + key + "=");
        if (at == std::string::npos) return "(missing)";
        // For "RUN_PARAMS_1", 12 characters, the value starts 15 characters past the match.
        const size_t start = at + key.size() + 3;
        return file.substr(start, file.find("\r\n", start) - start);
    }

    // What the program writes at shutdown.
    static std::string ShutDown(UiHarness& ui) {
        // This follows the shutdown order: histories are saved to the settings, the settings are
        // flushed, and then the file's text is read.
        SaveHistories(ui.App().IniPath());
        EXPECT_TRUE(FlushIniFile());
        return ui.IniText();
    }
};

TEST_F(HistoryPersistenceTest, AListShowsItsSavedEntriesMostRecentFirst) {
    UiHarness ui(80, 25, kIncludeHistory);
    ui.Then([&] { DirectoryOptions(ui.App().IniPath()); });
    // Down on the include line opens its history list.
    ui.Then([&] { ui.Press(tv::kbDown); });
    ui.Then([&] {
        // The include line is at row 10, columns 36..58; the list below it
        // starts on the same row.
        EXPECT_EQ(ui.Row(10).substr(36, 3), " Y ");
        EXPECT_EQ(ui.Row(11).substr(36, 3), " X ");
        ui.Press(tv::kbEsc);
        ui.Press(tv::kbEsc);
    });
    ui.Run();
}

TEST_F(HistoryPersistenceTest, AnEnteredDirectoryIsSavedOnTopAndUnopenedListsKeepTheirs) {
    UiHarness ui(80, 25, kIncludeHistory);
    ui.Then([&] { DirectoryOptions(ui.App().IniPath()); });
    ui.Then([&] {
        // Z is saved at INCLUDE_DIR_5 with X and Y just below it, and the keys left over at the
        // bottom are written blank.
        ui.Type("Z");
        ui.Press(tv::kbEnter);
    });
    ui.Run();
    const std::string file = ShutDown(ui);
    struct Expected {
        const char* key;
        const char* value;
    };
    const Expected keys[] = {
        {"INCLUDE_DIR_1", ""},
        {"INCLUDE_DIR_2", ""},
        {"INCLUDE_DIR_3", "X"},
        {"INCLUDE_DIR_4", "Y"},
        {"INCLUDE_DIR_5", "Z"},
        // The parameters dialog was never opened: its entries stay, moved up
        // to the most recent keys.
        {"RUN_PARAMS_1", ""},
        {"RUN_PARAMS_2", ""},
        {"RUN_PARAMS_3", ""},
        {"RUN_PARAMS_4", "p1"},
        {"RUN_PARAMS_5", "p5"},
        {"OUTPUT_DIR_1", ""},
        {"OUTPUT_DIR_5", ""},
    };
    for (const Expected& k : keys) EXPECT_EQ(Value(file, k.key), k.value) << k.key << "\n" << file;
}

TEST_F(HistoryPersistenceTest, HistoriesSurviveARestart) {
    std::string saved;
    {
        // The first run's saved text becomes the second run's settings. ClearHistory between the
        // runs empties the lists, so what the second run shows comes only from the file.
        UiHarness first(80, 25, "");
        first.Then([&] { ProgramParameters(first.App().IniPath()); });
        first.Then([&] {
            first.Type("one");
            first.Press(tv::kbEnter);
        });
        // The dialog is opened twice, so "two" is entered after "one".
        first.Then([&] { ProgramParameters(first.App().IniPath()); });
        first.Then([&] {
            first.Type("two");
            first.Press(tv::kbEnter);
        });
        first.Run();
        saved = ShutDown(first);
    }
    tv::ClearHistory();
    UiHarness second(80, 25, saved);
    second.Then([&] { ProgramParameters(second.App().IniPath()); });
    second.Then([&] { second.Press(tv::kbDown); });
    second.Then([&] {
        // The input line (row 11 from column 29) holds "two"; the list
        // shows it, then "one".
        EXPECT_EQ(second.Row(11).substr(29, 5), " two ");
        EXPECT_EQ(second.Row(12).substr(29, 5), " one ");
        second.Press(tv::kbEsc);
        second.Press(tv::kbEsc);
    });
    second.Run();
}

TEST_F(HistoryPersistenceTest, ReloadingPutsTheSavedEntriesInFrontOfThisRunsOnes) {
    UiHarness ui(80, 25, kIncludeHistory);
    ui.Then([&] { ProgramParameters(ui.App().IniPath()); });
    ui.Then([&] {
        ui.Type("new");
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] { ProgramParameters(ui.App().IniPath()); });
    ui.Then([&] {
        // After reopening the dialog, the saved entries come before the one entered in this run,
        // with p5 ahead of p1.
        EXPECT_EQ(tv::HistoryStr(hlProgramParameters, 0), "p5");
        EXPECT_EQ(tv::HistoryStr(hlProgramParameters, 1), "p1");
        EXPECT_EQ(tv::HistoryStr(hlProgramParameters, 2), "new");
        ui.Press(tv::kbEsc);
    });
    ui.Run();
}

TEST_F(HistoryPersistenceTest, AnEmptyFileGetsAllFifteenKeysInOrder) {
    UiHarness ui(80, 25, "");
    ui.Start();
    const std::string file = ShutDown(ui);
    std::string expected = "[ASSEMBLER]\r\n";
    // With nothing saved, all three lists still write their five keys. [ASSEMBLER] comes first,
    // then [DIRECTORIES] with the output directories before the include ones, and a blank line
    // separates the sections.
    for (int k = 1; k <= 5; ++k) expected += "RUN_PARAMS_" + std::to_string(k) + "=\r\n";
    expected += "\r\n[DIRECTORIES]\r\n";
    for (int k = 1; k <= 5; ++k) expected += "OUTPUT_DIR_" + std::to_string(k) + "=\r\n";
    for (int k = 1; k <= 5; ++k) expected += "INCLUDE_DIR_" + std::to_string(k) + "=\r\n";
    // The test searches for the text rather than comparing the whole file, so other content may
    // surround it.
    EXPECT_NE(file.find(expected), std::string::npos) << file;
}

} // namespace
} // namespace kestrel::test
