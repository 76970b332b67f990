/*
 * Tests WriteFileSafely, which writes a whole file from a string or a list of pieces and answers
 * Written, CreateFailed or WriteFailed. SafeWriteOptions pair a LinkHandling, which decides
 * whether a symbolic link at the name is replaced or written through, with an optional backup
 * extension. The tests check that a failure leaves the old file and no temporary file behind, that
 * permissions are kept, and how backups, planted links and pipes, directories and hard links are
 * treated. The fixture gives each test its own directory and target, and Names() lists every entry
 * so that stray temporary files show.
 */
#include "sys/safe_file_write.hpp"

#include "unit/sys/file_test_support.hpp"
#include "unit/sys/planted_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::AnswerOfCallThatMayBlock;
using testing::Plant;
using testing::Planted;
using testing::ReadFile;
using testing::ScopedFileSizeLimit;
using testing::SortedNames;
using testing::TemporaryDirectory;
using testing::WriteFile;

// No backup extension: kProgramFile replaces a link at the name with a file of its own, while
// kUserFile writes through it to its target.
const SafeWriteOptions kProgramFile{LinkHandling::ReplaceTheName, {}};
const SafeWriteOptions kUserFile{LinkHandling::WriteThrough, {}};

class SafeFileWriteTest : public ::testing::Test {
protected:
    std::vector<std::string> Names() const { return SortedNames(dir_.Path()); }

    TemporaryDirectory dir_;
    // Initialised after dir_, whose declaration comes first.
    std::string target_ = dir_.File("FILE.TXT");
};

TEST_F(SafeFileWriteTest, CreatesTheFileWithTheUsualPermissions) {
    // The umask is set only around the call and then restored; a new file is expected as 0666 &
    // ~022 = 0644.
    const mode_t previous = ::umask(022);
    const auto result = WriteFileSafely(target_, "new\r\n");
    ::umask(previous);
    ASSERT_EQ(result, SafeWriteResult::Written);
    EXPECT_EQ(ReadFile(target_), "new\r\n");
    EXPECT_EQ(fs::status(target_).permissions(), fs::perms(0644));
    EXPECT_EQ(Names(), std::vector<std::string>{"FILE.TXT"});
}

TEST_F(SafeFileWriteTest, WritesThePiecesOneAfterTheOther) {
    // The empty middle piece adds nothing.
    const std::string_view pieces[] = {"before the gap, ", "", "after it"};
    ASSERT_EQ(WriteFileSafely(target_, pieces), SafeWriteResult::Written);
    EXPECT_EQ(ReadFile(target_), "before the gap, after it");
}

TEST_F(SafeFileWriteTest, ReplacesTheFileKeepingItsPermissions) {
    // The old text is longer, so a leftover tail would show in the read-back.
    WriteFile(target_, "old and longer");
    fs::permissions(target_, fs::perms(0640));
    ASSERT_EQ(WriteFileSafely(target_, "new"), SafeWriteResult::Written);
    EXPECT_EQ(ReadFile(target_), "new");
    EXPECT_EQ(fs::status(target_).permissions(), fs::perms(0640));
    EXPECT_EQ(Names(), std::vector<std::string>{"FILE.TXT"});
}

TEST_F(SafeFileWriteTest, AFullDiskKeepsTheOldFileAndLeavesNoTemporaryFile) {
    WriteFile(target_, "old");
    SafeWriteResult result = SafeWriteResult::Written;
    {
        // A 16-byte limit makes the 100-byte write fail partway through.
        ScopedFileSizeLimit diskFull{16};
        result = WriteFileSafely(target_, std::string(100, 'x'));
    }
    EXPECT_EQ(result, SafeWriteResult::WriteFailed);
    EXPECT_EQ(ReadFile(target_), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"FILE.TXT"});
}

TEST_F(SafeFileWriteTest, AReadOnlyFileOrDirectoryIsLeftAlone) {
    WriteFile(target_, "old");
    // A read-only file gives CreateFailed and keeps its text, even though its directory is
    // writable.
    fs::permissions(target_, fs::perms(0444));
    EXPECT_EQ(WriteFileSafely(target_, "new"), SafeWriteResult::CreateFailed);
    EXPECT_EQ(ReadFile(target_), "old");

    fs::permissions(target_, fs::perms(0644));
    fs::permissions(dir_.Path(), fs::perms(0555));
    const auto result = WriteFileSafely(target_, "new");
    // Write access to the directory comes back before any check, so the temporary directory can
    // still be removed if a check fails.
    fs::permissions(dir_.Path(), fs::perms(0755));
    EXPECT_EQ(result, SafeWriteResult::CreateFailed);
    EXPECT_EQ(ReadFile(target_), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"FILE.TXT"});
}

TEST_F(SafeFileWriteTest, AnEmptyNameOrAMissingDirectoryFails) {
    EXPECT_EQ(WriteFileSafely("", "new"), SafeWriteResult::CreateFailed);
    EXPECT_EQ(WriteFileSafely(dir_.File("no/such/FILE.TXT"), "new"), SafeWriteResult::CreateFailed);
    // Nothing at all is created in either case.
    EXPECT_TRUE(Names().empty());
}

TEST_F(SafeFileWriteTest, TheOldContentsBecomeTheBackup) {
    WriteFile(target_, "old");
    WriteFile(dir_.File("FILE.BAK"), "older");
    // The backup name is the target's with ".BAK" in place of its extension, and the older backup
    // is expected to be overwritten with "old".
    ASSERT_EQ(WriteFileSafely(target_, "new", {LinkHandling::WriteThrough, ".BAK"}), SafeWriteResult::Written);
    EXPECT_EQ(ReadFile(target_), "new");
    EXPECT_EQ(ReadFile(dir_.File("FILE.BAK")), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.BAK", "FILE.TXT"}));
}

TEST_F(SafeFileWriteTest, ABackupNeedsAnOldFileAndAnotherName) {
    // With no old file there is nothing to back up, so no .BAK appears.
    ASSERT_EQ(WriteFileSafely(target_, "new", {LinkHandling::WriteThrough, ".BAK"}), SafeWriteResult::Written);
    EXPECT_EQ(Names(), std::vector<std::string>{"FILE.TXT"});

    const std::string backupItself = dir_.File("OLD.BAK");
    WriteFile(backupItself, "old");
    // The backup name would be the target's own name, so no backup is made and only the file is
    // rewritten.
    ASSERT_EQ(WriteFileSafely(backupItself, "new", {LinkHandling::WriteThrough, ".BAK"}), SafeWriteResult::Written);
    EXPECT_EQ(ReadFile(backupItself), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.TXT", "OLD.BAK"}));
}

class PlantedBackupTest : public SafeFileWriteTest, public ::testing::WithParamInterface<Planted> {};

TEST_P(PlantedBackupTest, TheBackupReplacesWhatIsAtItsNameWithoutOpeningIt) {
    const std::string victim = dir_.File("victim");
    const std::string backup = dir_.File("FILE.BAK");
    WriteFile(victim, "victim");
    WriteFile(target_, "old");
    ASSERT_TRUE(Plant(GetParam(), backup, victim));

    // An empty answer means the call blocked, as opening a pipe that nobody reads would; comparing
    // with true needs an answer and success.
    const auto written = AnswerOfCallThatMayBlock([&] {
        return WriteFileSafely(target_, "new", {LinkHandling::WriteThrough, ".BAK"}) == SafeWriteResult::Written;
    });
    EXPECT_EQ(written, true);
    EXPECT_EQ(ReadFile(target_), "new");
    // symlink_status looks at the name itself: the link or pipe is replaced by a regular file
    // holding the old text, and the victim is never written.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(backup)));
    EXPECT_EQ(ReadFile(backup), "old");
    EXPECT_EQ(ReadFile(victim), "victim");
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.BAK", "FILE.TXT", "victim"}));
}

INSTANTIATE_TEST_SUITE_P(Names, PlantedBackupTest, ::testing::Values(Planted::LinkToVictim, Planted::Pipe),
                         [](const auto& info) { return std::string(info.param == Planted::Pipe ? "Pipe" : "Link"); });

// What is at the name decides, with the way links are handled.

struct PlantedCase {
    const char* name;
    Planted atTheName;
    LinkHandling links;
    SafeWriteResult result;
    // Whether the target name is still a symbolic link once the write is over.
    bool nameIsALinkAfterwards;
    // The text the victim file should hold afterwards.
    const char* victimAfterwards;
};

class PlantedNameTest : public SafeFileWriteTest, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedNameTest, IsReplacedFollowedOrLeftAlone) {
    const PlantedCase& c = GetParam();
    const std::string victim = dir_.File("victim");
    WriteFile(victim, "victim");
    ASSERT_TRUE(Plant(c.atTheName, target_, victim));

    const auto written = AnswerOfCallThatMayBlock([&] {
        return WriteFileSafely(target_, "new", {c.links, {}}) == SafeWriteResult::Written;
    });
    // Fails here rather than hanging when opening a planted pipe would block.
    ASSERT_TRUE(written.has_value()) << "the write blocked";
    EXPECT_EQ(*written, c.result == SafeWriteResult::Written);
    EXPECT_EQ(fs::is_symlink(target_), c.nameIsALinkAfterwards);
    EXPECT_EQ(ReadFile(victim), c.victimAfterwards);
    // A pipe left at the name is not read, since reading it would block.
    if (c.atTheName == Planted::Pipe) {
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(target_)));
    } else {
        EXPECT_EQ(ReadFile(target_), "new");
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.TXT", "victim"}));
}

// With ReplaceTheName, a link is replaced by a new file and the victim keeps its text; with
// WriteThrough, the link stays and the victim gets the new text. A pipe gives CreateFailed and
// stays, under either handling.
INSTANTIATE_TEST_SUITE_P(
    Names, PlantedNameTest,
    ::testing::Values(PlantedCase{"LinkReplaced", Planted::LinkToVictim, LinkHandling::ReplaceTheName,
                                  SafeWriteResult::Written, false, "victim"},
                      PlantedCase{"LinkFollowed", Planted::LinkToVictim, LinkHandling::WriteThrough,
                                  SafeWriteResult::Written, true, "new"},
                      PlantedCase{"PipeOfTheProgram", Planted::Pipe, LinkHandling::ReplaceTheName,
                                  SafeWriteResult::CreateFailed, false, "victim"},
                      PlantedCase{"PipeOfTheUser", Planted::Pipe, LinkHandling::WriteThrough,
                                  SafeWriteResult::CreateFailed, false, "victim"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeFileWriteTest, ALinkToAPipeIsNotFollowedIntoIt) {
    const std::string pipe = dir_.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(pipe, target_);
    const auto written = AnswerOfCallThatMayBlock(
        [&] { return WriteFileSafely(target_, "new", kUserFile) == SafeWriteResult::Written; });
    EXPECT_EQ(written, false);
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(SafeFileWriteTest, ADirectoryAtTheNameStays) {
    fs::create_directory(target_);
    // A directory gives CreateFailed under both link handlings and is not removed.
    EXPECT_EQ(WriteFileSafely(target_, "new", kProgramFile), SafeWriteResult::CreateFailed);
    EXPECT_EQ(WriteFileSafely(target_, "new", kUserFile), SafeWriteResult::CreateFailed);
    EXPECT_TRUE(fs::is_directory(target_));
    EXPECT_EQ(Names(), std::vector<std::string>{"FILE.TXT"});
}

TEST_F(SafeFileWriteTest, AFollowedLinkGetsTheTemporaryFileBesideItsTarget) {
    TemporaryDirectory elsewhere;
    const std::string real = elsewhere.File("real.txt");
    WriteFile(real, "old");
    fs::permissions(real, fs::perms(0600));
    fs::create_symlink(real, target_);
    // The link stays, the target keeps its 0600 mode, and the backup and any temporary file go
    // beside the target; nothing new appears beside the link.
    ASSERT_EQ(WriteFileSafely(target_, "new", {LinkHandling::WriteThrough, ".BAK"}), SafeWriteResult::Written);
    EXPECT_TRUE(fs::is_symlink(target_));
    EXPECT_EQ(ReadFile(real), "new");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms(0600));
    EXPECT_EQ(ReadFile(elsewhere.File("real.BAK")), "old");
    EXPECT_EQ(SortedNames(elsewhere.Path()), (std::vector<std::string>{"real.BAK", "real.txt"}));
    EXPECT_EQ(Names(), std::vector<std::string>{"FILE.TXT"});
}

TEST_F(SafeFileWriteTest, ALinkThatLoopsIsLeftAlone) {
    // The link points at its own name, so following it loops; the write fails and the link is
    // kept.
    fs::create_symlink("FILE.TXT", target_);
    EXPECT_EQ(WriteFileSafely(target_, "new", kUserFile), SafeWriteResult::CreateFailed);
    EXPECT_TRUE(fs::is_symlink(target_));
}

TEST_F(SafeFileWriteTest, AProgramFileWithOtherHardLinksGetsANewFileOfItsOwn) {
    WriteFile(target_, "old");
    fs::create_hard_link(target_, dir_.File("other"));
    // The name gets a new file of its own, while the other hard link keeps the old contents.
    ASSERT_EQ(WriteFileSafely(target_, "new", kProgramFile), SafeWriteResult::Written);
    EXPECT_EQ(ReadFile(target_), "new");
    EXPECT_EQ(ReadFile(dir_.File("other")), "old");
}

// A user's file with other hard links is rewritten in place.

ino_t InodeOf(const std::string& path) {
    struct stat status {};
    // Gives 0 when stat fails.
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(SafeFileWriteTest, AUserFileWithOtherHardLinksIsRewrittenInPlace) {
    WriteFile(target_, "old and longer");
    fs::create_hard_link(target_, dir_.File("other"));
    const ino_t inode = InodeOf(target_);
    // The inode is unchanged and the other link sees the new text, so the file was rewritten in
    // place and not replaced.
    ASSERT_EQ(WriteFileSafely(target_, "new", {LinkHandling::WriteThrough, ".BAK"}), SafeWriteResult::Written);
    EXPECT_EQ(ReadFile(target_), "new");
    EXPECT_EQ(ReadFile(dir_.File("other")), "new");
    EXPECT_EQ(InodeOf(target_), inode);
    // The backup is a copy: a link to the same file would now hold the new text.
    EXPECT_EQ(ReadFile(dir_.File("FILE.BAK")), "old and longer");
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.BAK", "FILE.TXT", "other"}));
}

TEST_F(SafeFileWriteTest, ARewriteInPlaceThatFailsPutsTheOldContentsBack) {
    WriteFile(target_, "old");
    fs::create_hard_link(target_, dir_.File("other"));
    SafeWriteResult result = SafeWriteResult::Written;
    {
        ScopedFileSizeLimit diskFull{16};
        // The 100 bytes cannot fit under the 16-byte limit; the failed rewrite in place must
        // restore "old" for every link and leave no extra file.
        result = WriteFileSafely(target_, std::string(100, 'x'), kUserFile);
    }
    EXPECT_EQ(result, SafeWriteResult::WriteFailed);
    EXPECT_EQ(ReadFile(dir_.File("other")), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.TXT", "other"}));
}

TEST_F(SafeFileWriteTest, NoRoomForTheSafetyCopyLeavesTheFileUntouched) {
    // The old contents are 100 bytes, so the copy kept of them cannot be written under the 16-byte
    // limit; the write is expected to give up with CreateFailed before touching the file.
    WriteFile(target_, std::string(100, 'o'));
    fs::create_hard_link(target_, dir_.File("other"));
    SafeWriteResult result = SafeWriteResult::Written;
    {
        ScopedFileSizeLimit diskFull{16};
        result = WriteFileSafely(target_, "new", kUserFile);
    }
    EXPECT_EQ(result, SafeWriteResult::CreateFailed);
    EXPECT_EQ(ReadFile(dir_.File("other")), std::string(100, 'o'));
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.TXT", "other"}));
}

} // namespace
} // namespace kestrel
