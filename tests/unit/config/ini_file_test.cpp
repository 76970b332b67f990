/*
 * Tests IniFile, which loads an INI file's lines into a cache, answers reads and writes from that
 * cache, and writes it back on Flush or Shutdown. Write-back replaces the file through a temporary
 * file made beside the target, follows symbolic links and keeps the file's permissions. It is
 * refused after a failed read, so a partial set never replaces the file. The path given to each
 * call selects the file: another base name writes pending changes and loads the other file, while
 * the same base name elsewhere keeps the cache and moves where it is written.
 */
#include "config/ini_file.hpp"

#include "unit/sys/file_test_support.hpp"
#include "unit/sys/planted_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::ScopedFileSizeLimit;
using testing::SortedNames;
using testing::TemporaryDirectory;
using testing::WriteFile;

class IniFileTest : public ::testing::Test {
protected:
    // ReadString returns the length it stored, so the helper checks it against the value's size,
    // using a maximum of 255.
    std::string Read(std::string_view section, std::string_view key, std::string_view defaultValue = "") {
        std::string value;
        const auto length = ini_.ReadString(path_, section, key, value, 255, defaultValue);
        EXPECT_EQ(length, value.size());
        return value;
    }
    std::int16_t ReadNumber(std::string_view section, std::string_view key, std::int16_t defaultValue) {
        std::int16_t value = 0;
        ini_.ReadInteger(path_, section, key, value, defaultValue);
        return value;
    }
    // Returns WriteString's status, which the tests expect to be 0 on success.
    int Write(std::string_view section, std::string_view key, std::string_view value) {
        return ini_.WriteString(path_, section, key, value);
    }
    // No temporary file was left behind.
    std::vector<std::string> Names() const { return SortedNames(dir_.Path()); }
    // After any write-back the directory must hold only this name, which shows that no temporary
    // file was left.
    const std::vector<std::string> kSettingsOnly{"KESTREL.INI"};

    TemporaryDirectory dir_;
    std::string path_ = dir_.File("KESTREL.INI");
    IniFile ini_;
};

// Nothing reaches the disk until Shutdown. Keys come out in the order they were first written,
// sections are separated by a blank line, and -2 is written in signed decimal.
TEST_F(IniFileTest, WithoutAFileReadsGiveDefaultsAndShutdownWritesTheSettings) {
    EXPECT_EQ(Read("ASSEMBLER", "PRIMARY_FILE", "none"), "none");
    EXPECT_EQ(ReadNumber("ENVIRONMENT", "EDITOR_OPTIONS", 3), 3);
    EXPECT_FALSE(ini_.ReadFailed());

    ini_.WriteInteger(path_, "ENVIRONMENT", "SCREEN_MODE", 1);
    Write("ASSEMBLER", "RUN_PARAMS", "/v Hello");
    ini_.WriteInteger(path_, "ENVIRONMENT", "EDITOR_OPTIONS", -2);
    Write("FILE_HISTORY", "FILE_1", "/home/u/Hello.asm");
    ini_.Shutdown();

    EXPECT_EQ(ReadFile(path_), "[ENVIRONMENT]\r\nSCREEN_MODE=1\r\nEDITOR_OPTIONS=-2\r\n"
                               "\r\n[ASSEMBLER]\r\nRUN_PARAMS=/v Hello\r\n"
                               "\r\n[FILE_HISTORY]\r\nFILE_1=/home/u/Hello.asm\r\n");
    EXPECT_EQ(Names(), kSettingsOnly);
    // Shutdown also unloads the cache.
    EXPECT_FALSE(ini_.IsLoaded());
}

// The maximum applies to the default as well: "default" cut to 3 gives "def".
TEST_F(IniFileTest, AStringIsCutToTheMaximumLength) {
    WriteFile(path_, "[DIRECTORIES]\r\nINCLUDE_DIR=" + std::string(200, 'i') + "\r\n");
    std::string value;
    EXPECT_EQ(ini_.ReadString(path_, "DIRECTORIES", "INCLUDE_DIR", value, 127, ""), 127u);
    EXPECT_EQ(value, std::string(127, 'i'));
    EXPECT_EQ(ini_.ReadString(path_, "DIRECTORIES", "OUTPUT_DIR", value, 3, "default"), 3u);
    EXPECT_EQ(value, "def");
}

// Values are parsed into 16 bits. A leading blank is allowed but a trailing one is not, and $
// marks hexadecimal. Decimal numbers wrap: 70000 minus 65536 is 4464, and -32769 becomes 32767.
// Anything up to 4294967295 wraps (to -1), while 4294967296, an empty value, a lone sign or a
// decimal point gives the default.
TEST_F(IniFileTest, IntegersAreReadAsSixteenBitValuesOrTheDefault) {
    const struct {
        std::string_view text;
        std::int16_t value;
    } cases[] = {
        {"abc", 7},         {" 1", 1},         {"1 ", 7},     {"$1", 1},       {"$7fff", 32767},
        {"-1", -1},         {"65535", -1},     {"$FFFF", -1}, {"70000", 4464}, {"-32769", 32767},
        {"4294967295", -1}, {"4294967296", 7}, {"", 7},       {"+", 7},        {"1.0", 7},
    };
    // Each case goes under its own key, K0, K1 and so on.
    std::string file = "[ENVIRONMENT]\r\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        file += "K" + std::to_string(i) + "=" + std::string{cases[i].text} + "\r\n";
    WriteFile(path_, file);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ReadNumber("ENVIRONMENT", "K" + std::to_string(i), 7), cases[i].value) << '"' << cases[i].text << '"';
    EXPECT_EQ(ReadNumber("ENVIRONMENT", "MISSING", -300), -300);
}

// "nil" in any case deletes the key, and the call returns 0 even when the key did not exist.
TEST_F(IniFileTest, NilDeletesAKeyWhateverItsCase) {
    WriteFile(path_, "[ASSEMBLER]\r\nRUN_PARAMS=-x\r\nOUTPUT_FORMAT=2\r\n");
    EXPECT_EQ(Write("ASSEMBLER", "RUN_PARAMS", "nil"), 0);
    EXPECT_EQ(Read("ASSEMBLER", "RUN_PARAMS"), "");
    EXPECT_EQ(Write("ASSEMBLER", "MISSING", "NiL"), 0);
    ini_.Shutdown();
    EXPECT_EQ(ReadFile(path_), "[ASSEMBLER]\r\nOUTPUT_FORMAT=2\r\n");
}

// The section name is matched without regard to case, so "b" removes [B], and the rewrite keeps a
// blank line before [C].
TEST_F(IniFileTest, NilKeyAndValueDeleteTheWholeSection) {
    WriteFile(path_, "[A]\r\nX=1\r\n[B]\r\nY=2\r\n[C]\r\nZ=3\r\n");
    Write("b", "NIL", "nil");
    Write("MISSING", "NIL", "NIL"); // no such section: nothing happens
    ini_.Shutdown();
    EXPECT_EQ(ReadFile(path_), "[A]\r\nX=1\r\n\r\n[C]\r\nZ=3\r\n");
}

// A plain write only touches the cache, so the file does not exist yet. nil for all three forces
// the write now and leaves the cache loaded. When the path is a directory, the forced write
// returns nonzero, sets WriteFailed and leaves the directory as it is.
TEST_F(IniFileTest, NilEverywhereWritesTheFileNow) {
    Write("A", "X", "1");
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(Write("nil", "Nil", "NIL"), 0);
    EXPECT_EQ(ReadFile(path_), "[A]\r\nX=1\r\n");
    EXPECT_TRUE(ini_.IsLoaded());

    fs::remove(path_);
    fs::create_directory(path_);
    EXPECT_NE(Write("NIL", "NIL", "NIL"), 0);
    EXPECT_TRUE(ini_.WriteFailed());
    EXPECT_TRUE(fs::is_directory(path_));
}

// Shutdown rewrites the file even when nothing changed. Comments, loose lines and lines without
// '=' are kept, blank lines are dropped, and a single blank line goes before each section that is
// not first. LF becomes CR LF, and the trailing \x1A byte is dropped.
TEST_F(IniFileTest, ARewriteNormalisesTheLayoutEvenWithoutChanges) {
    WriteFile(path_, "; KESTREL settings\nloose line\n[ENVIRONMENT]\n\n\nSCREEN_MODE=1\n; keep me\n"
                     "\n\n\n[ASSEMBLER]\nOUTPUT_FORMAT=0\nno equals sign\n\x1A");
    EXPECT_EQ(ReadNumber("ENVIRONMENT", "SCREEN_MODE", 0), 1);
    ini_.Shutdown();
    EXPECT_EQ(ReadFile(path_), "; KESTREL settings\r\nloose line\r\n"
                               "\r\n[ENVIRONMENT]\r\nSCREEN_MODE=1\r\n; keep me\r\n"
                               "\r\n[ASSEMBLER]\r\nOUTPUT_FORMAT=0\r\nno equals sign\r\n");
}

// The file is read only once, so the outside edit is neither seen nor kept: Shutdown writes back
// the cached X=1.
TEST_F(IniFileTest, TheCachedLinesWinOverChangesMadeByOthers) {
    WriteFile(path_, "[A]\r\nX=1\r\n");
    EXPECT_EQ(Read("A", "X"), "1");
    WriteFile(path_, "[A]\r\nX=2\r\n");
    EXPECT_EQ(Read("A", "X"), "1");
    ini_.Shutdown();
    EXPECT_EQ(ReadFile(path_), "[A]\r\nX=1\r\n");
}

// Once the cache is unloaded, Shutdown has nothing to write.
TEST_F(IniFileTest, ASecondShutdownDoesNothing) {
    Write("A", "X", "1");
    ini_.Shutdown();
    WriteFile(path_, "edited after shutdown");
    ini_.Shutdown();
    EXPECT_EQ(ReadFile(path_), "edited after shutdown");
}

// The first read after Shutdown loads the file again.
TEST_F(IniFileTest, UseAfterShutdownReadsTheFileAfresh) {
    Write("A", "X", "1");
    ini_.Shutdown();
    WriteFile(path_, "[A]\r\nX=2\r\n");
    EXPECT_EQ(Read("A", "X"), "2");
}

// The mask 07777 leaves only the permission bits, which must still be 0640 on the replacement
// file.
TEST_F(IniFileTest, TheFilesPermissionsAreKept) {
    WriteFile(path_, "[A]\r\nX=1\r\n");
    ::chmod(path_.c_str(), 0640);
    Write("A", "X", "2");
    ini_.Shutdown();
    EXPECT_EQ(ReadFile(path_), "[A]\r\nX=2\r\n");
    struct stat status {};
    ASSERT_EQ(::stat(path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// Path keeps the case of the name it was given.
TEST_F(IniFileTest, ThePathIsKeptAsGiven) {
    const std::string lowerCase = dir_.File("kestrel.ini");
    std::string value;
    ini_.ReadString(lowerCase, "A", "X", value, 255, "");
    EXPECT_EQ(ini_.Path(), lowerCase);
}

// A settings file the user linked elsewhere (a dotfiles folder, say) stays
// a link, and the file it leads to gets the settings.

struct LinkedIniCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links; // name in dir -> link text
    // false makes the link dangling, because the target is never written.
    bool targetExists;
};

class LinkedIniFileTest : public IniFileTest, public ::testing::WithParamInterface<LinkedIniCase> {};

TEST_P(LinkedIniFileTest, IsWrittenThroughTheLink) {
    const LinkedIniCase& c = GetParam();
    fs::create_directory(dir_.File("dotfiles"));
    const std::string real = dir_.File("dotfiles/kestrel.ini");
    if (c.targetExists) WriteFile(real, "[A]\r\nX=1\r\n");
    // "ABSOLUTE" is replaced by real's full path. Links are made in order, so KESTREL.INI may
    // point at middle before middle exists.
    for (const auto& [name, text] : c.links) fs::create_symlink(text == "ABSOLUTE" ? real : text, dir_.File(name));

    Write("A", "X", "2");
    ini_.Shutdown();

    EXPECT_FALSE(ini_.WriteFailed());
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(ReadFile(real), "[A]\r\nX=2\r\n");
    // The temporary file was made beside the target, and is gone.
    EXPECT_EQ(SortedNames(dir_.File("dotfiles")), std::vector<std::string>{"kestrel.ini"});
    // The 1 counts the dotfiles directory, so nothing but the links sits beside it.
    EXPECT_EQ(SortedNames(dir_.Path()).size(), 1 + c.links.size());
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedIniFileTest,
    ::testing::Values(LinkedIniCase{"Absolute", {{"KESTREL.INI", "ABSOLUTE"}}, true},
                      LinkedIniCase{"Relative", {{"KESTREL.INI", "dotfiles/kestrel.ini"}}, true},
                      LinkedIniCase{"LinkToALink", {{"KESTREL.INI", "middle"}, {"middle", "ABSOLUTE"}}, true},
                      // A link made before the first run: the settings go where it leads.
                      LinkedIniCase{"Dangling", {{"KESTREL.INI", "dotfiles/kestrel.ini"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The link leads only back to itself, so no target can be found, Flush fails, and the link is left
// in place.
TEST_F(IniFileTest, ALinkThatLeadsToItselfIsNotReplaced) {
    fs::create_symlink("KESTREL.INI", path_);
    Write("A", "X", "2");
    EXPECT_FALSE(ini_.Flush());
    EXPECT_TRUE(fs::is_symlink(path_));
}

// The settings may only be replaced by a complete set.

TEST_F(IniFileTest, AFileThatIsADirectoryIsNeverReplaced) {
    fs::create_directory(path_);
    // Reading a directory fails and gives the default, and ReadFailed stays set from then on.
    EXPECT_EQ(ReadNumber("ENVIRONMENT", "SCREEN_MODE", 0), 0);
    EXPECT_TRUE(ini_.ReadFailed());
    Write("ENVIRONMENT", "SCREEN_MODE", "1");
    EXPECT_EQ(ReadNumber("ENVIRONMENT", "SCREEN_MODE", 0), 1); // the session still sees its change
    EXPECT_FALSE(ini_.Flush());
    ini_.Shutdown();
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_EQ(Names(), kSettingsOnly);
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverReplaced) {
    // With a FIFO, the read also fails, so the later write is never flushed over it.
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    EXPECT_EQ(Read("A", "X", "d"), "d"); // and no waiting for a writer
    EXPECT_TRUE(ini_.ReadFailed());
    Write("A", "X", "1");
    ini_.Shutdown();
    EXPECT_TRUE(fs::is_fifo(path_));
    EXPECT_EQ(Names(), kSettingsOnly);
}

TEST_F(IniFileTest, AFileReadOnlyInPartIsNeverReplaced) {
    WriteFile(path_, "[A]\r\nX=1\r\nY=2\r\n");
    // The reader callback returns the first half of the file with Failed. That text must be
    // ignored, so X reads as the default and not 1.
    IniFile partial{[](const std::string&) { return FileReadResult{FileReadStatus::Failed, "[A]\r\nX=1\r\n"}; }};
    std::string value;
    partial.ReadString(path_, "A", "X", value, 255, "default");
    EXPECT_EQ(value, "default");
    EXPECT_TRUE(partial.ReadFailed());
    partial.WriteString(path_, "A", "Z", "3");
    EXPECT_FALSE(partial.Flush());
    partial.Shutdown();
    EXPECT_EQ(ReadFile(path_), "[A]\r\nX=1\r\nY=2\r\n");
    EXPECT_EQ(Names(), kSettingsOnly);
}

// The directory's permissions are restored before the expectations, so TemporaryDirectory can
// still remove it even when a check fails.
TEST_F(IniFileTest, AReadOnlyDirectoryKeepsTheOldFile) {
    WriteFile(path_, "[A]\r\nX=1\r\n");
    Write("A", "X", "2");
    fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    const bool flushed = ini_.Flush();
    fs::permissions(dir_.Path(), fs::perms::owner_all);
    EXPECT_FALSE(flushed);
    EXPECT_TRUE(ini_.WriteFailed());
    EXPECT_EQ(ReadFile(path_), "[A]\r\nX=1\r\n");
    EXPECT_EQ(Names(), kSettingsOnly);
}

// Flush succeeds with a directory named KESTREL.TMP present, and that directory is left untouched.
TEST_F(IniFileTest, WhatOthersPutAtTheOldTemporaryNameIsNotInTheWay) {
    WriteFile(path_, "[A]\r\nX=1\r\n");
    fs::create_directory(dir_.File("KESTREL.TMP"));
    Write("A", "X", "2");
    EXPECT_TRUE(ini_.Flush());
    EXPECT_EQ(ReadFile(path_), "[A]\r\nX=2\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"KESTREL.INI", "KESTREL.TMP"}));
}

// The 200-character value pushes the file past the 64-byte limit. The limit ends with the block,
// and the cache still holds the change, so the second Flush writes it.
TEST_F(IniFileTest, AFullDiskKeepsTheOldFileAndRemovesTheTemporaryFile) {
    WriteFile(path_, "[A]\r\nX=1\r\n");
    Write("A", "LONG", std::string(200, 'x'));
    bool flushed = true;
    {
        ScopedFileSizeLimit diskFull{64};
        flushed = ini_.Flush();
    }
    EXPECT_FALSE(flushed);
    EXPECT_EQ(ReadFile(path_), "[A]\r\nX=1\r\n");
    EXPECT_EQ(Names(), kSettingsOnly);
    // Room again: the next attempt succeeds.
    EXPECT_TRUE(ini_.Flush());
    EXPECT_EQ(ReadFile(path_), "[A]\r\nX=1\r\nLONG=" + std::string(200, 'x') + "\r\n");
}

// With an empty path, reads give the default and Flush reports failure.
TEST_F(IniFileTest, AnEmptyPathReadsDefaultsAndWritesNothing) {
    std::string value;
    ini_.ReadString("", "A", "X", value, 255, "d");
    EXPECT_EQ(value, "d");
    ini_.WriteString("", "A", "X", "1");
    EXPECT_FALSE(ini_.Flush());
}

// Flush with nothing loaded succeeds, and Shutdown creates no file.
TEST_F(IniFileTest, FlushingBeforeAnyUseHasNothingToDo) {
    EXPECT_TRUE(ini_.Flush());
    ini_.Shutdown();
    EXPECT_FALSE(fs::exists(path_));
}

// Switching files.

TEST_F(IniFileTest, AnotherBaseNameWritesPendingChangesBackAndLoadsTheOtherFile) {
    // The pending "mine" is written to KESTREL.INI before OTHER.INI is loaded.
    const std::string other = dir_.File("OTHER.INI");
    WriteFile(other, "[A]\r\nX=other\r\n");
    Write("A", "X", "mine");
    std::string value;
    ini_.ReadString(other, "A", "X", value, 255, "");
    EXPECT_EQ(value, "other");
    EXPECT_EQ(ini_.Path(), other);
    EXPECT_EQ(ReadFile(path_), "[A]\r\nX=mine\r\n");
}

TEST_F(IniFileTest, AnotherBaseNameWithoutChangesLeavesTheOldFileAsItIs) {
    // The old file has LF ends and a trailing blank line, and it is still byte for byte the same,
    // because nothing was pending.
    WriteFile(path_, "[A]\nX=1\n\n");
    EXPECT_EQ(Read("A", "X"), "1");
    std::string value;
    ini_.ReadString(dir_.File("OTHER.INI"), "A", "X", value, 255, "");
    EXPECT_EQ(ReadFile(path_), "[A]\nX=1\n\n");
}

// The cached "mine" wins over the moved file's "theirs", and only the new location is written.
TEST_F(IniFileTest, TheSameBaseNameElsewhereKeepsTheLinesAndMovesTheFile) {
    TemporaryDirectory elsewhere;
    const std::string moved = elsewhere.File("KESTREL.INI");
    WriteFile(moved, "[A]\r\nX=theirs\r\n");
    Write("A", "X", "mine");
    std::string value;
    ini_.ReadString(moved, "A", "X", value, 255, "");
    EXPECT_EQ(value, "mine");
    EXPECT_EQ(ini_.Path(), moved);
    ini_.Shutdown();
    EXPECT_EQ(ReadFile(moved), "[A]\r\nX=mine\r\n");
    EXPECT_FALSE(fs::exists(path_));
}

} // namespace
} // namespace kestrel
