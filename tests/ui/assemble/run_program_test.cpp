/*
 * Tests running an assembled program: RunPrimaryFile and RunSourceFile assemble the source and,
 * when that gives no warning, run the resulting .COM through the DOS machine with the configured
 * parameters. Each test builds a program directory with UiHarness and RunFixture and writes
 * KESTREL.INI there. It installs a RecordingRunner through ScopedChildRunner so the spawned
 * commands, steps and key waits can be checked afterwards. Steps are queued with ui.Then and run
 * in order by ui.Run. The checks cover the machine's argv, the order of runner steps, screen
 * suspend and resume counts, and the boxes shown when running is refused.
 */
#include <gtest/gtest.h>

#include "assemble/assembler_run.hpp"
#include "assemble/run_program.hpp"
#include "run/spawn_program.hpp"
#include "tv/keys.hpp"
#include "ui/run/child_runner_fixture.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

// Assembles with no error or warning, so the run goes on past the assembly to the program.
constexpr const char* kCleanSource = "org 100h\nmov ax, 4C00h\nint 21h\n";
// Assembles but draws a warning, which is enough to stop the run before the program starts.
constexpr const char* kWarningSource = "org 100h\nalone\nalone: ret\n";

// A program directory with the DOS machine (a stand-in: it is never run
// here) and a source directory with blanks in its name.
struct RunFixture {
    // Members are initialised in declaration order, so sourceDir is set before source and program
    // are built from it.
    explicit RunFixture(UiHarness& ui, const std::string& iniText = {})
        : machine((ui.ProgramDir() / "kestrel-dos").string()), sourceDir(ui.ProgramDir() / "my work"),
          source((sourceDir / "Hello.asm").string()), program((sourceDir / "Hello.COM").string()) {
        // The machine must exist as a file; the not-found test removes it to reach the other path.
        WriteText(machine, "");
        fs::create_directories(sourceDir);
        WriteText(source, kCleanSource);
        // Lines end in CRLF; iniText is appended after PRIMARY_FILE, so its keys fall in the
        // ASSEMBLER section unless it opens its own section, as the output-directory test does.
        WriteText(ui.ProgramDir() / "KESTREL.INI", "[ASSEMBLER]\r\nPRIMARY_FILE=" + source + "\r\n" + iniText);
    }
    std::string machine;
    fs::path sourceDir;
    std::string source;
    // Expected output path when no OUTPUT_DIR is set: the source's base name with .COM, in the
    // source's own directory.
    std::string program;
};

TEST(RunProgramTest, ACleanPrimaryFileIsBuiltAndRunByTheDosMachineWithItsParameters) {
    UiHarness ui;
    // The parameters contain a double space; the expected argv keeps them as one argument, unsplit
    // and unchanged.
    const RunFixture f(ui, "RUN_PARAMS=-x  two words\r\n");
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    ui.Then([&] { RunPrimaryFile(); });
    ui.Then([&] {
        EXPECT_TRUE(fs::exists(f.program));
        EXPECT_EQ(runner.Programs(), (std::vector<Argv>{{f.machine, f.program, "-x  two words"}}));
        // One key wait follows the spawn, matching the last "key" step.
        EXPECT_EQ(runner.keyWaits, 1);
        // The assembler runs with the screen kept; the program gets the terminal.
        EXPECT_EQ(runner.steps, (std::vector<std::string>{"quiet", "clear", "spawn", "key"}));
        // One suspend and one resume for the whole run, so the quiet assembly adds none and the
        // screen ends restored.
        EXPECT_EQ(ui.Screen().SuspendCount(), 1);
        EXPECT_EQ(ui.Screen().ResumeCount(), 1);
        EXPECT_FALSE(ui.Screen().Suspended());
    });
    ui.Run();
}

TEST(RunProgramTest, EmptyParametersGiveAnEmptyCommandTail) {
    UiHarness ui;
    const RunFixture f(ui);
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    ui.Then([&] { RunPrimaryFile(); });
    // With no RUN_PARAMS the argv ends at the program: no empty argument is added.
    ui.Then([&] { EXPECT_EQ(runner.Programs(), (std::vector<Argv>{{f.machine, f.program}})); });
    ui.Run();
}

TEST(RunProgramTest, TheProgramIsRunFromTheOutputDirectory) {
    UiHarness ui;
    const fs::path out = ui.ProgramDir() / "bin";
    fs::create_directories(out);
    // OUTPUT_DIR sits in its own DIRECTORIES section after the fixture's assembler keys.
    const RunFixture f(ui, "[DIRECTORIES]\r\nOUTPUT_DIR=" + out.string() + "\r\n");
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    ui.Then([&] { RunPrimaryFile(); });
    // The .COM is taken from the output directory, not from beside the source.
    ui.Then([&] { EXPECT_EQ(runner.Programs(), (std::vector<Argv>{{f.machine, (out / "Hello.COM").string()}})); });
    ui.Run();
}

TEST(RunProgramTest, ASourceWithAWarningIsNotRun) {
    UiHarness ui;
    const RunFixture f(ui);
    // Overwrites the fixture's source, so PRIMARY_FILE now names the warning source.
    WriteText(f.source, kWarningSource);
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    ui.Then([&] { RunPrimaryFile(); });
    ui.Then([&] {
        // spawned holds every child started, Programs only the runs of the machine, so one spawn
        // and no program means only the assembler ran.
        EXPECT_EQ(runner.spawned.size(), 1u); // the assembly only
        EXPECT_TRUE(runner.Programs().empty());
        EXPECT_EQ(runner.keyWaits, 0);
    });
    ui.Run();
}

class OnlyComTest : public ::testing::TestWithParam<int> {};

TEST_P(OnlyComTest, OtherFormatsAreRefusedBeforeAnythingRuns) {
    UiHarness ui;
    // The format value lands in the ASSEMBLER section after PRIMARY_FILE.
    const RunFixture f(ui, "OUTPUT_FORMAT=" + std::to_string(GetParam()) + "\r\n");
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    ui.Then([&] { RunPrimaryFile(); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("You can only run a .COM file"));
        EXPECT_TRUE(ui.ScreenContains("Warning"));
        // Enter closes the warning box; the next step then finds that nothing was spawned at all,
        // not even the assembly.
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_TRUE(runner.spawned.empty());
        EXPECT_EQ(ui.Screen().SuspendCount(), 0);
    });
    ui.Run();
}

// 1 is the SYS driver; 7 would assemble as a COM file but is still refused.
INSTANTIATE_TEST_SUITE_P(Formats, OnlyComTest, ::testing::Values(1, 2, 7));

TEST(RunProgramTest, WithoutTheDosMachineNothingStartsAndABoxNamesTheMissingFile) {
    UiHarness ui;
    const RunFixture f(ui);
    // Removing the machine leaves the source and INI untouched, so only the machine check fails.
    fs::remove(f.machine);
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    ui.Then([&] { RunPrimaryFile(); });
    ui.Then([&] {
        // The assembly ran; the program never did, and nothing waited for a key.
        EXPECT_EQ(runner.steps, (std::vector<std::string>{"quiet"}));
        EXPECT_EQ(ui.Screen().SuspendCount(), 0);
        EXPECT_EQ(runner.keyWaits, 0);
        EXPECT_TRUE(runner.Programs().empty());
        EXPECT_TRUE(ui.ScreenContains("The DOS machine that runs .COM programs was not found:"));
        EXPECT_TRUE(ui.ScreenContains(f.machine)) << f.machine;
        // The missing machine is reported on its own, not as a format error.
        EXPECT_FALSE(ui.ScreenContains("Invalid format."));
        ui.Press(tv::kbEnter);
    });
    // After Enter the box is gone.
    ui.Then([&] { EXPECT_FALSE(ui.ScreenContains("was not found")); });
    ui.Run();
}

// The editor's Run: its own Assemble (which may name an untitled file) and
// then the program of whatever name the file has afterwards.
TEST(RunProgramTest, TheEditorsRunAssemblesThroughTheEditorAndRunsItsFile) {
    UiHarness ui;
    // The run here takes its name from the callbacks below, so the expected argv follows them
    // rather than PRIMARY_FILE.
    const RunFixture f(ui, "PRIMARY_FILE=\r\n");
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    std::string fileName;
    std::vector<std::string> messages;
    ui.Then([&] {
        // The first callback gets the message and does the assembling; the second is asked for the
        // name afterwards, so a name set inside the first is the one run.
        RunSourceFile(
            [&](std::string_view message) {
                messages.emplace_back(message);
                fileName = f.source; // named by Save as
                AssembleFile(fileName);
            },
            [&] { return fileName; });
    });
    ui.Then([&] {
        // The save-before-running message is passed exactly once.
        EXPECT_EQ(messages, std::vector<std::string>{"You must save your file before running!"});
        EXPECT_EQ(runner.Programs(), (std::vector<Argv>{{f.machine, f.program}}));
    });
    ui.Run();
}

TEST(RunProgramTest, ACancelledUntitledRunTestsTheOldLogAndAnEmptyName) {
    UiHarness ui;
    const RunFixture f(ui);
    // An empty NASM.LOG left from an earlier assembly is all the run has to test, since the
    // callbacks assemble nothing.
    WriteText(ui.ProgramDir() / "NASM.LOG", "");
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    // Nothing is saved and the name stays empty.
    ui.Then([&] { RunSourceFile([](std::string_view) {}, [] { return std::string(); }); });
    ui.Then([&] {
        // ".COM" in the current directory does not exist: nothing runs.
        EXPECT_TRUE(runner.spawned.empty());
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
