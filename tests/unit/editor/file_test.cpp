// The file editor on real files: loading byte for byte, the size limit,
// saving through a temporary file with the ".BAK" copy, failures that leave
// the old file alone, Save as, and the close prompts.

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/editor_dialog_codes.hpp"
#include "editor/text_file_io.hpp"
#include "unit/editor/editor_file_fixture.hpp"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// Drives the file editor on real files in a fresh directory per test. It covers loading, line-end
// conversion, path expansion, read failures, the size limit and the heap budget, and saving with
// or without a ".BAK" copy. It also covers permission and write failures, symlinks, Save as, the
// clipboard, and the close prompt. Results are checked through file contents, the sorted directory
// listing, and the dialog codes the recorder saw, whose answers are scripted or default to
// cmCancel. A last suite checks the free functions that detect line ends and convert between LF
// and CR LF.
TEST_F(FileEditorTest, LoadsTheBytesAsTheyAre) {
    const std::string text = "\tmov ax, 1\r\nlf only\nlast line without break  ";
    Write("prog.asm", text);
    auto e = Open("prog.asm");
    EXPECT_TRUE(e->IsValid);
    EXPECT_TRUE(e->Valid(tv::cmValid));
    EXPECT_EQ(e->Text(), text);
    EXPECT_EQ(e->FileName, Path("prog.asm"));
    EXPECT_FALSE(e->Modified);
    EXPECT_EQ(e->CaretOfs, 0);
    // The file mixes line ends, so it is loaded unchanged. The lone '\n' does not break a line,
    // and only the CR LF splits the text into two rows.
    EXPECT_EQ(e->TextExtent.y, 2);
    EXPECT_TRUE(dialogs_.requests.empty());
}

TEST_F(FileEditorTest, ALinuxSourceShowsItsLinesAndIsSavedWithLineFeeds) {
    Write("prog.asm", "org 100h\nret\n");
    auto e = Open("prog.asm");
    EXPECT_TRUE(e->IsValid);
    EXPECT_TRUE(e->UnixLineEnds);
    // A file whose breaks are all LF is loaded with CR LF and flagged UnixLineEnds. The final
    // empty line makes three rows, and the save converts back to LF.
    EXPECT_EQ(e->Text(), "org 100h\r\nret\r\n");
    EXPECT_EQ(e->TextExtent.y, 3);
    e->InsertText("; top\r\n", false);
    EXPECT_TRUE(e->Save());
    EXPECT_EQ(Read("prog.asm"), "; top\norg 100h\nret\n");
}

TEST_F(FileEditorTest, ARelativeNameIsExpandedToAFullPath) {
    Write("rel.asm", "x");
    const fs::path saved = fs::current_path();
    // The name is resolved while the current directory is dir_. "sub" is never created, so the
    // ".." has to be removed from the name itself rather than through the file system.
    fs::current_path(dir_);
    TFileTextEditor e(SmallView(), nullptr, nullptr, nullptr, "./sub/../rel.asm");
    fs::current_path(saved);
    EXPECT_TRUE(e.IsValid);
    EXPECT_EQ(e.FileName, Path("rel.asm"));
}

TEST_F(FileEditorTest, AMissingFileIsAReadErrorWithTheFullPath) {
    auto e = Open("missing.asm");
    EXPECT_FALSE(e->IsValid);
    EXPECT_FALSE(e->Valid(tv::cmValid));
    ASSERT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgReadError});
    // The read error carries the expanded full path, not the name as it was given.
    EXPECT_EQ(dialogs_.requests[0].name, Path("missing.asm"));
}

TEST_F(FileEditorTest, ADirectoryCannotBeRead) {
    fs::create_directory(dir_ / "sub.asm");
    auto e = Open("sub.asm");
    EXPECT_FALSE(e->IsValid);
    EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgReadError});
}

struct SizeCase {
    std::size_t size;
    bool opens;
};

class FileSizeTest : public FileEditorTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FileSizeTest, TheLargestTextIs65520Bytes) {
    const SizeCase& c = GetParam();
    Write("big.asm", std::string(c.size, 'x'));
    auto e = Open("big.asm");
    EXPECT_EQ(e->IsValid, c.opens);
    if (c.opens) {
        EXPECT_EQ(e->TextLen, c.size);
        EXPECT_TRUE(dialogs_.requests.empty());
    } else {
        // A refused file opens empty, with TextLen 0, after one out-of-memory dialog.
        EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgOutOfMemory});
        EXPECT_EQ(e->TextLen, 0);
    }
}

// The cases are an empty file, 4097 bytes, exactly 65520 bytes, one byte over that, and 1 MiB.
INSTANTIATE_TEST_SUITE_P(File, FileSizeTest,
                         ::testing::Values(SizeCase{0, true}, SizeCase{4097, true}, SizeCase{65520, true},
                                           SizeCase{65521, false}, SizeCase{1 << 20, false}));

TEST_F(FileEditorTest, AFileTooBigForTheBudgetIsRefused) {
    Write("big.asm", std::string(30000, 'x'));
    // The budget is set to what is already used plus 10000 bytes. A 30000-byte file is then
    // refused even though it is under the 65520-byte text limit.
    SetHeapLimitForTests(static_cast<std::size_t>(HeapLimit() - MemAvail()) + 10000);
    auto e = Open("big.asm");
    EXPECT_FALSE(e->IsValid);
    EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgOutOfMemory});
}

// ---- saving ------------------------------------------------------------------

TEST_F(FileEditorTest, SavingWithBackupsKeepsTheOldTextInTheBakFile) {
    Write("prog.asm", "old\r\n");
    Write("prog.BAK", "older");
    auto e = Open("prog.asm");
    e->SetCaret(e->TextLen, 0);
    e->InsertText("new\r\n", false);
    EXPECT_TRUE(e->Save());
    EXPECT_FALSE(e->Modified);
    EXPECT_EQ(Read("prog.asm"), "old\r\nnew\r\n");
    // The old "older" backup is replaced by the text that was on disk before this save.
    EXPECT_EQ(Read("prog.BAK"), "old\r\n");
    // No temporary file is left beside the two.
    EXPECT_EQ(Names(), (std::vector<std::string>{"prog.BAK", "prog.asm"}));
    EXPECT_TRUE(dialogs_.requests.empty());
}

TEST_F(FileEditorTest, SavingWithoutBackupsLeavesNoBakFile) {
    Editors().EditFlags &= static_cast<uint16_t>(~efMakeBackup);
    Write("prog", "old");
    auto e = Open("prog");
    e->InsertText("x", false);
    EXPECT_TRUE(e->Save());
    EXPECT_EQ(Read("prog"), "xold");
    EXPECT_EQ(Names(), std::vector<std::string>{"prog"});
}

TEST_F(FileEditorTest, TheBackupOfANameWithoutExtensionGetsOne) {
    Write("prog", "old");
    auto e = Open("prog");
    e->InsertText("x", false);
    EXPECT_TRUE(e->Save());
    EXPECT_EQ(Read("prog.BAK"), "old");
    // Only the extension of the last path part is replaced, so a dot in a directory name does not
    // count. "prog.x.asm" loses only ".asm", and a name without a dot gets ".BAK" appended.
    EXPECT_EQ(BackupFileName("/a/b.c/prog"), "/a/b.c/prog.BAK");
    EXPECT_EQ(BackupFileName("/a/prog.x.asm"), "/a/prog.x.BAK");
}

TEST_F(FileEditorTest, SavingKeepsThePermissions) {
    Write("prog.asm", "old");
    fs::permissions(dir_ / "prog.asm", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    auto e = Open("prog.asm");
    e->InsertText("x", false);
    EXPECT_TRUE(e->Save());
    // Masking with perms::all compares only the permission bits, here owner read and write plus
    // group read.
    EXPECT_EQ(fs::status(dir_ / "prog.asm").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileEditorTest, SavingIntoAReadOnlyDirectoryIsACreateError) {
    Write("prog.asm", "old");
    auto e = Open("prog.asm");
    e->InsertText("x", false);
    // With the directory read and search only, no new file can be created in it. Write access is
    // given back right after Save.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(e->Save());
    fs::permissions(dir_, fs::perms::owner_all);
    ASSERT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgCreateError});
    EXPECT_EQ(dialogs_.requests[0].name, Path("prog.asm"));
    EXPECT_TRUE(e->Modified);
    // The create error leaves the text modified, the file unchanged and no stray name in the
    // directory.
    EXPECT_EQ(Read("prog.asm"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"prog.asm"});
}

TEST_F(FileEditorTest, SavingOverAReadOnlyFileIsACreateError) {
    Write("prog.asm", "old");
    // A read-only file can still be opened, but the save is refused with a create error and the
    // file keeps "old".
    fs::permissions(dir_ / "prog.asm", fs::perms::owner_read);
    auto e = Open("prog.asm");
    e->InsertText("x", false);
    EXPECT_FALSE(e->Save());
    EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgCreateError});
    EXPECT_EQ(Read("prog.asm"), "old");
}

TEST_F(FileEditorTest, AWriteFailureLeavesTheOldFileAndBackup) {
    Write("prog.asm", "old");
    Write("prog.BAK", "older");
    auto e = Open("prog.asm");
    e->InsertText(std::string(5000, 'x'), false);
    // The file size limit makes the write fail part way.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool savedOk = e->Save();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(savedOk);
    EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgWriteError});
    EXPECT_TRUE(e->Modified);
    EXPECT_EQ(Read("prog.asm"), "old");
    // The failed save leaves the existing backup untouched as well.
    EXPECT_EQ(Read("prog.BAK"), "older");
    EXPECT_EQ(Names(), (std::vector<std::string>{"prog.BAK", "prog.asm"}));
}

TEST_F(FileEditorTest, ABackupThatCannotBeMadeIsNotReported) {
    Write("prog.asm", "old");
    // A directory named like the backup blocks the copy. The save still succeeds, no dialog
    // appears, and the directory is left in place.
    fs::create_directory(dir_ / "prog.BAK");
    auto e = Open("prog.asm");
    e->InsertText("x", false);
    EXPECT_TRUE(e->Save());
    EXPECT_TRUE(dialogs_.requests.empty());
    EXPECT_EQ(Read("prog.asm"), "xold");
    EXPECT_EQ(Names(), (std::vector<std::string>{"prog.BAK", "prog.asm"}));
}

TEST_F(FileEditorTest, SavingThroughALinkWritesTheLinkedFile) {
    Write("real.asm", "old");
    // Here the symlink target is absolute. The link stays a link and its target gets the new text.
    fs::create_symlink(dir_ / "real.asm", dir_ / "link.asm");
    Editors().EditFlags &= static_cast<uint16_t>(~efMakeBackup);
    auto e = Open("link.asm");
    e->InsertText("x", false);
    EXPECT_TRUE(e->Save());
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.asm"));
    EXPECT_EQ(Read("real.asm"), "xold");
}

// ---- save as and untitled texts ----------------------------------------------------

TEST_F(FileEditorTest, SavingAnUntitledTextAsksForAName) {
    TFileTextEditor e(SmallView(), nullptr, nullptr, nullptr, "");
    e.InsertText("nop\r\n", false);
    const std::string chosen = Path("new.asm");
    // Only the Save-as dialog is expected. The hook answers it by writing the chosen path into the
    // string passed as info and returning cmOK.
    Editors().EditorDialogHook = [&](uint16_t dialog, void* info) -> uint16_t {
        EXPECT_EQ(dialog, dlgSaveAs);
        *static_cast<std::string*>(info) = chosen;
        return tv::cmOK;
    };
    EXPECT_TRUE(e.Save());
    EXPECT_EQ(e.FileName, chosen);
    EXPECT_EQ(Read("new.asm"), "nop\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"new.asm"});
}

TEST_F(FileEditorTest, CancellingSaveAsCancelsTheSave) {
    TFileTextEditor e(SmallView(), nullptr, nullptr, nullptr, "");
    e.InsertText("nop", false);
    // With no scripted answers the recorder returns cmCancel. Save then fails, and the text stays
    // modified.
    EXPECT_FALSE(e.Save());
    EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgSaveAs});
    EXPECT_TRUE(e.Modified);
}

TEST_F(FileEditorTest, SaveAsIntoAMissingDirectoryIsACreateError) {
    TFileTextEditor e(SmallView(), nullptr, nullptr, nullptr, "");
    e.InsertText("nop", false);
    Editors().EditorDialogHook = [&](uint16_t dialog, void* info) -> uint16_t {
        // The recorder is called first so the codes are logged. The hook then supplies a path in a
        // directory that does not exist, and cmOK for every dialog.
        dialogs_(dialog, info);
        if (dialog == dlgSaveAs) *static_cast<std::string*>(info) = Path("no/such/dir.asm");
        return tv::cmOK;
    };
    EXPECT_FALSE(e.SaveAs());
    EXPECT_EQ(dialogs_.Codes(), (std::vector<uint16_t>{dlgSaveAs, dlgCreateError}));
}

TEST_F(FileEditorTest, TheClipboardCanBeWrittenButNeverTakesAName) {
    TFileTextEditor clip(SmallView(), nullptr, nullptr, nullptr, "");
    clip.CanUndo = false;
    // Once the editor is registered as the clipboard, SaveAs writes the file but FileName stays
    // empty.
    Editors().ClipboardEditor = &clip;
    clip.InsertText("copied", true);
    Editors().EditorDialogHook = [&](uint16_t, void* info) -> uint16_t {
        *static_cast<std::string*>(info) = Path("clip.asm");
        return tv::cmOK;
    };
    EXPECT_TRUE(clip.SaveAs());
    EXPECT_EQ(Read("clip.asm"), "copied");
    EXPECT_TRUE(clip.FileName.empty());
}

// ---- closing ----------------------------------------------------------------------

struct CloseCase {
    // The name labels the generated test. titled opens prog.asm rather than an untitled editor,
    // and modified adds an "x". answer is the one scripted reply and asked the expected codes.
    // closes is what Valid(cmClose) returns, and saved is whether prog.asm ends as "xold".
    const char* name;
    bool titled;
    bool modified;
    uint16_t answer;
    std::vector<uint16_t> asked;
    bool closes;
    bool saved;
};

class ClosePromptTest : public FileEditorTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosePromptTest, AsksAboutUnsavedChanges) {
    const CloseCase& c = GetParam();
    Write("prog.asm", "old");
    auto e =
        c.titled ? Open("prog.asm") : std::make_unique<TFileTextEditor>(SmallView(), nullptr, nullptr, nullptr, "");
    if (c.modified) e->InsertText("x", false);
    // Only one answer is scripted, so a second dialog gets cmCancel. In UntitledYesThenCancel,
    // that is how Save as gets cancelled after Yes.
    dialogs_.answers = {c.answer};
    EXPECT_EQ(e->Valid(tv::cmClose), c.closes);
    EXPECT_EQ(dialogs_.Codes(), c.asked);
    if (c.titled && !c.asked.empty()) {
        EXPECT_EQ(dialogs_.requests[0].name, Path("prog.asm"));
    }
    // Untitled editors never touch prog.asm, so it stays "old" for them.
    EXPECT_EQ(Read("prog.asm"), c.saved ? "xold" : "old");
}

// Yes saves, No closes without saving, and Cancel keeps the window. An unmodified text closes
// without asking. An untitled text is asked with its own code.
INSTANTIATE_TEST_SUITE_P(
    File, ClosePromptTest,
    ::testing::Values(CloseCase{"Unmodified", true, false, tv::cmCancel, {}, true, false},
                      CloseCase{"ModifiedYes", true, true, tv::cmYes, {dlgSaveModified}, true, true},
                      CloseCase{"ModifiedNo", true, true, tv::cmNo, {dlgSaveModified}, true, false},
                      CloseCase{"ModifiedCancel", true, true, tv::cmCancel, {dlgSaveModified}, false, false},
                      CloseCase{"UntitledNo", false, true, tv::cmNo, {dlgSaveUntitled}, true, false},
                      CloseCase{"UntitledCancel", false, true, tv::cmCancel, {dlgSaveUntitled}, false, false},
                      // Yes on an untitled text asks for a name; cancelling that keeps the window.
                      CloseCase{
                          "UntitledYesThenCancel", false, true, tv::cmYes, {dlgSaveUntitled, dlgSaveAs}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::test

namespace kestrel {
namespace {

struct LineEndCase {
    const char* name;
    const char* file;
    bool unix;
    const char* editorText;
};

class LineEndConventionTest : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LineEndConventionTest, TextTakesCrLfAndGivesItBack) {
    const auto& c = GetParam();
    EXPECT_EQ(HasUnixLineEnds(c.file), c.unix) << c.name;
    // Only text detected as LF-only is converted for the editor. Any other text is taken
    // unchanged.
    const std::string editor = c.unix ? ToEditorLineEnds(c.file) : std::string(c.file);
    EXPECT_EQ(editor, c.editorText) << c.name;
    if (c.unix) {
        // Converting back has to give the original file byte for byte.
        EXPECT_EQ(ToUnixLineEnds(editor), c.file) << c.name;
    }
}

// Text whose breaks are all LF counts as LF-only, including "\n\n". CR LF text, mixed text and a
// single line with no break do not count.
INSTANTIATE_TEST_SUITE_P(Files, LineEndConventionTest,
                         ::testing::Values(LineEndCase{"linux", "mov ax, 1\nret\n", true, "mov ax, 1\r\nret\r\n"},
                                           LineEndCase{"dos", "mov ax, 1\r\nret\r\n", false, "mov ax, 1\r\nret\r\n"},
                                           // Mixed files stay byte for byte as they are.
                                           LineEndCase{"mixed", "a\r\nb\nc", false, "a\r\nb\nc"},
                                           LineEndCase{"one line", "ret", false, "ret"},
                                           LineEndCase{"empty lines", "\n\n", true, "\r\n\r\n"}));

} // namespace
} // namespace kestrel
