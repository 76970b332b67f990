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

const SafeWriteOptions kProgramFile{LinkHandling::ReplaceTheName, {}};
const SafeWriteOptions kUserFile{LinkHandling::WriteThrough, {}};

class SafeFileWriteTest : public ::testing::Test {
protected:
    std::vector<std::string> Names() const { return SortedNames(dir.Path()); }

    TemporaryDirectory dir;
    std::string target = dir.File("FILE.TXT");
};

TEST_F(SafeFileWriteTest, CreatesTheFileWithTheUsualPermissions) {
    const mode_t previous = ::umask(022);
    const auto result = WriteFileSafely(target, "new\r\n");
    ::umask(previous);
    ASSERT_EQ(result, SafeWriteResult::Written);
    EXPECT_EQ(ReadFile(target), "new\r\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0644));
    EXPECT_EQ(Names(), std::vector<std::string>{"FILE.TXT"});
}

TEST_F(SafeFileWriteTest, WritesThePiecesOneAfterTheOther) {
    const std::string_view pieces[] = {"before the gap, ", "", "after it"};
    ASSERT_EQ(WriteFileSafely(target, pieces), SafeWriteResult::Written);
    EXPECT_EQ(ReadFile(target), "before the gap, after it");
}

TEST_F(SafeFileWriteTest, ReplacesTheFileKeepingItsPermissions) {
    WriteFile(target, "old and longer");
    fs::permissions(target, fs::perms(0640));
    ASSERT_EQ(WriteFileSafely(target, "new"), SafeWriteResult::Written);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    EXPECT_EQ(Names(), std::vector<std::string>{"FILE.TXT"});
}

TEST_F(SafeFileWriteTest, AFullDiskKeepsTheOldFileAndLeavesNoTemporaryFile) {
    WriteFile(target, "old");
    SafeWriteResult result = SafeWriteResult::Written;
    {
        ScopedFileSizeLimit diskFull{16};
        result = WriteFileSafely(target, std::string(100, 'x'));
    }
    EXPECT_EQ(result, SafeWriteResult::WriteFailed);
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"FILE.TXT"});
}

TEST_F(SafeFileWriteTest, AReadOnlyFileOrDirectoryIsLeftAlone) {
    WriteFile(target, "old");
    fs::permissions(target, fs::perms(0444));
    EXPECT_EQ(WriteFileSafely(target, "new"), SafeWriteResult::CreateFailed);
    EXPECT_EQ(ReadFile(target), "old");

    fs::permissions(target, fs::perms(0644));
    fs::permissions(dir.Path(), fs::perms(0555));
    const auto result = WriteFileSafely(target, "new");
    fs::permissions(dir.Path(), fs::perms(0755));
    EXPECT_EQ(result, SafeWriteResult::CreateFailed);
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"FILE.TXT"});
}

TEST_F(SafeFileWriteTest, AnEmptyNameOrAMissingDirectoryFails) {
    EXPECT_EQ(WriteFileSafely("", "new"), SafeWriteResult::CreateFailed);
    EXPECT_EQ(WriteFileSafely(dir.File("no/such/FILE.TXT"), "new"), SafeWriteResult::CreateFailed);
    EXPECT_TRUE(Names().empty());
}

TEST_F(SafeFileWriteTest, TheOldContentsBecomeTheBackup) {
    WriteFile(target, "old");
    WriteFile(dir.File("FILE.BAK"), "older");
    ASSERT_EQ(WriteFileSafely(target, "new", {LinkHandling::WriteThrough, ".BAK"}), SafeWriteResult::Written);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ReadFile(dir.File("FILE.BAK")), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.BAK", "FILE.TXT"}));
}

TEST_F(SafeFileWriteTest, ABackupNeedsAnOldFileAndAnotherName) {
    ASSERT_EQ(WriteFileSafely(target, "new", {LinkHandling::WriteThrough, ".BAK"}), SafeWriteResult::Written);
    EXPECT_EQ(Names(), std::vector<std::string>{"FILE.TXT"});

    const std::string backupItself = dir.File("OLD.BAK");
    WriteFile(backupItself, "old");
    ASSERT_EQ(WriteFileSafely(backupItself, "new", {LinkHandling::WriteThrough, ".BAK"}), SafeWriteResult::Written);
    EXPECT_EQ(ReadFile(backupItself), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.TXT", "OLD.BAK"}));
}

class PlantedBackupTest : public SafeFileWriteTest, public ::testing::WithParamInterface<Planted> {};

TEST_P(PlantedBackupTest, TheBackupReplacesWhatIsAtItsNameWithoutOpeningIt) {
    const std::string victim = dir.File("victim");
    const std::string backup = dir.File("FILE.BAK");
    WriteFile(victim, "victim");
    WriteFile(target, "old");
    ASSERT_TRUE(Plant(GetParam(), backup, victim));

    const auto written = AnswerOfCallThatMayBlock([&] {
        return WriteFileSafely(target, "new", {LinkHandling::WriteThrough, ".BAK"}) == SafeWriteResult::Written;
    });
    EXPECT_EQ(written, true);
    EXPECT_EQ(ReadFile(target), "new");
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
    bool nameIsALinkAfterwards;
    const char* victimAfterwards;
};

class PlantedNameTest : public SafeFileWriteTest, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedNameTest, IsReplacedFollowedOrLeftAlone) {
    const PlantedCase& c = GetParam();
    const std::string victim = dir.File("victim");
    WriteFile(victim, "victim");
    ASSERT_TRUE(Plant(c.atTheName, target, victim));

    const auto written = AnswerOfCallThatMayBlock([&] {
        return WriteFileSafely(target, "new", {c.links, {}}) == SafeWriteResult::Written;
    });
    ASSERT_TRUE(written.has_value()) << "the write blocked";
    EXPECT_EQ(*written, c.result == SafeWriteResult::Written);
    EXPECT_EQ(fs::is_symlink(target), c.nameIsALinkAfterwards);
    EXPECT_EQ(ReadFile(victim), c.victimAfterwards);
    if (c.atTheName == Planted::Pipe) {
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(target)));
    } else {
        EXPECT_EQ(ReadFile(target), "new");
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.TXT", "victim"}));
}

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
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(pipe, target);
    const auto written =
        AnswerOfCallThatMayBlock([&] { return WriteFileSafely(target, "new", kUserFile) == SafeWriteResult::Written; });
    EXPECT_EQ(written, false);
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(SafeFileWriteTest, ADirectoryAtTheNameStays) {
    fs::create_directory(target);
    EXPECT_EQ(WriteFileSafely(target, "new", kProgramFile), SafeWriteResult::CreateFailed);
    EXPECT_EQ(WriteFileSafely(target, "new", kUserFile), SafeWriteResult::CreateFailed);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(Names(), std::vector<std::string>{"FILE.TXT"});
}

TEST_F(SafeFileWriteTest, AFollowedLinkGetsTheTemporaryFileBesideItsTarget) {
    TemporaryDirectory elsewhere;
    const std::string real = elsewhere.File("real.txt");
    WriteFile(real, "old");
    fs::permissions(real, fs::perms(0600));
    fs::create_symlink(real, target);
    ASSERT_EQ(WriteFileSafely(target, "new", {LinkHandling::WriteThrough, ".BAK"}), SafeWriteResult::Written);
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(ReadFile(real), "new");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms(0600));
    EXPECT_EQ(ReadFile(elsewhere.File("real.BAK")), "old");
    EXPECT_EQ(SortedNames(elsewhere.Path()), (std::vector<std::string>{"real.BAK", "real.txt"}));
    EXPECT_EQ(Names(), std::vector<std::string>{"FILE.TXT"});
}

TEST_F(SafeFileWriteTest, ALinkThatLoopsIsLeftAlone) {
    fs::create_symlink("FILE.TXT", target);
    EXPECT_EQ(WriteFileSafely(target, "new", kUserFile), SafeWriteResult::CreateFailed);
    EXPECT_TRUE(fs::is_symlink(target));
}

TEST_F(SafeFileWriteTest, AProgramFileWithOtherHardLinksGetsANewFileOfItsOwn) {
    WriteFile(target, "old");
    fs::create_hard_link(target, dir.File("other"));
    ASSERT_EQ(WriteFileSafely(target, "new", kProgramFile), SafeWriteResult::Written);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ReadFile(dir.File("other")), "old");
}

// A user's file with other hard links is rewritten in place.

ino_t InodeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(SafeFileWriteTest, AUserFileWithOtherHardLinksIsRewrittenInPlace) {
    WriteFile(target, "old and longer");
    fs::create_hard_link(target, dir.File("other"));
    const ino_t inode = InodeOf(target);
    ASSERT_EQ(WriteFileSafely(target, "new", {LinkHandling::WriteThrough, ".BAK"}), SafeWriteResult::Written);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ReadFile(dir.File("other")), "new");
    EXPECT_EQ(InodeOf(target), inode);
    // The backup is a copy: a link to the same file would now hold the new text.
    EXPECT_EQ(ReadFile(dir.File("FILE.BAK")), "old and longer");
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.BAK", "FILE.TXT", "other"}));
}

TEST_F(SafeFileWriteTest, ARewriteInPlaceThatFailsPutsTheOldContentsBack) {
    WriteFile(target, "old");
    fs::create_hard_link(target, dir.File("other"));
    SafeWriteResult result = SafeWriteResult::Written;
    {
        ScopedFileSizeLimit diskFull{16};
        result = WriteFileSafely(target, std::string(100, 'x'), kUserFile);
    }
    EXPECT_EQ(result, SafeWriteResult::WriteFailed);
    EXPECT_EQ(ReadFile(dir.File("other")), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.TXT", "other"}));
}

TEST_F(SafeFileWriteTest, NoRoomForTheSafetyCopyLeavesTheFileUntouched) {
    WriteFile(target, std::string(100, 'o'));
    fs::create_hard_link(target, dir.File("other"));
    SafeWriteResult result = SafeWriteResult::Written;
    {
        ScopedFileSizeLimit diskFull{16};
        result = WriteFileSafely(target, "new", kUserFile);
    }
    EXPECT_EQ(result, SafeWriteResult::CreateFailed);
    EXPECT_EQ(ReadFile(dir.File("other")), std::string(100, 'o'));
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.TXT", "other"}));
}

} // namespace
} // namespace kestrel
