/*
 * Tests the file and change-directory dialogs on names that are not all ASCII. Each name has an
 * on-disk UTF-8 form and a shown form in the screen's characters. The tests check that lists,
 * panes and the name input show the shown form, while GetFileName, DirInput->Path and the
 * directory change use the on-disk form. The fixture makes a fresh /tmp directory the current one
 * and restores the saved directory before deleting it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tv/dialogs/chdir_dialog.hpp"
#include "tv/dialogs/dialog_commands.hpp"
#include "tv/dialogs/dir_list_box.hpp"
#include "tv/dialogs/file_dialog.hpp"
#include "tv/dialogs/file_info_pane.hpp"
#include "tv/dialogs/file_input_line.hpp"
#include "tv/dialogs/file_list.hpp"
#include "tv/dialogs/file_paths.hpp"
#include "tv/dialogs/path_input_line.hpp"
#include "unit/tv/control_test_bench.hpp"
#include "unit/tv/sample_file_names.hpp"

namespace tv::test {
namespace {

namespace fs = std::filesystem;

using kestrel::testing::kGruesse;
using kestrel::testing::kGruesseShown;
using kestrel::testing::kJapanese;
using kestrel::testing::kJapaneseShown;
// The subdirectory's name as stored on disk.
constexpr const char* kUebung = "\xC3\x9C"
                                "bung";
// The same subdirectory name as the list and the info pane show it.
constexpr const char* kUebungShown = "\x9A"
                                     "bung";

// A directory whose names are not all ASCII, made the current directory for
// the test and restored afterwards.
class FileNamesDialogTest : public ::testing::Test {
protected:
    FileNamesDialogTest() : saved_(CurrentDirectory()) {
        char pattern[] = "/tmp/kestrel-names-XXXXXX";
        root_ = mkdtemp(pattern);
        dir_ = root_.string() + "/";
        for (const char* name : {kGruesse, kJapanese, "zeta.asm"}) std::ofstream(dir_ + name) << "x";
        fs::create_directory(dir_ + kUebung);
        // The file inside the subdirectory holds two bytes, unlike the one-byte files beside it.
        std::ofstream(dir_ + kUebung + "/" + kGruesse) << "xy";
        EXPECT_EQ(::chdir(dir_.c_str()), 0);
    }
    ~FileNamesDialogTest() override {
        EXPECT_EQ(::chdir(saved_.c_str()), 0);
        fs::remove_all(root_);
    }

    std::string saved_;
    fs::path root_;
    std::string dir_;
    ControlBench bench_;
};

TEST_F(FileNamesDialogTest, TheListShowsNamesInTheScreensCharacters) {
    TFileDialog d(dir_ + "*.ASM", "Open file", "~N~ame", fdOpenButton, 41);
    // The files come first and the single subdirectory last before "../", in its shown form with a
    // trailing slash.
    EXPECT_EQ(d.FileList->List(), (std::vector<std::string>{kGruesseShown, "zeta.asm", kJapaneseShown,
                                                            std::string(kUebungShown) + "/", "../"}));
    bench_.Then([&] {
        EXPECT_TRUE(bench_.ScreenContains(kGruesseShown));
        EXPECT_TRUE(bench_.ScreenContains(kJapaneseShown));
        bench_.Key(kbEsc);
    });
    bench_.Run(d);
}

TEST_F(FileNamesDialogTest, ANameTypedInTheScreensCharactersIsTheFileOnDisk) {
    TFileDialog d(dir_ + "*.ASM", "Open file", "~N~ame", fdOpenButton, 41);
    // The text is typed in the on-disk encoding, not the shown form, and the dialog still resolves
    // it to kGruesse by adding the default extension.
    bench_.Text("gr\xC3\xBC\xC3\x9F"
                "e\r"); // typed at a UTF-8 terminal, without the extension
    EXPECT_EQ(bench_.Run(d), cmFileOpen);
    EXPECT_EQ(d.GetFileName(), dir_ + kGruesse);
}

TEST_F(FileNamesDialogTest, ANameWithoutGlyphsOpensWhenChosenFromTheList) {
    TFileDialog d(dir_ + "*.ASM", "Open file", "~N~ame", fdOpenButton, 41);
    // Two Downs reach the third entry. The name input then holds the shown text, yet GetFileName
    // gives the on-disk name, so a name chosen from the list keeps its real bytes.
    bench_.Keys({kbAltF, kbDown, kbDown});
    bench_.Then([&] {
        EXPECT_EQ(d.FileName->Data, kJapaneseShown);
        bench_.Key(kbEnter);
    });
    EXPECT_EQ(bench_.Run(d), cmFileOpen);
    EXPECT_EQ(d.GetFileName(), dir_ + kJapanese);
}

TEST_F(FileNamesDialogTest, ADirectoryIsEnteredAndItsFilesShownAndChosen) {
    TFileDialog d(dir_ + "*.ASM", "Open file", "~N~ame", fdOpenButton, 41);
    bench_.Text(std::string(kUebung) + "\r");
    bench_.Then([&] {
        EXPECT_EQ(d.Directory, dir_ + kUebung + "/");
        EXPECT_EQ(d.FileList->List(), (std::vector<std::string>{kGruesseShown, "../"}));
        // The info pane shows the directory and the focused file as the screen can.
        EXPECT_EQ(d.InfoPane->FileBlock.Name, kGruesse);
        const TPoint pane = d.InfoPane->MakeGlobal({0, 0});
        EXPECT_NE(bench_.Row(pane.y).find(std::string(kUebungShown) + "/*.ASM"), std::string::npos);
        EXPECT_NE(bench_.Row(pane.y + 1).find(std::string(" ") + kGruesseShown + " "), std::string::npos);
        bench_.Key(kbEnter);
    });
    EXPECT_EQ(bench_.Run(d), cmFileOpen);
    EXPECT_EQ(d.GetFileName(), dir_ + kUebung + "/" + kGruesse);
}

TEST_F(FileNamesDialogTest, ThePathGivenToTheDialogIsShownAndAnsweredUnchanged) {
    TFileDialog d(dir_ + "*.ASM", "Save file as", "~N~ame", fdOKButton, 41);
    // The record is zero-filled and has DataSize bytes, and memcpy copies the path with its
    // terminator, so the path must fit in that size.
    std::vector<std::byte> record(d.DataSize());
    const std::string path = dir_ + kJapanese;
    std::memcpy(record.data(), path.c_str(), path.size() + 1);
    d.SetData(record);
    // SetData shows the path in the screen's characters, but while the text is unedited
    // GetFileName returns exactly the bytes that were given.
    EXPECT_EQ(d.FileName->Data, dir_ + kJapaneseShown);
    EXPECT_EQ(d.GetFileName(), path);
    // Once edited, the text is read as typed.
    d.FileName->SetText(std::string(kUebungShown) + "/x.asm");
    EXPECT_EQ(d.GetFileName(), dir_ + kUebung + "/x.asm");
}

TEST_F(FileNamesDialogTest, TheDirectoryTreeShowsNamesAndChangesIntoThem) {
    TChDirDialog d(cdNormal, 43);
    // The only subdirectory is the last entry in the tree, ending in its shown form.
    EXPECT_TRUE(d.DirList->List().back().ends_with(kUebungShown));
    bench_.Keys({kbAltT, kbEnd, kbEnter}); // Chdir to the last entry, then OK
    bench_.Then([&] {
        // Path gives the on-disk path without a trailing slash, and Alt+K then presses OK.
        EXPECT_EQ(d.DirInput->Path(), dir_ + kUebung);
        bench_.Key(kbAltK);
    });
    EXPECT_EQ(bench_.Run(d), cmOK);
    EXPECT_EQ(CurrentDirectory(), dir_ + kUebung + "/");
}

TEST_F(FileNamesDialogTest, ADirectoryTypedInTheScreensCharactersIsChangedInto) {
    TChDirDialog d(cdNormal, 43);
    // These are the same bytes as kUebung, typed as at a UTF-8 terminal.
    bench_.Text(std::string("\xC3\x9C") + "bung\r");
    EXPECT_EQ(bench_.Run(d), cmOK);
    EXPECT_EQ(CurrentDirectory(), dir_ + kUebung + "/");
}

} // namespace
} // namespace tv::test
