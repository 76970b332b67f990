/*
 * Tests how the program directory is found and used. GetProgramDir takes a non-empty KESTREL_HOME,
 * made absolute and normalised with a trailing slash, and otherwise the executable's own
 * directory. ChooseProgramDir picks from the places in a ProgramDirPlaces for a build tree, an
 * installation under a prefix or a bare directory. PrepareProgramDir also creates an
 * installation's per-user directory. FindProgramFile looks in the program directory and then in
 * the installation. ProgramDirLayouts builds those layouts in a temporary root, so the tests
 * depend on no real home or installation.
 */
#include "sys/program_dir.hpp"

#include "unit/sys/file_test_support.hpp"
#include "unit/sys/printable_text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace kestrel {
namespace {

using testing::ScopedEnvironment;

// Resolves the running test binary through /proc/self/exe and adds the trailing slash that
// GetProgramDir is expected to return.
std::string ExecutableDirectory() { return std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/"; }

// Has no trailing slash; the text after the "." in an expected value supplies it.
std::string CurrentDirectory() { return std::filesystem::current_path().string(); }

TEST(ProgramDirTest, IsTheExecutablesDirectoryWithoutKestrelHome) {
    // The variable is unset for this test and restored afterwards.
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
    // For example, with the current directory /tmp/x, "./relative/home/" becomes
    // "/tmp/x/relative/home/", and "./" becomes "/tmp/x/".
    const std::string expected = c.expected.starts_with('.') ? CurrentDirectory() + c.expected.substr(1) : c.expected;
    EXPECT_EQ(GetProgramDir(), expected);
}

// A trailing slash is added only when it is missing, ".." and "." are resolved, and "/" stays "/".
INSTANTIATE_TEST_SUITE_P(Homes, KestrelHomeTest,
                         ::testing::Values(HomeCase{"/opt/kestrel", "/opt/kestrel/"},
                                           HomeCase{"/opt/kestrel/", "/opt/kestrel/"},
                                           HomeCase{"/opt/kestrel/../other/./dir", "/opt/other/dir/"},
                                           HomeCase{"/", "/"}, HomeCase{"relative/home", "./relative/home/"},
                                           HomeCase{".", "./"}));

// A build tree, an installation under a prefix and a bare directory, side
// by side, with the user's directories beside them.
class ProgramDirLayouts : public ::testing::Test {
protected:
    // build/ holds KESTREL.RES beside the executable; the installation has its executable in
    // prefix/bin and its data files in prefix/share/kestrel; bare/ holds nothing; user/ is given
    // as the home.
    void SetUp() override {
        for (const char* folder : {"build/", "prefix/bin/", "prefix/share/kestrel/", "bare/", "user/"})
            std::filesystem::create_directories(root_.Path() + folder);
        for (const char* file : {"build/KESTREL.RES", "build/kestrel-dos", "prefix/share/kestrel/KESTREL.RES",
                                 "prefix/share/kestrel/KESTREL.HLP", "prefix/bin/kestrel-dos"})
            std::ofstream(root_.Path() + file) << "x";
    }
    // An empty relative path stays empty instead of becoming the root, so fields left empty in a
    // case are not turned into the root directory.
    std::string At(const std::string& relative) const { return relative.empty() ? "" : root_.Path() + relative; }
    testing::TemporaryDirectory root_;
};

struct LayoutCase {
    std::string name;
    std::string executableDir; // these four relative to the temporary root
    std::optional<std::string> kestrelHome;
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> home;
    std::string expected; // relative to the root, or absolute when it starts with "/"
};

TEST_F(ProgramDirLayouts, ChoosesTheProgramDirectoryOfEachLayout) {
    // KESTREL_HOME wins over everything. For an installation, the choice is
    // XDG_CONFIG_HOME/kestrel, or home/.config/kestrel when XDG_CONFIG_HOME is unset or relative.
    // Otherwise the executable's own directory is used.
    const std::vector<LayoutCase> cases = {
        {"kestrel home wins over an installation", "prefix/bin/", "mine", "user/xdg", "user/", "mine/"},
        {"build tree: the executable's directory", "build/", std::nullopt, "user/xdg", "user/", "build/"},
        {"installed: the XDG configuration folder", "prefix/bin/", std::nullopt, "user/xdg", "user/",
         "user/xdg/kestrel/"},
        {"installed without XDG_CONFIG_HOME: ~/.config", "prefix/bin/", std::nullopt, std::nullopt, "user/",
         "user/.config/kestrel/"},
        {"a relative XDG_CONFIG_HOME is ignored", "prefix/bin/", std::nullopt, "relative", "user/",
         "user/.config/kestrel/"},
        {"neither layout: the executable's directory", "bare/", std::nullopt, "user/xdg", "user/", "bare/"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDirPlaces places;
        places.executableDir = At(c.executableDir);
        if (c.kestrelHome) places.kestrelHome = At(*c.kestrelHome);
        if (c.xdgConfigHome)
            places.xdgConfigHome = c.xdgConfigHome->starts_with("user") ? At(*c.xdgConfigHome) : *c.xdgConfigHome;
        if (c.home) places.home = At(*c.home);
        EXPECT_EQ(ChooseProgramDir(places), At(c.expected));
    }
}

TEST_F(ProgramDirLayouts, AnInstalledProgramMakesItsDirectoryForTheUserAlone) {
    ProgramDirPlaces places;
    places.executableDir = At("prefix/bin/");
    places.home = At("user/");
    // The installed layout with no XDG_CONFIG_HOME, so the expected place is
    // home/.config/kestrel/, which does not exist yet.
    const std::string directory = PrepareProgramDir(places);
    EXPECT_EQ(directory, At("user/.config/kestrel/"));
    const auto status = std::filesystem::status(directory);
    ASSERT_TRUE(std::filesystem::is_directory(status));
    // Only the permission bits are compared: the created directory is expected to be 0700, with no
    // access for group or others.
    EXPECT_EQ(status.permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST_F(ProgramDirLayouts, ABuildTreeMakesNoDirectory) {
    ProgramDirPlaces places;
    places.executableDir = At("build/");
    places.home = At("user/");
    EXPECT_EQ(PrepareProgramDir(places), At("build/"));
    // A build tree's directory already exists, and nothing under the home is created.
    EXPECT_FALSE(std::filesystem::exists(At("user/.config")));
}

TEST_F(ProgramDirLayouts, FindsProgramFilesInTheProgramDirectoryThenTheInstallation) {
    // The user's own copy of the help file, so that the user's copy can be seen winning over the
    // installation.
    std::filesystem::create_directories(At("user/kestrel/"));
    std::ofstream(At("user/kestrel/KESTREL.HLP")) << "mine";
    struct FindCase {
        std::string programDir, name, executableDir, expected;
    };
    // A file in the program directory wins. Otherwise the installation is searched: share/kestrel
    // for data files and the executable's directory for kestrel-dos. A file found nowhere gives
    // its path in the program directory. With a build executable directory, build/kestrel-dos is
    // not returned; the program-directory path comes back.
    const std::vector<FindCase> cases = {
        {"user/kestrel/", "KESTREL.HLP", "prefix/bin/", "user/kestrel/KESTREL.HLP"},
        {"user/kestrel/", "KESTREL.RES", "prefix/bin/", "prefix/share/kestrel/KESTREL.RES"},
        {"user/kestrel/", "kestrel-dos", "prefix/bin/", "prefix/bin/kestrel-dos"},
        {"user/kestrel/", "8086HELP.HLP", "prefix/bin/", "user/kestrel/8086HELP.HLP"},
        {"user/kestrel/", "kestrel-dos", "build/", "user/kestrel/kestrel-dos"},
        {"build/", "KESTREL.RES", "build/", "build/KESTREL.RES"},
        {"bare/", "KESTREL.RES", "bare/", "bare/KESTREL.RES"},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.programDir + c.name + " from " + c.executableDir);
        EXPECT_EQ(FindProgramFile(At(c.programDir), c.name, At(c.executableDir)), At(c.expected));
    }
}

} // namespace
} // namespace kestrel
