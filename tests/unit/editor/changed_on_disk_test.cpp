// A file changed on disk by somebody else since the editor loaded or last
// saved it is not overwritten without asking; No leaves the file alone and
// the text modified, so nothing is lost on either side.

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "editor/editor_dialog_codes.hpp"
#include "unit/editor/editor_file_fixture.hpp"

namespace kestrel::test {
namespace {

// Moves the file's modification time a minute away without touching its bytes.
void ShiftModificationTime(const fs::path& path) {
    // The current access and modification times come from stat so that the access time can be
    // passed back to utimensat unchanged.
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // utimensat takes the access time first and the modification time second.
    timespec times[2] = {status.st_atim, status.st_mtim};
    // Only the modification time moves, by 60 seconds, so size and content match the loaded file
    // and the editor can only notice the change through the time.
    times[1].tv_sec += 60;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The kinds of outside change made between opening the file and saving it.
enum class OnDisk { Untouched, Rewritten, SameSizeNewTime, Deleted };

// One scenario: answer is the single reply queued for the dialog stub, asked says whether the
// changed-on-disk question must appear, and saved is the expected result of Save.
struct ChangedCase {
    const char* name;
    OnDisk change;
    uint16_t answer;
    bool asked;
    bool saved;
};

class ChangedOnDiskTest : public FileEditorTest, public ::testing::WithParamInterface<ChangedCase> {};

TEST_P(ChangedOnDiskTest, AsksBeforeOverwriting) {
    const ChangedCase& c = GetParam();
    // Clearing efMakeBackup in the shared editor flags keeps backup handling out of the outcome,
    // so each case only compares prog.asm against what was typed or what was put on disk.
    Editors().EditFlags &= static_cast<uint16_t>(~efMakeBackup);
    Write("prog.asm", "old");
    auto e = Open("prog.asm");
    // The caret starts at offset 0, so the buffer becomes "mine old", which is exactly what a
    // successful save leaves on disk.
    e->InsertText("mine ", false);
    // theirs holds what the disk keeps if the editor writes nothing; it stays "old" unless the
    // file is rewritten, and in the Deleted case it is never read because that case saves.
    std::string theirs = "old";
    switch (c.change) {
    case OnDisk::Untouched: break;
    case OnDisk::Rewritten:
        theirs = "their text";
        Write("prog.asm", theirs);
        break;
    case OnDisk::SameSizeNewTime: ShiftModificationTime(dir_ / "prog.asm"); break;
    case OnDisk::Deleted: fs::remove(dir_ / "prog.asm"); break;
    }
    // Exactly one reply is queued; in the Untouched and Deleted cases it must stay unused, since
    // no question is expected.
    dialogs_.answers = {c.answer};

    EXPECT_EQ(e->Save(), c.saved);

    if (c.asked) {
        // The only dialog allowed is the changed-on-disk question, and it must name the full path
        // of the file being saved.
        ASSERT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgChangedOnDisk});
        EXPECT_EQ(dialogs_.requests[0].name, Path("prog.asm"));
    } else {
        EXPECT_TRUE(dialogs_.requests.empty());
    }
    // Modified is cleared only by a save that really wrote the file; a refused overwrite leaves
    // the text marked as changed.
    EXPECT_EQ(e->Modified, !c.saved);
    if (c.saved) {
        EXPECT_EQ(Read("prog.asm"), "mine old");
    } else {
        EXPECT_EQ(Read("prog.asm"), theirs);
    }
}

// Each test is named after its name field; cmCancel, as sent by Escape, must behave exactly like
// No.
INSTANTIATE_TEST_SUITE_P(File, ChangedOnDiskTest,
                         ::testing::Values(ChangedCase{"Untouched", OnDisk::Untouched, tv::cmNo, false, true},
                                           ChangedCase{"RewrittenYes", OnDisk::Rewritten, tv::cmYes, true, true},
                                           ChangedCase{"RewrittenNo", OnDisk::Rewritten, tv::cmNo, true, false},
                                           ChangedCase{"RewrittenEscape", OnDisk::Rewritten, tv::cmCancel, true, false},
                                           ChangedCase{"NewTimeYes", OnDisk::SameSizeNewTime, tv::cmYes, true, true},
                                           ChangedCase{"NewTimeNo", OnDisk::SameSizeNewTime, tv::cmNo, true, false},
                                           // Nothing there to overwrite: the text is saved anew.
                                           ChangedCase{"Deleted", OnDisk::Deleted, tv::cmNo, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// After a save that overwrote someone else's change, that save is the new reference: the second
// save must not ask again, so only one dialog code is recorded, and "a" then "b" typed at offsets
// 0 and 1 give "abold".
TEST_F(FileEditorTest, ASavedFileIsTheNewReferenceForTheNextSave) {
    Write("prog.asm", "old");
    auto e = Open("prog.asm");
    e->InsertText("a", false);
    Write("prog.asm", "theirs");
    dialogs_.answers = {tv::cmYes};
    EXPECT_TRUE(e->Save());
    e->InsertText("b", false);
    EXPECT_TRUE(e->Save());
    EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgChangedOnDisk});
    EXPECT_EQ(Read("prog.asm"), "abold");
}

TEST_F(FileEditorTest, SaveAsOverAnotherFileDoesNotAskAboutTheOldOne) {
    Write("prog.asm", "old");
    Write("other.asm", "other");
    auto e = Open("prog.asm");
    e->InsertText("x", false);
    Write("prog.asm", "changed by somebody");
    // The hook replaces the stub for every dialog: it still records each request through dialogs_,
    // fills in other.asm as the Save As target, and confirms everything with cmOK.
    Editors().EditorDialogHook = [&](uint16_t dialog, void* info) -> uint16_t {
        dialogs_(dialog, info);
        if (dialog == dlgSaveAs) *static_cast<std::string*>(info) = Path("other.asm");
        return tv::cmOK;
    };
    EXPECT_TRUE(e->SaveAs());
    // Only the Save As dialog appears: the outside change to prog.asm is not asked about when
    // writing to a different file, and prog.asm keeps that change.
    EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgSaveAs});
    EXPECT_EQ(Read("other.asm"), "xold");
    EXPECT_EQ(Read("prog.asm"), "changed by somebody");
}

TEST_F(FileEditorTest, NoToOverwritingKeepsAClosingWindowOpen) {
    Write("prog.asm", "old");
    auto e = Open("prog.asm");
    e->InsertText("x", false);
    Write("prog.asm", "theirs");
    // Two replies in order: Yes to saving the modified text, then No to overwriting the changed
    // file.
    dialogs_.answers = {tv::cmYes, tv::cmNo};
    // Valid returning false means the window refuses to close, and the text stays modified while
    // the disk keeps the other version.
    EXPECT_FALSE(e->Valid(tv::cmClose));
    EXPECT_EQ(dialogs_.Codes(), (std::vector<uint16_t>{dlgSaveModified, dlgChangedOnDisk}));
    EXPECT_TRUE(e->Modified);
    EXPECT_EQ(Read("prog.asm"), "theirs");
}

} // namespace
} // namespace kestrel::test
