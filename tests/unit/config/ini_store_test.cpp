/*
 * Checks the process-wide INI store behind the free functions. Every read and write for the path
 * goes to one loaded set of lines. FlushIniFile writes those lines to disk. IniShutdown writes
 * once and then forgets them. ResetIniStoreForTests forgets them without writing. The fixture
 * resets before and after each test, so no test sees lines another test loaded. The death tests
 * check what happens to unsaved lines when the program exits and when a forked child exits.
 */
#include "config/ini_store.hpp"

#include "unit/sys/file_test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TemporaryDirectory;
using testing::WriteFile;

class IniStoreTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps lines loaded by one test out of the next.
    void SetUp() override { ResetIniStoreForTests(); }
    void TearDown() override { ResetIniStoreForTests(); }

    TemporaryDirectory dir_;
    std::string path_ = dir_.File("KESTREL.INI");
};

TEST_F(IniStoreTest, TheFreeFunctionsShareOneStore) {
    WriteFile(path_, "[ENVIRONMENT]\r\nSCREEN_MODE=1\r\n");
    std::int16_t mode = 0;
    IniReadInteger(path_, "ENVIRONMENT", "SCREEN_MODE", mode, 0);
    EXPECT_EQ(mode, 1);
    IniWriteInteger(path_, "ENVIRONMENT", "SCREEN_MODE", 0);
    IniWriteString(path_, "ASSEMBLER", "PRIMARY_FILE", "/src/Hello.asm");
    std::string primary;
    // The returned count is the length of the value read: 14 for "/src/Hello.asm".
    EXPECT_EQ(IniReadString(path_, "ASSEMBLER", "PRIMARY_FILE", primary, 255, ""), 14u);
    EXPECT_EQ(primary, "/src/Hello.asm");
    EXPECT_EQ(IniStore().Path(), path_);

    EXPECT_TRUE(FlushIniFile());
    // The existing SCREEN_MODE line is rewritten in place, and the new section follows after one
    // blank line.
    EXPECT_EQ(ReadFile(path_), "[ENVIRONMENT]\r\nSCREEN_MODE=0\r\n\r\n[ASSEMBLER]\r\nPRIMARY_FILE=/src/Hello.asm\r\n");
}

TEST_F(IniStoreTest, ShutdownWritesOnceAndForgetsTheLines) {
    IniWriteString(path_, "A", "X", "1");
    IniShutdown();
    EXPECT_EQ(ReadFile(path_), "[A]\r\nX=1\r\n");
    EXPECT_FALSE(IniStore().IsLoaded());
    // After shutdown the store holds nothing, so the second shutdown has no lines to write over
    // the edit made by hand.
    WriteFile(path_, "changed by hand");
    IniShutdown();
    EXPECT_EQ(ReadFile(path_), "changed by hand");
}

TEST_F(IniStoreTest, ResettingForgetsWithoutWriting) {
    IniWriteString(path_, "A", "X", "1");
    ResetIniStoreForTests();
    EXPECT_FALSE(IniStore().IsLoaded());
    IniShutdown();
    EXPECT_FALSE(fs::exists(path_));
}

using IniStoreDeathTest = IniStoreTest;

// The child forgets any lines it inherited, writes one entry and exits normally. The parent then
// finds that the exit alone put the entry into the file.
TEST_F(IniStoreDeathTest, TheSettingsAreWrittenAtProgramEnd) {
    EXPECT_EXIT(
        {
            ResetIniStoreForTests();
            IniWriteString(path_, "A", "X", "1");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(path_), "[A]\r\nX=1\r\n");
}

// The forked child carries a copy of the parent's unwritten lines, yet its exit writes nothing.
// The file appears only when the parent shuts the store down.
TEST_F(IniStoreDeathTest, AForkedChildThatExitsLeavesTheParentsSettingsAlone) {
    IniWriteString(path_, "A", "X", "1");
    EXPECT_EXIT(std::exit(0), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(fs::exists(path_));
    IniShutdown();
    EXPECT_EQ(ReadFile(path_), "[A]\r\nX=1\r\n");
}

} // namespace
} // namespace kestrel
