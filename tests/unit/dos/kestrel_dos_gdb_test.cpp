// The real kestrel-dos --gdb driven by the real gdb in batch mode: a
// breakpoint by linear address, single steps, registers, a memory read and
// the program's end with its return code. Skipped where gdb or nasm is
// missing; each process has a time limit, after which it counts as hung.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "unit/dos/support/kestrel_dos_binary.hpp"
#include "unit/dos/support/redirected_process.hpp"
#include "unit/dos/support/temp_directory.hpp"

namespace kestrel::dos::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every wait on gdb or kestrel-dos is bounded by this. When the limit passes, the process counts
// as hung.
constexpr auto kLimit = 20s;
// The port number follows this prefix on kestrel-dos's standard error and runs to the end of that
// line.
constexpr std::string_view kWaiting = "kestrel-dos: waiting for gdb on 127.0.0.1:";

// Offsets are those of the listing nasm makes of it.
constexpr const char* kProgram = R"(
    org 100h
    nop                 ; 0100
    mov ax, 1234h       ; 0101: the breakpoint
    mov bx, 5678h       ; 0104
    mov cx, 9ABCh       ; 0107
    mov dx, message     ; 010A
    mov ah, 09h
    int 21h
    mov ax, 4C07h
    int 21h
message db "Hello from the debugger$"
)";

// Splits PATH at each ':' and returns the first entry where `name` is executable. Empty entries
// are skipped, and an unset PATH gives no match.
std::optional<fs::path> FindOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::stringstream directories(path != nullptr ? path : "");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        const fs::path candidate = fs::path(directory) / std::string(name);
        if (!directory.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

TEST(KestrelDosGdbTest, GdbStopsAtABreakpointStepsReadsAndRunsToTheEnd) {
    if (const auto why = KestrelDosTestsUnavailable()) {
        GTEST_SKIP() << *why;
    }
    const auto gdb = FindOnPath("gdb");
    if (!gdb) {
        GTEST_SKIP() << "gdb is not installed: this test drives kestrel-dos --gdb with it";
    }
    TempDirectory drive;
    std::string error;
    // The program goes into the drive directory under the name that kestrel-dos is then given. On
    // failure, `error` says why.
    ASSERT_TRUE(WriteProgram(drive.Path(), "DEBUGME.COM", kProgram, error)) << error;
    // An empty file as standard input for both processes, so a read of it finds the end at once.
    const fs::path noInput = drive.Path() / "empty.txt";
    std::ofstream(noInput).close();

    // Port 0 leaves the choice of port to the bind, so the test learns the port only from the
    // waiting message.
    RedirectedProcess machine({KestrelDosBinary().string(), "--gdb", "127.0.0.1:0", "DEBUGME.COM"}, drive.Path(),
                              noInput);
    ASSERT_TRUE(machine.Started());
    ASSERT_TRUE(machine.WaitForError(kWaiting, kLimit)) << machine.Error();
    // Waiting for a newline as well means the whole port number has arrived before it is cut out.
    ASSERT_TRUE(machine.WaitForError("\n", kLimit));
    const std::string& told = machine.Error();
    // Takes the text between the prefix and the next newline after it. For "...127.0.0.1:40123\n",
    // this is "40123".
    const std::string port = told.substr(told.find(kWaiting) + kWaiting.size(),
                                         told.find('\n', told.find(kWaiting)) - told.find(kWaiting) - kWaiting.size());

    // $cs is the program's segment once connected, so the breakpoint's
    // linear address is worked out by gdb itself.
    const std::vector<std::string> commands = {"set architecture i8086",
                                               "target remote 127.0.0.1:" + port,
                                               "break *($cs*16+0x101)",
                                               "continue",
                                               "printf \"stopped ip=%x\\n\", $eip",
                                               "stepi",
                                               "stepi",
                                               "stepi",
                                               "info registers eax ebx ecx eip",
                                               "x/s $ds*16+0x116",
                                               "continue"};
    // -batch runs each -ex command in order and then exits. -nx keeps gdb's init files from
    // changing what it prints.
    std::vector<std::string> arguments = {gdb->string(), "-batch", "-nx"};
    for (const std::string& command : commands) {
        arguments.push_back("-ex");
        arguments.push_back(command);
    }
    RedirectedProcess debugger(arguments, drive.Path(), noInput);
    ASSERT_TRUE(debugger.Started());
    // gdb is waited for first because its last "continue" is what lets the program run to its
    // exit. Only after that can kestrel-dos end.
    const auto debuggerStatus = debugger.WaitForExit(kLimit);
    ASSERT_TRUE(debuggerStatus.has_value()) << "gdb hung:\n" << debugger.Output() << debugger.Error();
    const auto machineStatus = machine.WaitForExit(kLimit);
    ASSERT_TRUE(machineStatus.has_value()) << "kestrel-dos hung";

    const std::string& log = debugger.Output();
    SCOPED_TRACE(log + debugger.Error());
    // gdb reports the stop at the breakpoint as SIGTRAP.
    EXPECT_NE(log.find("SIGTRAP"), std::string::npos);
    EXPECT_NE(log.find("stopped ip=101"), std::string::npos);
    // Three steps: IP 104, 107, 10A, with AX, BX and CX loaded on the way.
    const auto steps = log.find("0x00000104");
    ASSERT_NE(steps, std::string::npos);
    EXPECT_LT(steps, log.find("0x00000107"));
    EXPECT_LT(log.find("0x00000107"), log.find("0x0000010a"));
    EXPECT_NE(log.find("eax            0x1234"), std::string::npos);
    EXPECT_NE(log.find("ebx            0x5678"), std::string::npos);
    EXPECT_NE(log.find("ecx            0x9abc"), std::string::npos);
    EXPECT_NE(log.find("eip            0x10a"), std::string::npos);
    // 0x116 in the x/s command is the offset of message. After the nop at 0100h come instructions
    // of 3, 3, 3, 3, 2, 2, 3 and 2 bytes, which ends at 0116h.
    EXPECT_NE(log.find("\"Hello from the debugger$\""), std::string::npos);
    // The exit code is AL of the 4C07h call. The kestrel-dos process exits with that same value as
    // its status.
    EXPECT_NE(log.find("exited with code 07"), std::string::npos);
    EXPECT_EQ(*machineStatus, 7);
    // Without --headless, the DOS string output reaches the process's standard output.
    EXPECT_NE(machine.Output().find("Hello from the debugger"), std::string::npos);
}

} // namespace
} // namespace kestrel::dos::test
