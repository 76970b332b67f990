// kestrel-dos given something it cannot run: each case ends with status 255
// and a message that says why, never with a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "unit/dos/support/kestrel_dos_binary.hpp"
#include "unit/dos/support/redirected_process.hpp"
#include "unit/dos/support/temp_directory.hpp"

namespace kestrel::dos::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One way for a load to fail. `name` names the test, `make` prepares the drive directory, and
// `message` is what must follow "kestrel-dos: PROG.COM: " on standard error.
struct LoadCase {
    const char* name;
    std::function<void(const fs::path&)> make; // puts PROG.COM into the directory
    const char* message;
};

// Makes gtest print a case by its name rather than by its raw bytes.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class KestrelDosLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(KestrelDosLoadTest, FailsWithAMessage) {
    if (!fs::exists(KestrelDosBinary())) {
        GTEST_SKIP() << "kestrel-dos is not built at " << KestrelDosBinary();
    }
    TempDirectory drive;
    GetParam().make(drive.Path());
    RedirectedProcess process({KestrelDosBinary().string(), "PROG.COM"}, drive.Path(), "/dev/null");
    // When the process does not end within 10 seconds, WaitForExit has no value, and this
    // comparison with 255 fails.
    EXPECT_EQ(process.WaitForExit(10s), 255);
    EXPECT_EQ(process.Error(), std::string("kestrel-dos: PROG.COM: ") + GetParam().message + "\n");
}

// Missing creates nothing. Directory puts a directory where the file should be. ExeImage starts
// the file with "MZ". TooBig writes 70000 bytes, more than the 65278 that the message names. The
// last lambda makes each case's name its test name.
INSTANTIATE_TEST_SUITE_P(
    Programs, KestrelDosLoadTest,
    testing::Values(LoadCase{"Missing", [](const fs::path&) {}, "cannot open the program"},
                    LoadCase{"Directory", [](const fs::path& d) { fs::create_directory(d / "PROG.COM"); },
                             "cannot read the program (it is a directory or may not be read)"},
                    LoadCase{"ExeImage", [](const fs::path& d) { std::ofstream(d / "PROG.COM") << "MZ\x90"; },
                             ".EXE programs are not supported; build a .COM file"},
                    LoadCase{"TooBig",
                             [](const fs::path& d) { std::ofstream(d / "PROG.COM") << std::string(70000, '\x90'); },
                             "the program is too big for a .COM file (at most 65278 bytes)"}),
    [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

} // namespace
} // namespace kestrel::dos::test
