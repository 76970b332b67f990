// The recovery files of unsaved texts, as a user's typing, saving and
// closing make and remove them. A clock of the test's own drives the
// schedule, so the seconds pass when the script says.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "editor/recovery/recovery_store.hpp"
#include "tv/keys.hpp"
#include "ui/editor/editor_ui_support.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Fixture: Wait moves the test's time forward, and the recovery schedule reads that time through
// the clock installed by UseTestClock.
class RecoveryUiTest : public ::testing::Test {
protected:
    // Installs the test's clock; from the first step, once the application exists.
    void UseTestClock() {
        // The lambda reads now_ on each call, so every later Wait is seen at once without
        // sleeping.
        ui_.App().Recovery().SetClock([this] { return now_; });
    }
    void Wait(milliseconds time) { now_ += time; }

    fs::path Folder() const { return ui_.ProgramDir() / "recovery"; }
    // The error_code overload of directory_iterator does not throw. If the folder is missing, the
    // loop yields nothing and the list is empty.
    std::vector<fs::path> RecoveryFiles() const {
        std::vector<fs::path> files;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Folder(), error))
            if (entry.path().extension() == ".rcv") files.push_back(entry.path());
        return files;
    }
    // The one recovery file's record.
    RecoveryRecord OnlyRecord() const {
        const std::vector<fs::path> files = RecoveryFiles();
        EXPECT_EQ(files.size(), 1u);
        if (files.size() != 1) return {};
        const RecoveryReadResult read = ReadRecoveryFile(files[0].string());
        EXPECT_EQ(read.status, RecoveryReadStatus::Read);
        return read.record;
    }

    UiHarness ui_;
    // Starts at the clock's epoch. Only the time added by Wait matters.
    RecoverySchedule::Clock::time_point now_{};
};

// After 900 ms there is still no file; after another 200 ms, 1100 ms in total, there is one. It
// holds the editor's text "mine old\r\n" and the file's path, while the file on disk keeps
// "old\r\n". F2 saves the file and removes the recovery file.
TEST_F(RecoveryUiTest, TypingIsWrittenASecondAfterTheLastKeyAndSavingRemovesIt) {
    const fs::path file = ui_.ProgramDir() / "prog.asm";
    WriteFile(file, "old\r\n");
    ui_.Then([&] {
        UseTestClock();
        OpenSourceWindow(ui_.App(), file.string());
        ui_.Type("mine ");
    });
    ui_.Then([&] {
        Wait(milliseconds{900});
        EXPECT_TRUE(RecoveryFiles().empty());
    });
    ui_.Then([&] { Wait(milliseconds{200}); });
    ui_.Then([&] {
        const RecoveryRecord record = OnlyRecord();
        EXPECT_EQ(record.text, "mine old\r\n");
        EXPECT_EQ(record.originalPath, file.string());
        // The title as the window shows it, relative to the current directory.
        EXPECT_TRUE(record.title.ends_with("prog.asm")) << record.title;
        EXPECT_EQ(ReadFile(file), "old\r\n");
        ui_.Press(tv::kbF2);
    });
    ui_.Then([&] {
        EXPECT_EQ(ReadFile(file), "mine old\r\n");
        EXPECT_TRUE(RecoveryFiles().empty());
    });
    ui_.Run();
}

// An untitled text is kept too, with an empty originalPath. Closing with Alt+F3 asks about saving,
// and answering 'n' deletes the recovery file.
TEST_F(RecoveryUiTest, AnUntitledTextIsKeptAndClosingWithoutSavingRemovesIt) {
    ui_.Then([&] {
        UseTestClock();
        OpenSourceWindow(ui_.App(), "");
        ui_.Type("org 100h");
        ui_.Press(tv::kbEnter);
    });
    ui_.Then([&] { Wait(milliseconds{1000}); });
    ui_.Then([&] {
        const RecoveryRecord record = OnlyRecord();
        EXPECT_EQ(record.text, "org 100h\r\n");
        EXPECT_EQ(record.originalPath, "");
        ui_.Press(tv::kbAltF3);
    });
    ui_.Then([&] {
        EXPECT_TRUE(ui_.ScreenContains("Save")) << ui_.Screen().ScreenText();
        ui_.Press('n');
    });
    ui_.Then([&] { EXPECT_TRUE(RecoveryFiles().empty()); });
    ui_.Run();
}

// Each later write replaces the same file, so there is only ever one record: "a", then "ab". After
// Finish, the folder still exists but is empty.
TEST_F(RecoveryUiTest, LaterTypingReplacesTheFileAndQuittingWithoutSavingLeavesNothing) {
    ui_.Then([&] {
        UseTestClock();
        OpenSourceWindow(ui_.App(), "");
        ui_.Type("a");
    });
    ui_.Then([&] { Wait(milliseconds{1000}); });
    ui_.Then([&] {
        EXPECT_EQ(OnlyRecord().text, "a");
        ui_.Type("b");
    });
    ui_.Then([&] { Wait(milliseconds{1000}); });
    ui_.Then([&] { EXPECT_EQ(OnlyRecord().text, "ab"); });
    QuitWithoutSaving(ui_, 1);
    ui_.Run();
    ui_.Finish();
    EXPECT_TRUE(fs::is_empty(Folder()));
}

// Down only moves the caret, so the text stays unchanged. After 5000 ms the recovery folder has
// still not been created.
TEST_F(RecoveryUiTest, AnUnchangedWindowMakesNoRecoveryFolder) {
    const fs::path file = ui_.ProgramDir() / "prog.asm";
    WriteFile(file, "old\r\n");
    ui_.Then([&] {
        UseTestClock();
        OpenSourceWindow(ui_.App(), file.string());
        ui_.Press(tv::kbDown);
    });
    ui_.Then([&] { Wait(milliseconds{5000}); });
    ui_.Then([&] { EXPECT_FALSE(fs::exists(Folder())); });
    ui_.Run();
}

} // namespace
} // namespace kestrel::test
