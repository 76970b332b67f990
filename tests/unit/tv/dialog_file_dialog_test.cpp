/*
 * Tests wildcard matching, the path helpers, directory reading and the file dialog. The wildcard
 * and path functions are checked directly on strings. The fixture fills a fresh /tmp directory
 * with files and subdirectories. Each dialog test builds a TFileDialog on a wildcard there and
 * drives it with queued keys, text and clicks, then checks Directory, WildCard, the listed names
 * and GetFileName. The list gives the matching files, then the subdirectories and "../", each
 * directory with a trailing slash.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tv/controls/input_line.hpp"
#include "tv/dialogs/dialog_commands.hpp"
#include "tv/dialogs/file_collection.hpp"
#include "tv/dialogs/file_dialog.hpp"
#include "tv/dialogs/file_info_pane.hpp"
#include "tv/dialogs/file_input_line.hpp"
#include "tv/dialogs/file_list.hpp"
#include "tv/dialogs/file_paths.hpp"
#include "tv/dialogs/wildcard.hpp"
#include "unit/tv/control_test_bench.hpp"

namespace tv::test {
namespace {

namespace fs = std::filesystem;

struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(WildcardTest, MatchesWithoutRegardToLetterCase) {
    // '*' matches any run of characters, an empty one ("*.inc" against ".inc") and one holding
    // dots included. "*.*" still accepts a name with no dot. '?' takes exactly one character, and
    // a name with characters left over after the pattern does not match.
    const WildcardCase cases[] = {
        {"*.ASM", "boot.asm", true},
        {"*.ASM", "BOOT.ASM", true},
        {"*.asm", "Boot.Asm", true},
        {"*.ASM", "boot.asm.bak", false},
        {"*.ASM", "bootasm", false},
        {"*.*", "README", true},
        {"*", "x.y", true},
        {"?.c", "a.c", true},
        {"?.c", "ab.c", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"*.inc", ".inc", true},
        // Names are UTF-8: '?' is one character, however many bytes it takes.
        {"gr??e.asm",
         "gr\xC3\xBC\xC3\x9F"
         "e.asm",
         true},
        {"?.asm", "\xE6\x97\xA5.asm", true},
        {"??.asm", "\xC3\xBC.asm", false},
        {"*?\xC3\x9F"
         "e.*",
         "gr\xC3\xBC\xC3\x9F"
         "e.asm",
         true},
        {"*\xC3\xBC*",
         "gr\xC3\xBC\xC3\x9F"
         "e.asm",
         true},
    };
    for (const WildcardCase& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    // IsWild is true when the text holds a '*' or a '?', so a plain path is not wild.
    EXPECT_TRUE(IsWild("*.asm"));
    EXPECT_TRUE(IsWild("a?"));
    EXPECT_FALSE(IsWild("/home/a.asm"));
}

TEST(FilePathsTest, ExpandPathResolvesRelativeParts) {
    // The base directory ends with a slash, and relative names are resolved from it. For example,
    // "../b/c.asm" from "/work/src/" drops "src" and gives "/work/b/c.asm". ".." above the root
    // stays at "/", and letter case is kept as given.
    EXPECT_EQ(ExpandPath("a.asm", "/work/"), "/work/a.asm");
    EXPECT_EQ(ExpandPath("../b/c.asm", "/work/src/"), "/work/b/c.asm");
    EXPECT_EQ(ExpandPath("/x//y/./z", "/work/"), "/x/y/z");
    EXPECT_EQ(ExpandPath("sub/", "/work/"), "/work/sub/");
    EXPECT_EQ(ExpandPath("..", "/work/src/"), "/work/");
    EXPECT_EQ(ExpandPath("../..", "/a/"), "/");
    EXPECT_EQ(ExpandPath("", "/work/"), "/work/");
    EXPECT_EQ(ExpandPath("Mixed/Case.ASM", "/Home/"), "/Home/Mixed/Case.ASM");
    EXPECT_EQ(DirectoryOf("/a/b.c"), "/a/");
    EXPECT_EQ(NameOf("/a/b.c"), "b.c");
    // Only a dot in the last component counts, and only the last such dot.
    EXPECT_EQ(ExtensionOf("/a.d/b"), "");
    EXPECT_EQ(ExtensionOf("/a/b.tar.gz"), ".gz");
}

// A directory of sources: two .asm files in different letter case, a text
// file, a hidden file and two subdirectories.
class FileDialogTest : public ::testing::Test {
protected:
    FileDialogTest() {
        char pattern[] = "/tmp/kestrel-filedlg-XXXXXX";
        dir_ = mkdtemp(pattern);
        prefix_ = dir_.string() + "/";
        // Each file holds the single byte 'x', which is why the listed sizes are 1.
        for (const char* name : {"zeta.asm", "BOOT.ASM", "notes.txt", ".hidden.asm"})
            std::ofstream(prefix_ + name) << "x";
        fs::create_directory(prefix_ + "src");
        fs::create_directory(prefix_ + "Lib");
        std::ofstream(prefix_ + "src/inner.asm") << "x";
    }
    ~FileDialogTest() override { fs::remove_all(dir_); }

    // List gives the entries as they are shown, with a trailing slash on each directory.
    std::vector<std::string> Listed(const TFileDialog& d) { return d.FileList->List(); }

    fs::path dir_;
    std::string prefix_;
    ControlBench bench_;
};

TEST_F(FileDialogTest, ListsMatchingFilesInAnyCaseThenDirectories) {
    // ".hidden.asm" matches the wildcard yet is left out, and notes.txt does not match.
    // Directories follow the files whatever the wildcard, then "..", so At(2) is Lib.
    const TFileCollection files = ReadFileEntries(prefix_, "*.ASM");
    std::vector<std::string> names;
    for (const TSearchRec& r : files) names.push_back(r.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"BOOT.ASM", "zeta.asm", "Lib", "src", ".."}));
    EXPECT_FALSE(files.At(0).Directory);
    EXPECT_TRUE(files.At(2).Directory);
    EXPECT_EQ(files.At(0).Size, 1u);
}

TEST_F(FileDialogTest, TheRootHasNoParentEntry) {
    // A wildcard that matches nothing leaves only the directories, and "/" gives none named "..".
    const TFileCollection files = ReadFileEntries("/", "*.nothing-matches");
    for (const TSearchRec& r : files) EXPECT_NE(r.Name, "..");
}

TEST_F(FileDialogTest, OpensOnTheWildcardsDirectoryWithTheWildcardTyped) {
    TFileDialog d(prefix_ + "*.ASM", "Open file", "~N~ame", fdOpenButton | fdHelpButton, 41);
    // The wildcard path is split into Directory, with its trailing slash, and WildCard, while the
    // name input keeps the full path as given.
    EXPECT_EQ(d.Directory, prefix_);
    EXPECT_EQ(d.WildCard, "*.ASM");
    EXPECT_EQ(d.FileName->Data, prefix_ + "*.ASM");
    EXPECT_EQ(Listed(d), (std::vector<std::string>{"BOOT.ASM", "zeta.asm", "Lib/", "src/", "../"}));
    EXPECT_EQ(d.InfoPane->Path, prefix_ + "*.ASM");
}

TEST_F(FileDialogTest, ShowsItsControlsAndButtons) {
    TFileDialog d(prefix_ + "*.ASM", "Open file", "~N~ame", fdOpenButton | fdHelpButton, 41);
    bench_.Then([&] {
        EXPECT_TRUE(bench_.ScreenContains(" Open file "));
        EXPECT_TRUE(bench_.ScreenContains(" Name"));
        EXPECT_TRUE(bench_.ScreenContains(" Files"));
        EXPECT_TRUE(bench_.ScreenContains("Open"));
        EXPECT_TRUE(bench_.ScreenContains("Cancel"));
        EXPECT_TRUE(bench_.ScreenContains("Help"));
        EXPECT_TRUE(bench_.ScreenContains(" BOOT.ASM"));
        EXPECT_TRUE(bench_.ScreenContains(" src/"));
        bench_.Key(kbEsc);
    });
    EXPECT_EQ(bench_.Run(d), cmCancel);
}

TEST_F(FileDialogTest, TypingAFileNameGivesItsFullPath) {
    TFileDialog d(prefix_ + "*.ASM", "Open file", "~N~ame", fdOpenButton, 41);
    // The name is resolved against Directory, and with fdOpenButton Enter ends the run with
    // cmFileOpen.
    bench_.Text("zeta.asm\r");
    EXPECT_EQ(bench_.Run(d), cmFileOpen);
    EXPECT_EQ(d.GetFileName(), prefix_ + "zeta.asm");
}

struct DefaultExtensionCase {
    const char* typed;
    const char* expected;
};

TEST_F(FileDialogTest, ANameWithoutExtensionGetsTheWildcardsOne) {
    // GetFileName works here without a run, reading whatever text FileName holds at that moment.
    TFileDialog d(prefix_ + "*.ASM", "Save", "~N~ame", fdOKButton | fdNoLoadDir, 41);
    // A name in mixed case such as "Mixed" gets the lower-case extension, and a name that already
    // has an extension is left as typed.
    const DefaultExtensionCase cases[] = {
        {"BOOT", "BOOT.ASM"},                       // existing files, whatever the wildcard's case
        {"zeta", "zeta.asm"}, {"boot", "boot.asm"}, // the name typed is never changed in case
        {"new", "new.asm"},                         // a new file's extension follows the name's case
        {"NEW", "NEW.ASM"},   {"Mixed", "Mixed.asm"}, {"notes.txt", "notes.txt"},
    };
    for (const DefaultExtensionCase& c : cases) {
        d.FileName->SetText(c.typed);
        EXPECT_EQ(d.GetFileName(), prefix_ + c.expected) << c.typed;
    }
}

TEST_F(FileDialogTest, TypingADirectoryOrAWildcardListsIt) {
    TFileDialog d(prefix_ + "*.ASM", "Open file", "~N~ame", fdOpenButton, 41);
    // "src" names a directory, so Enter lists it instead of ending the run. src holds only
    // inner.asm and has no subdirectory.
    bench_.Text("src\r");
    bench_.Then([&] {
        EXPECT_EQ(d.Directory, prefix_ + "src/");
        EXPECT_EQ(Listed(d), (std::vector<std::string>{"inner.asm", "../"}));
        // The list has the focus now and the name shows its first entry.
        EXPECT_EQ(d.FileName->Data, "inner.asm");
        bench_.Key(kbAltN);
        bench_.Text("../*.txt\r");
    });
    bench_.Then([&] {
        EXPECT_EQ(d.Directory, prefix_);
        EXPECT_EQ(d.WildCard, "*.txt");
        EXPECT_EQ(Listed(d), (std::vector<std::string>{"notes.txt", "Lib/", "src/", "../"}));
        bench_.Key(kbEsc);
    });
    EXPECT_EQ(bench_.Run(d), cmCancel);
}

TEST_F(FileDialogTest, TheListIsWalkedByKeys) {
    TFileDialog d(prefix_ + "*.ASM", "Open file", "~N~ame", fdOpenButton, 41);
    // Files list: BOOT.ASM zeta.asm Lib/ src/ ../ in two columns of eight.
    bench_.Keys({kbAltF, kbDown, kbDown, kbDown, kbEnter});
    // Three Downs from BOOT.ASM reached src/, the fourth entry, and Enter on a directory entered
    // it. In src one Down reaches "../".
    bench_.Then([&] {
        EXPECT_EQ(d.Directory, prefix_ + "src/");
        bench_.Keys({kbDown, kbEnter}); // "../"
    });
    bench_.Then([&] {
        EXPECT_EQ(d.Directory, prefix_);
        // Typing a letter in the list moves the focus to an entry that starts with it.
        bench_.Keys({'z', kbEnter}); // typing finds "zeta.asm"
    });
    EXPECT_EQ(bench_.Run(d), cmFileOpen);
    EXPECT_EQ(d.GetFileName(), prefix_ + "zeta.asm");
}

TEST_F(FileDialogTest, TheListIsWalkedByMouse) {
    TFileDialog d(prefix_ + "*.ASM", "Open file", "~N~ame", fdOpenButton, 41);
    bench_.Then([&] {
        // Column 2, row 3 is the fourth entry of the first column, src/, and in src row 0 is
        // inner.asm. A double click on a file ends the run with cmOK, not the cmFileOpen that
        // Enter gives.
        const TPoint src = d.FileList->MakeGlobal({2, 3});
        bench_.Click(src.x, src.y, true);
    });
    bench_.Then([&] {
        EXPECT_EQ(d.Directory, prefix_ + "src/");
        const TPoint inner = d.FileList->MakeGlobal({2, 0});
        bench_.Click(inner.x, inner.y, true);
    });
    EXPECT_EQ(bench_.Run(d), cmOK);
    EXPECT_EQ(d.GetFileName(), prefix_ + "src/inner.asm");
}

TEST_F(FileDialogTest, TheInfoPaneShowsTheFocusedEntry) {
    TFileDialog d(prefix_ + "*.ASM", "Open file", "~N~ame", fdOpenButton, 41);
    bench_.Keys({kbAltF, kbDown});
    bench_.Then([&] {
        // FileBlock follows the list's focus, and the pane's second row shows that entry's name
        // and its size, 1.
        EXPECT_EQ(d.InfoPane->FileBlock.Name, "zeta.asm");
        const TPoint pane = d.InfoPane->MakeGlobal({0, 1});
        const std::string row = bench_.Row(pane.y);
        EXPECT_NE(row.find(" zeta.asm "), std::string::npos);
        EXPECT_NE(row.find(" 1 "), std::string::npos);
        bench_.Key(kbEsc);
    });
    bench_.Run(d);
}

TEST_F(FileDialogTest, AMissingDirectoryIsReported) {
    TFileDialog d(prefix_ + "*.ASM", "Open file", "~N~ame", fdOpenButton, 41);
    // The error box appears; Enter closes it and Esc then cancels the dialog.
    bench_.Text("nowhere/*.asm\r");
    bench_.Then([&] {
        EXPECT_TRUE(bench_.ScreenContains("Invalid drive or directory."));
        bench_.Keys({kbEnter, kbEsc});
    });
    EXPECT_EQ(bench_.Run(d), cmCancel);
}

TEST(FileTimeTest, FormatsAsMonthDayYearAndTwelveHourTime) {
    std::tm tm{};
    // tm_year counts from 1900, so 94 is 1994, and tm_mon counts from 0, so 0 is January. tm_isdst
    // = -1 lets mktime settle daylight saving, so the local time stays as set.
    tm.tm_year = 94;
    tm.tm_mon = 0;
    tm.tm_mday = 31;
    tm.tm_hour = 14;
    tm.tm_min = 5;
    tm.tm_isdst = -1;
    EXPECT_EQ(FormatFileTime(std::mktime(&tm)), "Jan 31, 1994   2:05pm");
    // The hour is right-aligned in two columns: 2 gets three leading spaces and 12 gets two. Hour
    // 0 shows as 12am.
    tm.tm_hour = 0;
    EXPECT_EQ(FormatFileTime(std::mktime(&tm)), "Jan 31, 1994  12:05am");
}

} // namespace
} // namespace tv::test
