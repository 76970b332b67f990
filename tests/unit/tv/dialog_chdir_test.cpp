/*
 * Tests the change-directory dialog and the directory tree it lists. The fixture makes a fresh
 * directory under /tmp with mkdtemp, adds subdirectories and makes it the process's current
 * directory. Its destructor changes back to the saved directory before removing the tree, so each
 * test leaves the working directory as it found it. Tests queue keys, text and clicks on the
 * bench, run the dialog, and check both what it shows and CurrentDirectory afterwards, which ends
 * with a slash.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "tv/dialogs/chdir_dialog.hpp"
#include "tv/dialogs/dir_list_box.hpp"
#include "tv/dialogs/file_paths.hpp"
#include "tv/dialogs/path_input_line.hpp"
#include "unit/tv/control_test_bench.hpp"

namespace tv::test {
namespace {

namespace fs = std::filesystem;

// A directory with subdirectories "beta" and "alpha" (and a hidden one),
// made the current directory for the test and restored afterwards.
class ChDirDialogTest : public ::testing::Test {
protected:
    ChDirDialogTest() : saved_(CurrentDirectory()) {
        char pattern[] = "/tmp/kestrel-chdir-XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array and not
        // a string literal.
        root_ = mkdtemp(pattern);
        for (const char* name : {"beta", "alpha", ".git"}) fs::create_directory(root_ / name);
        fs::create_directory(root_ / "alpha" / "deep");
        // dir_ keeps a trailing slash, the form in which CurrentDirectory is compared.
        dir_ = root_.string() + "/";
        EXPECT_EQ(::chdir(dir_.c_str()), 0);
    }
    ~ChDirDialogTest() override {
        // The test changes back first, so the process is not left inside the directory that
        // remove_all deletes.
        EXPECT_EQ(::chdir(saved_.c_str()), 0);
        fs::remove_all(root_);
    }

    std::string saved_;
    fs::path root_;
    std::string dir_;
    ControlBench bench_;
};

TEST_F(ChDirDialogTest, TheTreeShowsThePathAndTheSubdirectories) {
    int current = -1;
    // A path that does not exist has no subdirectories to list, whatever
    // else the machine holds.
    const std::vector<TDirEntry> tree = BuildDirectoryTree("/kestrel-absent-dir/x/", current);
    // The tree has one entry per path component, root first, and current points at the last one:
    // index 2 for x.
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[0].Text, "\xC0\xC4\xC2/");
    EXPECT_EQ(tree[1].Text, "  \xC0\xC4\xC2kestrel-absent-dir");
    EXPECT_EQ(tree[2].Text, "    \xC0\xC4\xC2x");
    EXPECT_EQ(tree[2].Directory, "/kestrel-absent-dir/x/");
    EXPECT_EQ(current, 2);

    // The real directory's depth depends on /tmp, so positions are taken relative to current. The
    // subdirectories come right after it, indented 2 * (current + 1). They are sorted by name
    // although "beta" was made first, ".git" is not listed, and "deep" inside alpha is not listed
    // either, so beta is last.
    const std::vector<TDirEntry> here = BuildDirectoryTree(dir_, current);
    ASSERT_GE(here.size(), 3u);
    const std::string indent(static_cast<size_t>(2 * (current + 1)), ' ');
    EXPECT_EQ(here[static_cast<size_t>(current) + 1].Text, indent + "\xC0\xC2\xC4"
                                                                    "alpha");
    EXPECT_EQ(here[static_cast<size_t>(current) + 2].Text, indent + " \xC0\xC4"
                                                                    "beta");
    EXPECT_EQ(here.back().Directory, dir_ + "beta/");
}

TEST_F(ChDirDialogTest, OpensOnTheCurrentDirectory) {
    TChDirDialog d(cdHelpButton, 43);
    // The name input shows the current directory without its trailing slash.
    EXPECT_EQ(d.DirInput->Data, dir_.substr(0, dir_.size() - 1));
    bench_.Then([&] {
        EXPECT_TRUE(bench_.ScreenContains(" Change Directory "));
        EXPECT_TRUE(bench_.ScreenContains("Directory name"));
        EXPECT_TRUE(bench_.ScreenContains("Directory tree"));
        for (const char* b : {"OK", "Chdir", "Revert", "Help"}) EXPECT_TRUE(bench_.ScreenContains(b)) << b;
        bench_.Key(kbEsc);
    });
    EXPECT_EQ(bench_.Run(d), cmCancel);
    // Esc ends the run with cmCancel and leaves the current directory alone.
    EXPECT_EQ(CurrentDirectory(), dir_);
}

TEST_F(ChDirDialogTest, TypingADirectoryAndOkChangesTheCurrentDirectory) {
    TChDirDialog d(cdNormal, 43);
    // The text goes into the name input, which has the focus, and is taken relative to the current
    // directory; the "\r" is the Enter that presses OK.
    bench_.Text("alpha/deep\r");
    EXPECT_EQ(bench_.Run(d), cmOK);
    EXPECT_EQ(CurrentDirectory(), dir_ + "alpha/deep/");
}

TEST_F(ChDirDialogTest, AnInvalidDirectoryIsReportedAndTheDialogStays) {
    TChDirDialog d(cdNormal, 43);
    // The Enter queued in the callback closes the error box. The dialog is still open after it, so
    // Esc then cancels it.
    bench_.Text("missing\r");
    bench_.Then([&] {
        EXPECT_TRUE(bench_.ScreenContains("Invalid directory."));
        bench_.Keys({kbEnter, kbEsc});
    });
    EXPECT_EQ(bench_.Run(d), cmCancel);
    EXPECT_EQ(CurrentDirectory(), dir_);
}

TEST_F(ChDirDialogTest, TheTreeNavigatesByKeysAndMouse) {
    TChDirDialog d(cdNormal, 43);
    // here is the index of the current directory's entry, the parent of alpha and beta.
    const int here = d.DirList->Focused;
    // Enter in the tree is Chdir: it shows the directory without leaving.
    bench_.Keys({kbAltT, kbDown, kbEnter});
    // By this point Alt+T has focused the tree and Down has moved from the current entry to alpha,
    // its first subdirectory. Enter then put alpha in the name input without a trailing slash.
    bench_.Then([&] {
        EXPECT_EQ(d.DirInput->Data, dir_ + "alpha");
        EXPECT_EQ(d.DirList->DirectoryAt(d.DirList->Focused), dir_ + "alpha/");
        // A double click on the parent shows it.
        const TPoint parent = d.DirList->MakeGlobal({4, here - d.DirList->TopItem});
        bench_.Click(parent.x, parent.y, true);
    });
    bench_.Then([&] {
        EXPECT_EQ(d.DirInput->Data, dir_.substr(0, dir_.size() - 1));
        bench_.Key(kbAltR); // Revert
        bench_.Keys({kbAltN, kbEnter});
    });
    EXPECT_EQ(bench_.Run(d), cmOK);
    EXPECT_EQ(CurrentDirectory(), dir_);
}

} // namespace
} // namespace tv::test
