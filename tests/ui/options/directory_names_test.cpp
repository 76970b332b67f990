/*
 * Checks that directory names stored in UTF-8 in the settings are shown converted to CP437 in the
 * directories dialog. It also checks that entries, including one typed as UTF-8, are written back
 * in UTF-8. The test opens the dialog, opens the include history list, enters a new directory,
 * then saves the histories and reads the keys back from the settings text.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/ini_store.hpp"
#include "options/directories_dialog.hpp"
#include "options/option_histories.hpp"
#include "tv/history/history_list.hpp"
#include "tv/keys.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

// The settings hold directories in UTF-8, as the disk names them.
constexpr const char* kSettings = "[DIRECTORIES]\r\n"
                                  "INCLUDE_DIR=/src/\xC3\x9C"
                                  "bung\r\n"
                                  "INCLUDE_DIR_1=/a/\xC3\x84\r\n";

class DirectoryNamesTest : public ::testing::Test {
protected:
    // The history lists are cleared around each test so that entries from one test don't show up
    // in another.
    DirectoryNamesTest() { tv::ClearHistory(); }
    ~DirectoryNamesTest() override { tv::ClearHistory(); }

    static std::string Value(const std::string& file, const std::string& key) {
        const size_t at = file.find("\r\n" + key + "=");
        if (at == std::string::npos) return "(missing)";
        // The value starts 2 + key.size() + 1 characters past the match, after the \r\n, the key
        // and the '='. Because the match needs the leading \r\n, INCLUDE_DIR is never found inside
        // INCLUDE_DIR_1.
        const size_t start = at + key.size() + 3;
        return file.substr(start, file.find("\r\n", start) - start);
    }
};

TEST_F(DirectoryNamesTest, DirectoriesAreShownInCp437AndKeptInUtf8) {
    UiHarness ui(80, 25, kSettings);
    ui.Then([&] { DirectoryOptions(ui.App().IniPath()); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("/src/\x9A"
                                      "bung"))
            << ui.Screen().ScreenText();
        ui.Press(tv::kbDown);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("/a/\x8E")) << ui.Screen().ScreenText();
        ui.Press(tv::kbEsc);
        ui.Type("/x/\xC3\xB6"); // typed at a UTF-8 terminal
        ui.Press(tv::kbEnter);
    });
    ui.Run();
    SaveHistories(ui.App().IniPath());
    EXPECT_TRUE(FlushIniFile());
    const std::string file = ui.IniText();
    // The typed bytes come back unchanged, both in INCLUDE_DIR and in the newest list key,
    // INCLUDE_DIR_5.
    EXPECT_EQ(Value(file, "INCLUDE_DIR"), "/x/\xC3\xB6") << file;
    // Opening the list recorded the directory shown before.
    EXPECT_EQ(Value(file, "INCLUDE_DIR_3"), "/a/\xC3\x84") << file;
    EXPECT_EQ(Value(file, "INCLUDE_DIR_4"), "/src/\xC3\x9C"
                                            "bung")
        << file;
    EXPECT_EQ(Value(file, "INCLUDE_DIR_5"), "/x/\xC3\xB6") << file;
}

} // namespace
} // namespace kestrel::test
