#include "sys/program_dir.hpp"

#include "unit/sys/file_test_support.hpp"
#include "unit/sys/printable_text.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrel {
namespace {

using testing::ScopedEnvironment;

std::string ExecutableDirectory() { return std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/"; }

std::string CurrentDirectory() { return std::filesystem::current_path().string(); }

TEST(ProgramDirTest, IsTheExecutablesDirectoryWithoutKestrelHome) {
    ScopedEnvironment home{"KESTREL_HOME", std::nullopt};
    EXPECT_EQ(GetProgramDir(), ExecutableDirectory());
}

TEST(ProgramDirTest, IgnoresAnEmptyKestrelHome) {
    ScopedEnvironment home{"KESTREL_HOME", ""};
    EXPECT_EQ(GetProgramDir(), ExecutableDirectory());
}

struct HomeCase {
    std::string home;
    std::string expected; // a leading "." stands for the current directory

    friend void PrintTo(const HomeCase& c, std::ostream* out) { *out << testing::Printable(c.home); }
};

class KestrelHomeTest : public ::testing::TestWithParam<HomeCase> {};

TEST_P(KestrelHomeTest, UsesKestrelHomeAbsoluteWithTrailingSlash) {
    const auto& c = GetParam();
    ScopedEnvironment home{"KESTREL_HOME", c.home};
    const std::string expected = c.expected.starts_with('.') ? CurrentDirectory() + c.expected.substr(1) : c.expected;
    EXPECT_EQ(GetProgramDir(), expected);
}

INSTANTIATE_TEST_SUITE_P(Homes, KestrelHomeTest,
                         ::testing::Values(HomeCase{"/opt/kestrel", "/opt/kestrel/"},
                                           HomeCase{"/opt/kestrel/", "/opt/kestrel/"},
                                           HomeCase{"/opt/kestrel/../other/./dir", "/opt/other/dir/"},
                                           HomeCase{"/", "/"}, HomeCase{"relative/home", "./relative/home/"},
                                           HomeCase{".", "./"}));

} // namespace
} // namespace kestrel
