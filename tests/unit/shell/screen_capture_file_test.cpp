// Alt+F10 on real files: SCREEN.TXT is always a fresh regular file, and
// nothing planted in the program directory is written to or waited on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/screen_capture.hpp"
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

struct PlantedCase {
    const char* name;
    const char* plantedAt; // in the program directory
    Planted what;
    bool written;
    std::vector<std::string> remaining; // sorted
};

class ScreenCaptureFileTest : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(ScreenCaptureFileTest, PlantedNamesAreNeverFollowedNorWaitedOn) {
    const PlantedCase& c = GetParam();
    TemporaryDirectory dir;
    const std::string capture = dir.File("SCREEN.TXT");
    const std::string victim = dir.File("victim");
    WriteFile(victim, "keep me");
    const std::string planted = dir.File(c.plantedAt);
    ASSERT_TRUE(Plant(c.what, planted, victim));

    tv::TScreenBuffer grid(80, 25);
    grid.At(0, 0).ch = 'A';
    EXPECT_EQ(AnswerOfCallThatMayBlock([&] { return DumpScreen(grid, capture); }), c.written);

    EXPECT_EQ(ReadFile(victim), "keep me");
    if (c.written) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(capture)));
        EXPECT_EQ(ReadFile(capture), CaptureText(grid));
    }
    if (c.what == Planted::Pipe) {
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(planted)));
    }
    // No temporary file is left behind.
    EXPECT_EQ(SortedNames(dir.Path()), c.remaining);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ScreenCaptureFileTest,
    ::testing::Values(PlantedCase{"Nothing", "SCREEN.TXT", Planted::Nothing, true, {"SCREEN.TXT", "victim"}},
                      PlantedCase{"LinkAtTheTemporaryName",
                                  "SCREEN.TXT.tmp",
                                  Planted::LinkToVictim,
                                  true,
                                  {"SCREEN.TXT", "SCREEN.TXT.tmp", "victim"}},
                      PlantedCase{"PipeAtTheTemporaryName",
                                  "SCREEN.TXT.tmp",
                                  Planted::Pipe,
                                  true,
                                  {"SCREEN.TXT", "SCREEN.TXT.tmp", "victim"}},
                      // The capture's own name is the program's: a link there is replaced.
                      PlantedCase{"LinkAtTheName", "SCREEN.TXT", Planted::LinkToVictim, true, {"SCREEN.TXT", "victim"}},
                      // A pipe is somebody's on purpose: it stays, and the capture is refused.
                      PlantedCase{"PipeAtTheName", "SCREEN.TXT", Planted::Pipe, false, {"SCREEN.TXT", "victim"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel
