// The start-up dialog that offers the unsaved texts a program left when it
// ended without closing its windows: the files are written by the store as
// an ended program's, then the dialog is driven with the keys a user presses.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/file_text_editor.hpp"
#include "editor/recovery/recovery_store.hpp"
#include "shell/recovery_offer.hpp"
#include "tv/keys.hpp"
#include "ui/editor/editor_ui_support.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// A fixed write time for the records, so the listed times can be predicted with LocalMinute.
constexpr std::int64_t kWrittenAt = 1'797'200'000; // late 2026

// Converts epoch seconds to the local minute in "%Y-%m-%d %H:%M" form, which is 16 characters and
// fits the 32-byte buffer. The tests search each dialog row for this text.
std::string LocalMinute(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// 60 KB of source with CR LF line ends and a tab on every line.
std::string LongText() {
    std::string text;
    // Appends numbered lines until the text reaches at least 60 × 1024 = 61440 bytes, so the last
    // line can overshoot. The first line, "label0:\tmov ax, 0\r\n", is 19 bytes.
    for (int n = 0; text.size() < 60 * 1024; ++n)
        text += "label" + std::to_string(n) + ":\tmov ax, " + std::to_string(n) + "\r\n";
    return text;
}

// A record for a file with a path. Its title is the bare file name, which is what the dialog rows
// are searched for.
RecoveryRecord Named(const fs::path& path, std::string text, std::int64_t writtenAt = kWrittenAt) {
    RecoveryRecord record;
    record.originalPath = path.string();
    record.title = path.filename().string();
    record.writtenAt = writtenAt;
    record.text = std::move(text);
    return record;
}

// A record without an original path; once recovered, its window has an empty FileName.
RecoveryRecord Untitled(std::string text, std::int64_t writtenAt = kWrittenAt) {
    RecoveryRecord record;
    record.title = "Untitled";
    record.writtenAt = writtenAt;
    record.text = std::move(text);
    return record;
}

// Each test leaves recovery files under the harness's program directory, then queues dialog steps
// on ui_ and runs them.
class RecoveryDialogTest : public ::testing::Test {
protected:
    fs::path Folder() const { return ui_.ProgramDir() / "recovery"; }
    // Passed to RecoveryStore::Open with a trailing slash appended.
    std::string ProgramDir() const { return ui_.ProgramDir().string() + "/"; }

    // Writes the records as a program that then ended would have; their paths.
    std::vector<fs::path> LeaveRecords(const std::vector<RecoveryRecord>& records) {
        std::optional<RecoveryStore> store = RecoveryStore::Open(ProgramDir());
        // If the store cannot be opened, the test is marked failed and an empty list is returned,
        // which callers that assert the size then catch.
        EXPECT_TRUE(store.has_value());
        std::vector<fs::path> paths;
        if (!store) return paths;
        for (const RecoveryRecord& record : records) {
            // Every record gets a fresh slot, so each becomes its own file, in the order given.
            const int slot = store->NewSlot();
            EXPECT_TRUE(store->Write(slot, record));
            paths.emplace_back(store->SlotPath(slot));
        }
        return paths;
    }

    std::vector<fs::path> RecoveryFiles() const {
        std::vector<fs::path> files;
        std::error_code error;
        // The error_code overload yields no entries when the folder does not exist instead of
        // throwing, which the test with nothing left relies on. Only .rcv files are counted.
        for (const auto& entry : fs::directory_iterator(Folder(), error))
            if (entry.path().extension() == ".rcv") files.push_back(entry.path());
        return files;
    }

    // The source windows on the desktop, front first.
    std::vector<TSourceWindow*> Windows() {
        std::vector<TSourceWindow*> windows;
        ui_.App().DeskTop->ForEach([&](tv::TView* view) {
            auto* window = dynamic_cast<TSourceWindow*>(view);
            // The clipboard window is skipped, so only text windows are counted.
            if (window != nullptr && !window->IsClipboardWindow()) windows.push_back(window);
        });
        return windows;
    }

    static std::string TextOf(const TSourceWindow& window) {
        // Joins the editor's text before and after its gap, which gives the whole buffer.
        return std::string(window.Editor->TextBeforeGap()) + std::string(window.Editor->TextAfterGap());
    }

    void Offer() {
        // Queued as a step, so the offer runs inside the harness run, after LeaveRecords has
        // written the files.
        ui_.Then([&] { OfferRecoveryFiles(ui_.App()); });
    }

    UiHarness ui_;
};

TEST_F(RecoveryDialogTest, ListsEachFileWithItsNameTimeAndSize) {
    // "mov ax, 1\r\n" is 9 + 2 = 11 bytes. The untitled text is written an hour later, so it is
    // listed on the row directly after prog.asm.
    LeaveRecords({Named(ui_.ProgramDir() / "prog.asm", "mov ax, 1\r\n", kWrittenAt),
                  Untitled(std::string(1234, 'x'), kWrittenAt + 3600)});
    Offer();
    ui_.Then([&] {
        EXPECT_TRUE(ui_.ScreenContains(" Recover Unsaved Files ")) << ui_.Screen().ScreenText();
        int named = -1;
        int untitled = -1;
        for (int y = 0; y < 25; ++y) {
            if (ui_.Row(y).find("prog.asm") != std::string::npos) named = y;
            if (ui_.Row(y).find("Untitled") != std::string::npos) untitled = y;
        }
        ASSERT_GE(named, 0);
        ASSERT_EQ(untitled, named + 1) << "oldest first";
        EXPECT_NE(ui_.Row(named).find(LocalMinute(kWrittenAt)), std::string::npos) << ui_.Row(named);
        EXPECT_NE(ui_.Row(named).find(" 11 bytes"), std::string::npos) << ui_.Row(named);
        EXPECT_NE(ui_.Row(untitled).find(LocalMinute(kWrittenAt + 3600)), std::string::npos) << ui_.Row(untitled);
        EXPECT_NE(ui_.Row(untitled).find(" 1234 bytes"), std::string::npos) << ui_.Row(untitled);
        // Esc cancels: the dialog closes, nothing is opened and both files stay.
        ui_.Press(tv::kbEsc);
    });
    ui_.Then([&] {
        EXPECT_FALSE(ui_.ScreenContains("Recover Unsaved Files"));
        EXPECT_EQ(RecoveryFiles().size(), 2u) << "Cancel keeps every file";
        EXPECT_TRUE(Windows().empty());
    });
    ui_.Run();
}

TEST_F(RecoveryDialogTest, RecoverOpensEachTextExactlyAsItWasAndSavingWritesTheSameBytes) {
    const fs::path named = ui_.ProgramDir() / "long.asm";
    // The file on disk holds different text, so seeing it unchanged after recovery shows that the
    // recovered text stays in the window until a save.
    WriteFile(named, "the old text\r\n");
    const std::string longText = LongText();
    LeaveRecords({Named(named, longText, kWrittenAt), Untitled("org 100h\r\n\tret\r\n", kWrittenAt + 1)});
    Offer();
    // Enter and then Alt+R recover both lines. The untitled record is the newer one and is opened
    // last, so it ends up as the front window.
    ui_.Then([&] { ui_.Press(tv::kbEnter); });
    ui_.Then([&] { ui_.Press(tv::kbAltR); });
    ui_.Then([&] {
        EXPECT_FALSE(ui_.ScreenContains("Recover Unsaved Files"));
        const std::vector<TSourceWindow*> windows = Windows();
        ASSERT_EQ(windows.size(), 2u);
        const TSourceWindow& untitled = *windows[0];
        const TSourceWindow& longWindow = *windows[1];
        EXPECT_EQ(TextOf(untitled), "org 100h\r\n\tret\r\n");
        EXPECT_TRUE(untitled.Editor->FileName.empty());
        EXPECT_TRUE(untitled.Editor->Modified);
        EXPECT_EQ(TextOf(longWindow), longText);
        EXPECT_EQ(longWindow.Editor->FileName, named.string());
        EXPECT_TRUE(longWindow.Editor->Modified);
        // The caret starts at offset 0 of the recovered text.
        EXPECT_EQ(longWindow.Editor->CaretOfs, 0);
        EXPECT_EQ(ReadFile(named), "the old text\r\n") << "nothing reaches the file before a save";
        // The files now belong to this program's windows: no copy is left behind.
        EXPECT_EQ(RecoveryFiles().size(), 2u);
        // Selecting the long window first makes F2 save that window and not the untitled one in
        // front.
        longWindow.Editor->Owner->Select();
        ui_.Press(tv::kbF2);
    });
    ui_.Then([&] {
        EXPECT_EQ(ReadFile(named), longText);
        // Saving removes that text's recovery file, so the count drops from 2 to 1.
        EXPECT_EQ(RecoveryFiles().size(), 1u) << "the saved text's recovery file goes";
    });
    QuitWithoutSaving(ui_, 1);
    ui_.Run();
    ui_.Finish();
    // After quitting without saving the untitled text and ending normally, its recovery file is
    // gone as well.
    EXPECT_TRUE(RecoveryFiles().empty());
}

TEST_F(RecoveryDialogTest, ARecoveredTextOfAnLfFileIsSavedWithLfLineEnds) {
    const fs::path named = ui_.ProgramDir() / "unix.asm";
    // The text holds CR LF but is marked unixLineEnds. The dialog lists 6 bytes, which is 8 minus
    // the two CRs, and F2 writes exactly those bytes and removes the recovery file.
    RecoveryRecord record = Named(named, "a\tb\r\nc\r\n");
    record.unixLineEnds = true;
    LeaveRecords({record});
    Offer();
    ui_.Then([&] {
        EXPECT_TRUE(ui_.ScreenContains("unix.asm")) << ui_.Screen().ScreenText();
        EXPECT_TRUE(ui_.ScreenContains(" 6 bytes")) << "the size as it is saved";
        ui_.Press(tv::kbEnter);
    });
    ui_.Then([&] { ui_.Press(tv::kbF2); });
    ui_.Then([&] {
        EXPECT_EQ(ReadFile(named), "a\tb\nc\n");
        EXPECT_TRUE(RecoveryFiles().empty());
    });
    ui_.Run();
}

TEST_F(RecoveryDialogTest, AFileOpenFromTheCommandLineTakesItsRecoveredText) {
    const fs::path named = ui_.ProgramDir() / "prog.asm";
    WriteFile(named, "old\r\n");
    LeaveRecords({Named(named, "new\r\n")});
    ui_.Then([&] {
        // The file is already open in a window, as from the command line. Recovering its record
        // puts the recovered text into that window instead of opening a second one, marks it
        // modified, and keeps the recovery file until a save.
        OpenSourceWindow(ui_.App(), named.string());
        OfferRecoveryFiles(ui_.App());
    });
    ui_.Then([&] { ui_.Press(tv::kbEnter); });
    ui_.Then([&] {
        const std::vector<TSourceWindow*> windows = Windows();
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(TextOf(*windows[0]), "new\r\n");
        EXPECT_TRUE(windows[0]->Editor->Modified);
        EXPECT_EQ(RecoveryFiles().size(), 1u);
    });
    QuitWithoutSaving(ui_, 1);
    ui_.Run();
}

TEST_F(RecoveryDialogTest, DeleteRemovesTheFileAndSkipKeepsItForTheNextStart) {
    const std::vector<fs::path> files =
        LeaveRecords({Untitled("deleted", kWrittenAt), Untitled("skipped", kWrittenAt + 1)});
    ASSERT_EQ(files.size(), 2u);
    Offer();
    // Alt+D deletes the highlighted, older record; Alt+S then skips the remaining one, which
    // closes the dialog and leaves its file in place.
    ui_.Then([&] { ui_.Press(tv::kbAltD); });
    ui_.Then([&] {
        EXPECT_TRUE(ui_.ScreenContains("Recover Unsaved Files")) << "one line is left";
        ui_.Press(tv::kbAltS);
    });
    ui_.Then([&] {
        EXPECT_FALSE(ui_.ScreenContains("Recover Unsaved Files"));
        EXPECT_FALSE(fs::exists(files[0]));
        EXPECT_TRUE(fs::exists(files[1]));
        EXPECT_TRUE(Windows().empty());
    });
    ui_.Run();
    ui_.Finish();

    // The skipped file is offered to the next program.
    std::optional<RecoveryStore> next = RecoveryStore::Open(ProgramDir());
    ASSERT_TRUE(next.has_value());
    // Finish has ended the program, so a newly opened store claims what it left: only the skipped
    // record, with its text intact.
    const EndedRecovery ended = next->ClaimEnded();
    ASSERT_EQ(ended.Files().size(), 1u);
    EXPECT_EQ(ended.Files()[0].record.text, "skipped");
}

TEST_F(RecoveryDialogTest, ADamagedFileIsListedAndCanOnlyBeDeleted) {
    const std::vector<fs::path> files = LeaveRecords({Untitled("whole")});
    ASSERT_EQ(files.size(), 1u);
    std::string bytes = ReadFile(files[0]);
    // Flipping one bit in the middle byte damages the file but keeps its name and size, and the
    // dialog still lists it by file name, marked as damaged.
    bytes[bytes.size() / 2] ^= 0x20;
    WriteFile(files[0], bytes);
    Offer();
    ui_.Then([&] {
        EXPECT_TRUE(ui_.ScreenContains(files[0].filename().string())) << ui_.Screen().ScreenText();
        EXPECT_TRUE(ui_.ScreenContains("damaged")) << ui_.Screen().ScreenText();
        ui_.Press(tv::kbEnter);
    });
    ui_.Then([&] {
        EXPECT_TRUE(ui_.ScreenContains("only be deleted or skipped")) << ui_.Screen().ScreenText();
        // Enter on a damaged line only shows a message. Closing that message opens no window and
        // leaves the file in place, and Alt+D then deletes it and, since it was the only line,
        // closes the dialog.
        ui_.Press(tv::kbEnter);
    });
    ui_.Then([&] {
        EXPECT_TRUE(Windows().empty());
        EXPECT_TRUE(fs::exists(files[0]));
        ui_.Press(tv::kbAltD);
    });
    ui_.Then([&] {
        EXPECT_FALSE(ui_.ScreenContains("Recover Unsaved Files"));
        EXPECT_FALSE(fs::exists(files[0]));
    });
    ui_.Run();
}

TEST_F(RecoveryDialogTest, NoDialogAndNoFolderWhenNothingWasLeft) {
    // With no records, the offer shows nothing and does not create the recovery folder.
    Offer();
    ui_.Then([&] {
        EXPECT_FALSE(ui_.ScreenContains("Recover Unsaved Files"));
        EXPECT_FALSE(fs::exists(Folder()));
    });
    ui_.Run();
}

} // namespace
} // namespace kestrel::test
