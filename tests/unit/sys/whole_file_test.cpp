#include "sys/whole_file.hpp"

#include "unit/sys/file_test_support.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kestrel {
namespace {

using testing::ReadFile;
using testing::TemporaryDirectory;
using testing::WriteFile;

class WholeFileTest : public ::testing::Test {
protected:
    TemporaryDirectory dir_;
    std::string target_ = dir_.File("KESTREL.INI");
};

TEST_F(WholeFileTest, ReadsAllBytesOfARegularFile) {
    const std::string contents("[A]\r\nB=\0\x1A\xFF\n", 11);
    WriteFile(target_, contents);
    const auto result = ReadWholeFile(target_);
    EXPECT_EQ(result.status, FileReadStatus::Read);
    EXPECT_EQ(result.bytes, contents);
}

TEST_F(WholeFileTest, TellsAMissingFileFromOneThatCannotBeRead) {
    WriteFile(target_, "x");
    ::mkfifo(dir_.File("pipe").c_str(), 0600);
    const struct {
        std::string path;
        FileReadStatus expected;
    } cases[] = {
        {"", FileReadStatus::Missing},
        {dir_.File("absent.ini"), FileReadStatus::Missing},
        {target_ + "/below-a-file", FileReadStatus::Missing},
        {dir_.Path(), FileReadStatus::Failed},
        {dir_.File("pipe"), FileReadStatus::Failed}, // must not wait for a writer
        {"/dev/zero", FileReadStatus::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto result = ReadWholeFile(c.path);
        EXPECT_EQ(result.status, c.expected);
        EXPECT_TRUE(result.bytes.empty());
    }
}

} // namespace
} // namespace kestrel
