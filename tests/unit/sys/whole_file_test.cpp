/*
 * Tests ReadWholeFile and ReadFileStart, which answer a status (Read, Missing or Failed) with the
 * bytes read, on files made in a fresh temporary directory. The bytes must come back exactly. A
 * path that names nothing counts as Missing, while a directory, a FIFO or a device counts as
 * Failed. A start is cut at the limit or at the file's end.
 */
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
    // Declared after dir_, so the directory exists when this path is built from it.
    std::string target_ = dir_.File("KESTREL.INI");
};

TEST_F(WholeFileTest, ReadsAllBytesOfARegularFile) {
    // The length is given because of the embedded NUL; every byte, including 0x1A and 0xFF, must
    // come back.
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

TEST_F(WholeFileTest, ReadsOnlyTheStartItIsAskedFor) {
    WriteFile(target_, std::string(40000, 'a') + "tail");
    const struct {
        std::size_t limit;
        std::size_t expected;
    } cases[] = {{0, 0}, {3, 3}, {40000, 40000}, {40004, 40004}, {90000, 40004}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const auto result = ReadFileStart(target_, c.limit);
        EXPECT_EQ(result.status, FileReadStatus::Read);
        EXPECT_EQ(result.bytes.size(), c.expected);
    }
    EXPECT_EQ(ReadFileStart(dir_.File("absent"), 10).status, FileReadStatus::Missing);
}

} // namespace
} // namespace kestrel
