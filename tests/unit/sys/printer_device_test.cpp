/*
 * Tests PrinterDevice, which takes a print job one byte at a time through Write and reports its
 * outcome from Finish. When KESTREL_PRINTER names a file or device, the bytes go there unchanged.
 * When it is unset, they go to the standard input of an `lpr` found on PATH. Once a target or
 * command fails, Failed() is true and every later Finish answers false. A job of no bytes opens no
 * file and starts no command. The PrinterLimits given to the failure tests hold two short
 * durations so that stalled cases end quickly.
 */
#include "sys/printer_device.hpp"

#include "unit/sys/file_test_support.hpp"

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace kestrel {
namespace {

using testing::ReadFile;
using testing::ScopedEnvironment;
using testing::TemporaryDirectory;
using testing::WriteFile;

// Every byte value, CR LF and tabs among them, repeated past one chunk.
std::string SampleText(std::size_t size) {
    std::string text;
    // Because 7 is odd, any 256 consecutive values of i give every byte value once. For example, i
    // = 37 gives 259 % 256 = 3.
    for (std::size_t i = 0; i < size; ++i) text.push_back(static_cast<char>(i * 7 % 256));
    return text;
}

bool PrintText(std::string_view text, PrinterLimits limits = {}) {
    // Default limits; the answer is Finish's, after every byte has been written.
    PrinterDevice printer(limits);
    for (const char byte : text) printer.Write(byte);
    return printer.Finish();
}

// The program dies of SIGPIPE unless the device holds it back itself.
class ScopedDefaultBrokenPipe {
public:
    // SIGPIPE is set to its default action for the test's lifetime, and the earlier handler is put
    // back when it ends.
    ScopedDefaultBrokenPipe() : previous_(std::signal(SIGPIPE, SIG_DFL)) {}
    ~ScopedDefaultBrokenPipe() { std::signal(SIGPIPE, previous_); }
    ScopedDefaultBrokenPipe(const ScopedDefaultBrokenPipe&) = delete;
    ScopedDefaultBrokenPipe& operator=(const ScopedDefaultBrokenPipe&) = delete;

private:
    void (*previous_)(int);
};

// --- KESTREL_PRINTER: a file or a device. ---------------------------------

TEST(PrinterFileTest, AFileReceivesExactlyTheBytes) {
    const TemporaryDirectory dir;
    const std::string path = dir.File("printer.out");
    // The old contents are expected to be replaced, not added to, so the file must equal the job
    // exactly.
    WriteFile(path, "what was there before");
    const ScopedEnvironment printer(kPrinterVariable, path);
    const std::string text = SampleText(10000);
    EXPECT_TRUE(PrintText(text));
    EXPECT_EQ(ReadFile(path), text);
}

TEST(PrinterFileTest, AJobOfNoBytesLeavesThePrinterAlone) {
    const TemporaryDirectory dir;
    const std::string path = dir.File("printer.out");
    WriteFile(path, "untouched");
    const ScopedEnvironment printer(kPrinterVariable, path);
    // Finish is true, yet the file is never opened for writing, since its old text is still there.
    EXPECT_TRUE(PrintText(""));
    EXPECT_EQ(ReadFile(path), "untouched");
}

struct FailingTarget {
    const char* name;
    // Built from each run's own temporary directory, so a case can place a name, or a pipe, inside
    // it.
    std::string (*path)(const TemporaryDirectory& dir);
    std::size_t bytes;

    friend void PrintTo(const FailingTarget& c, std::ostream* out) { *out << c.name; }
};

class PrinterTargetFailureTest : public ::testing::TestWithParam<FailingTarget> {};

TEST_P(PrinterTargetFailureTest, TheJobFailsAndLaterWritesDoNothing) {
    const ScopedDefaultBrokenPipe defaultPipe;
    const TemporaryDirectory dir;
    const ScopedEnvironment printer(kPrinterVariable, GetParam().path(dir));
    PrinterDevice device(PrinterLimits{std::chrono::milliseconds(200), std::chrono::milliseconds(200)});
    for (const char byte : SampleText(GetParam().bytes)) device.Write(byte);
    // The failure is already known before Finish, and a second Finish gives the same answer.
    EXPECT_TRUE(device.Failed());
    EXPECT_FALSE(device.Finish());
    EXPECT_FALSE(device.Finish());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, PrinterTargetFailureTest,
    ::testing::Values(
        // Writes to /dev/full fail with ENOSPC.
        FailingTarget{"DeviceFull", [](const TemporaryDirectory&) { return std::string("/dev/full"); }, 5000},
        FailingTarget{"MissingDirectory", [](const TemporaryDirectory& d) { return d.File("none/printer.out"); }, 1},
        FailingTarget{"Directory", [](const TemporaryDirectory& d) { return d.Path(); }, 1},
        // Nobody reads the pipe: opening it fails rather than waiting for a reader.
        FailingTarget{"PipeWithoutReader",
                      [](const TemporaryDirectory& d) {
                          const std::string path = d.File("fifo");
                          ::mkfifo(path.c_str(), 0600);
                          return path;
                      },
                      1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The print command, `lpr` on PATH. ------------------------------------

// A directory with an `lpr` of the given shell text first on PATH (and the
// system's tools after it), with KESTREL_PRINTER unset.
class FakePrintCommand {
public:
    // The fake directory comes first on PATH and the system's directories after it, so the
    // script's own cat and sleep are still found. KESTREL_PRINTER is unset so the device chooses
    // the command.
    explicit FakePrintCommand(const std::string& script)
        : path_("PATH", dir_.Path() + ":/usr/bin:/bin"), printer_(kPrinterVariable, std::nullopt) {
        const std::string lpr = dir_.File("lpr");
        WriteFile(lpr, "#!/bin/sh\n" + script + "\n");
        ::chmod(lpr.c_str(), 0755);
    }
    std::string File(std::string_view name) const { return dir_.File(name); }

private:
    // Declared before path_, so the directory exists when path_ reads its Path(); the members are
    // destroyed in reverse order.
    TemporaryDirectory dir_;
    ScopedEnvironment path_;
    ScopedEnvironment printer_;
};

TEST(PrintCommandTest, TheCommandReadsExactlyTheBytes) {
    const TemporaryDirectory out;
    const std::string recorded = out.File("recorded");
    // The script exits with 9 if given any argument, so this also checks that lpr is run with
    // none; cat records its whole standard input.
    const FakePrintCommand lpr("[ $# -eq 0 ] || exit 9\ncat > '" + recorded + "'");
    const std::string text = SampleText(20000);
    EXPECT_TRUE(PrintText(text));
    EXPECT_EQ(ReadFile(recorded), text);
}

TEST(PrintCommandTest, AMissingCommandIsAPrinterError) {
    const TemporaryDirectory empty;
    // PATH holds only an empty directory, so no lpr can be found.
    const ScopedEnvironment path("PATH", empty.Path());
    const ScopedEnvironment printer(kPrinterVariable, std::nullopt);
    EXPECT_FALSE(PrintText("x"));
}

struct CommandCase {
    const char* name;
    const char* script;
    std::size_t bytes;

    friend void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }
};

class PrintCommandFailureTest : public ::testing::TestWithParam<CommandCase> {};

// Short bounds keep the stalled cases quick; the answer, not the time, is checked.
TEST_P(PrintCommandFailureTest, IsAPrinterErrorAndNeverEndsTheProgram) {
    const ScopedDefaultBrokenPipe defaultPipe;
    const FakePrintCommand lpr(GetParam().script);
    EXPECT_FALSE(PrintText(SampleText(GetParam().bytes),
                           PrinterLimits{std::chrono::milliseconds(300), std::chrono::milliseconds(300)}));
}

// Every case is expected to end with Finish false, and none may kill the test through SIGPIPE,
// which is at its default here.
INSTANTIATE_TEST_SUITE_P(Commands, PrintCommandFailureTest,
                         ::testing::Values(CommandCase{"ExitsWithOne", "cat > /dev/null; exit 1", 100},
                                           CommandCase{"CannotRun", "exit 127", 100},
                                           // More than a pipe holds: the writes meet a closed pipe.
                                           CommandCase{"EndsWithoutReading", "exit 0", 256 * 1024},
                                           CommandCase{"StopsReadingWhenFull", "sleep 30", 256 * 1024},
                                           // The job fits in the pipe, but the command never ends.
                                           CommandCase{"NeverEnds", "sleep 30", 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintCommandTest, NothingStartsForAJobOfNoBytes) {
    const TemporaryDirectory out;
    const std::string started = out.File("started");
    const FakePrintCommand lpr("touch '" + started + "'; exit 1");
    // The script would leave a file behind and then fail; a job of no bytes never runs it, so
    // Finish is true.
    EXPECT_TRUE(PrintText(""));
    EXPECT_FALSE(std::filesystem::exists(started));
}

} // namespace
} // namespace kestrel
