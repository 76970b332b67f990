// Saving a file that has other hard links: every name keeps seeing the one
// file, now with the new text, and the old text is safe in the ".BAK" copy
// (or, without backups, in a copy that goes once the save is done).

#include <sys/stat.h>

#include <filesystem>

#include "editor/editor_dialog_codes.hpp"
#include "unit/editor/editor_file_fixture.hpp"
#include "unit/sys/file_test_support.hpp"

namespace kestrel::test {
namespace {

// Checks saving a file that has more than one hard link. InodeOf reads a path's inode through
// stat, or 0 if stat fails, so a test can show the saved file keeps its inode and every link still
// shares it. A parameterised case runs with and without backups and checks the directory listing
// it expects. Other tests check that shorter text truncates the linked file, that a failed write
// leaves the old bytes, and that a symlink to a hard-linked file is written through.
ino_t InodeOf(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

struct HardLinkCase {
    const char* name;
    bool backups;
    std::vector<std::string> names;
};

class HardLinkSaveTest : public FileEditorTest, public ::testing::WithParamInterface<HardLinkCase> {};

TEST_P(HardLinkSaveTest, EveryNameSeesTheNewText) {
    const HardLinkCase& c = GetParam();
    // Clearing efMakeBackup in the global flags turns backups off for this case only, since
    // EditorTest::SetUp resets the globals before each test.
    if (!c.backups) Editors().EditFlags &= static_cast<uint16_t>(~efMakeBackup);
    Write("prog.asm", "old\r\n");
    fs::create_directory(dir_ / "other");
    // The second name is placed in a subdirectory, so Names() lists "other" rather than that name.
    fs::create_hard_link(dir_ / "prog.asm", dir_ / "other" / "same.asm");
    // The inode is taken before opening, because the save has to keep it for both names to keep
    // seeing one file.
    const ino_t inode = InodeOf(dir_ / "prog.asm");

    auto e = Open("prog.asm");
    e->InsertText("new ", false);
    EXPECT_TRUE(e->Save());
    EXPECT_FALSE(e->Modified);
    EXPECT_TRUE(dialogs_.requests.empty());

    EXPECT_EQ(Read("prog.asm"), "new old\r\n");
    EXPECT_EQ(Read("other/same.asm"), "new old\r\n");
    EXPECT_EQ(InodeOf(dir_ / "prog.asm"), inode);
    EXPECT_EQ(fs::hard_link_count(dir_ / "prog.asm"), 2u);
    // Without backups the listing has no extra name, so no copy of the old text is left behind.
    EXPECT_EQ(Names(), c.names);
    if (c.backups) {
        EXPECT_EQ(Read("prog.BAK"), "old\r\n");
        // The backup is a file of its own, not one more link to the saved file.
        EXPECT_NE(InodeOf(dir_ / "prog.BAK"), inode);
    }
}

INSTANTIATE_TEST_SUITE_P(File, HardLinkSaveTest,
                         ::testing::Values(HardLinkCase{"WithBackup", true, {"other", "prog.BAK", "prog.asm"}},
                                           HardLinkCase{"WithoutBackup", false, {"other", "prog.asm"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileEditorTest, ShorterTextWrittenInPlaceLeavesNoOldTail) {
    Write("prog.asm", "a long old line\r\n");
    fs::create_hard_link(dir_ / "prog.asm", dir_ / "same.asm");
    auto e = Open("prog.asm");
    e->SetCaret(0, 0);
    // Removing 10 of the 17 bytes leaves " line\r\n", which is 7 bytes. The link reading exactly
    // that shows the old tail was cut off.
    e->DeleteRange(0, 10, false);
    EXPECT_TRUE(e->Save());
    EXPECT_EQ(Read("same.asm"), " line\r\n");
}

TEST_F(FileEditorTest, AFailedWriteInPlaceGivesTheFileItsOldTextBack) {
    Editors().EditFlags &= static_cast<uint16_t>(~efMakeBackup);
    Write("prog.asm", "old");
    fs::create_hard_link(dir_ / "prog.asm", dir_ / "same.asm");
    auto e = Open("prog.asm");
    e->InsertText(std::string(5000, 'x'), false);
    bool saved = true;
    {
        // Inside this block files are limited to 1000 bytes, so the 5003-byte text cannot be
        // written.
        testing::ScopedFileSizeLimit diskFull{1000};
        saved = e->Save();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgWriteError});
    EXPECT_TRUE(e->Modified);
    EXPECT_EQ(Read("same.asm"), "old");
    // Only the two link names remain, so neither a temporary file nor a backup is left behind.
    EXPECT_EQ(Names(), (std::vector<std::string>{"prog.asm", "same.asm"}));
}

TEST_F(FileEditorTest, ALinkToAFileWithHardLinksWritesThatFileInPlace) {
    Editors().EditFlags &= static_cast<uint16_t>(~efMakeBackup);
    Write("real.asm", "old");
    fs::create_hard_link(dir_ / "real.asm", dir_ / "same.asm");
    // The symlink's target is relative. The save has to follow it, keep the symlink itself, and
    // write the file that also has the hard link.
    fs::create_symlink("real.asm", dir_ / "link.asm");
    auto e = Open("link.asm");
    e->InsertText("x", false);
    EXPECT_TRUE(e->Save());
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.asm"));
    EXPECT_EQ(Read("same.asm"), "xold");
    EXPECT_EQ(Names(), (std::vector<std::string>{"link.asm", "real.asm", "same.asm"}));
}

} // namespace
} // namespace kestrel::test
