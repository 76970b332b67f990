#include "sys/whole_file.hpp"

#include "unit/sys/file_test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::ScopedFileSizeLimit;
using testing::TemporaryDirectory;
using testing::WriteFile;

class WholeFileTest : public ::testing::Test {
protected:
    TemporaryDirectory dir;
    std::string target = dir.File("KESTREL.INI");
    std::string temporary = dir.File("KESTREL.TMP");
};

TEST_F(WholeFileTest, ReadsAllBytesOfARegularFile)
{
    const std::string contents("[A]\r\nB=\0\x1A\xFF\n", 11);
    WriteFile(target, contents);
    const auto result = ReadWholeFile(target);
    EXPECT_EQ(result.status, FileReadStatus::Read);
    EXPECT_EQ(result.bytes, contents);
}

TEST_F(WholeFileTest, TellsAMissingFileFromOneThatCannotBeRead)
{
    WriteFile(target, "x");
    ::mkfifo(dir.File("pipe").c_str(), 0600);
    const struct {
        std::string path;
        FileReadStatus expected;
    } cases[] = {
        {"", FileReadStatus::Missing},
        {dir.File("absent.ini"), FileReadStatus::Missing},
        {target + "/below-a-file", FileReadStatus::Missing},
        {dir.Path(), FileReadStatus::Failed},
        {dir.File("pipe"), FileReadStatus::Failed},  // must not wait for a writer
        {"/dev/zero", FileReadStatus::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto result = ReadWholeFile(c.path);
        EXPECT_EQ(result.status, c.expected);
        EXPECT_TRUE(result.bytes.empty());
    }
}

TEST_F(WholeFileTest, CreatesTheTargetWhenThereIsNone)
{
    ASSERT_TRUE(ReplaceFileThroughTemporary(target, temporary, "new\r\n"));
    EXPECT_EQ(ReadFile(target), "new\r\n");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(WholeFileTest, ReplacesTheTargetKeepingItsPermissions)
{
    WriteFile(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(ReplaceFileThroughTemporary(target, temporary, "new"));
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(WholeFileTest, ReplacesALeftoverTemporaryFileAndLeavesWhatALinkPointsTo)
{
    WriteFile(target, "old");
    WriteFile(dir.File("elsewhere"), "keep me");
    fs::create_symlink(dir.File("elsewhere"), temporary);
    ASSERT_TRUE(ReplaceFileThroughTemporary(target, temporary, "new"));
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadFile(dir.File("elsewhere")), "keep me");
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
}

TEST_F(WholeFileTest, ATemporaryNameTakenByADirectoryFailsAndKeepsBoth)
{
    WriteFile(target, "old");
    fs::create_directory(temporary);
    EXPECT_FALSE(ReplaceFileThroughTemporary(target, temporary, "new"));
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_TRUE(fs::is_directory(temporary));
}

TEST_F(WholeFileTest, AFullDiskKeepsTheOldFileAndRemovesTheTemporary)
{
    WriteFile(target, "old");
    bool replaced = true;
    {
        ScopedFileSizeLimit diskFull{16};
        replaced = ReplaceFileThroughTemporary(target, temporary, std::string(100, 'x'));
    }
    EXPECT_FALSE(replaced);
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(WholeFileTest, AReadOnlyTargetIsLeftAlone)
{
    WriteFile(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(ReplaceFileThroughTemporary(target, temporary, "new"));
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(WholeFileTest, ATargetThatIsADirectoryIsNotReplaced)
{
    fs::create_directory(target);
    EXPECT_FALSE(ReplaceFileThroughTemporary(target, temporary, "new"));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(WholeFileTest, RefusesATemporaryThatIsTheTargetItself)
{
    WriteFile(target, "old");
    EXPECT_FALSE(ReplaceFileThroughTemporary(target, target, "new"));
    EXPECT_EQ(ReadFile(target), "old");
}

} // namespace
} // namespace kestrel
