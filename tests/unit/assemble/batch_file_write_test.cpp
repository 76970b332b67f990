// NASM.BAT on real files: the batch file is always a fresh regular file of
// the program's, and nothing planted in the program directory is written
// to or waited on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assemble/batch_file.hpp"
#include "unit/sys/file_test_support.hpp"
#include "unit/sys/planted_files.hpp"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::AnswerOfCallThatMayBlock;
using testing::Plant;
using testing::Planted;
using testing::ReadFile;
using testing::SortedNames;
using testing::TemporaryDirectory;
using testing::WriteFile;

constexpr std::string_view kScript = "#!/bin/sh\nnasm -o a.com -s a.asm\n";

struct BatchCase {
    const char* name;
    Planted atTheName;
    bool written;
};

class BatchFileWriteTest : public ::testing::TestWithParam<BatchCase> {};

TEST_P(BatchFileWriteTest, TheNameGetsARegularFileAndPlantedThingsStay) {
    const BatchCase& c = GetParam();
    TemporaryDirectory dir;
    const std::string batch = dir.File("NASM.BAT");
    const std::string victim = dir.File("victim");
    WriteFile(victim, "keep me");
    ASSERT_TRUE(Plant(c.atTheName, batch, victim));

    EXPECT_EQ(AnswerOfCallThatMayBlock([&] { return WriteBatchFile(batch, kScript); }), c.written);

    EXPECT_EQ(ReadFile(victim), "keep me");
    if (c.written) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(batch)));
        EXPECT_EQ(ReadFile(batch), kScript);
    }
    if (c.atTheName == Planted::Pipe) {
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(batch)));
    }
    EXPECT_EQ(SortedNames(dir.Path()), (std::vector<std::string>{"NASM.BAT", "victim"}));
}

INSTANTIATE_TEST_SUITE_P(Names, BatchFileWriteTest,
                         ::testing::Values(BatchCase{"Nothing", Planted::Nothing, true},
                                           // The name is the program's: a link there is replaced.
                                           BatchCase{"Link", Planted::LinkToVictim, true},
                                           // A pipe is somebody's on purpose: it stays, and assembling is refused.
                                           BatchCase{"Pipe", Planted::Pipe, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BatchFileWriteTest, AnOldBatchFileIsReplacedWhole) {
    TemporaryDirectory dir;
    const std::string batch = dir.File("NASM.BAT");
    WriteFile(batch, std::string(500, '#'));
    EXPECT_TRUE(WriteBatchFile(batch, kScript));
    EXPECT_EQ(ReadFile(batch), kScript);
}

} // namespace
} // namespace kestrel
