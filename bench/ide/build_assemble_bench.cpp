// The assemble round trip: from the Assemble command to the error window
// drawn (NASM.BAT written, /bin/sh and nasm run with the screen handed back
// and retaken, NASM.LOG read, the window built and the screen painted),
// against the same nasm command started alone with its output redirected.
// The difference is what the IDE adds; the pieces show where it goes.
//
//   bench_ide --benchmark_filter=Assemble

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assemble/assembler_run.hpp"
#include "assemble/batch_file.hpp"
#include "assemble/nasm_log.hpp"
#include "config/ini_store.hpp"
#include "shell/error_information.hpp"
#include "shell/main_app.hpp"
#include "sys/spawn_kit.hpp"
#include "tv/term/headless_screen.hpp"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// A source of some size with one error near its end, as a user's would be.
std::string SourceText() {
    std::string text = "org 100h\n";
    for (int i = 0; i < 200; ++i) text += "label" + std::to_string(i) + ": mov ax, " + std::to_string(i) + "\n";
    text += "mov bx, undefined_symbol\nint 21h\n";
    return text;
}

class Workspace {
public:
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "kestrel-bench-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data()) ? pattern : fs::temp_directory_path().string();
        std::ofstream(Source()) << SourceText();
        ResetIniStoreForTests();
    }
    ~Workspace() {
        ResetIniStoreForTests();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string ProgramDir() const { return dir_ + "/"; }
    std::string Source() const { return dir_ + "/bench source.asm"; }
    std::string Output() const { return dir_ + "/bench source.COM"; }

private:
    std::string dir_;
};

// nasm from PATH, as the batch file finds it.
std::string NasmPath() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string candidate = dirs.substr(start, end - start) + "/nasm";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "/usr/bin/nasm";
}

// The assembler alone: fork, redirect its output, exec, wait.
void BM_AssembleNasmAlone(benchmark::State& state) {
    const Workspace work;
    const std::string nasm = NasmPath();
    const std::string log = work.ProgramDir() + "NASM.LOG";
    ::setenv("NASMENV", ";-f;bin;-w+macro-params;-w+orphan-labels", 1);
    for (auto _ : state) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::execl(nasm.c_str(), nasm.c_str(), "-o", work.Output().c_str(), "-s", work.Source().c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::unsetenv("NASMENV");
}
BENCHMARK(BM_AssembleNasmAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The batch file through the command interpreter and the spawning kit, no UI.
void BM_AssembleShellAndNasm(benchmark::State& state) {
    const Workspace work;
    BatchFileInput input;
    input.programDir = work.ProgramDir();
    input.assembler = "nasm";
    input.sourcePath = work.Source();
    const std::string batch = work.ProgramDir() + "NASM.BAT";
    const std::vector<std::string> argv{"/bin/sh", batch};
    for (auto _ : state) {
        (void)WriteBatchFile(batch, BatchFileText(input));
        benchmark::DoNotOptimize(SpawnAndWait(argv));
    }
}
BENCHMARK(BM_AssembleShellAndNasm)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole round trip in the application on the headless screen.
void BM_AssembleRoundTrip(benchmark::State& state) {
    const Workspace work;
    tv::THeadlessScreen screen(80, 25);
    TMainApp app(screen, screen, work.ProgramDir());
    for (auto _ : state) {
        tv::TWindow* before = app.ErrorWindow;
        AssembleFile(work.Source());
        // Until the application shows the window on cmErrorInformation itself.
        if (app.ErrorWindow == before || !app.ErrorWindowOpen) ShowErrorInformation(app);
        app.Paint();
    }
    state.counters["log lines"] = static_cast<double>(ReadNasmLog(work.ProgramDir() + "NASM.LOG").lines.size());
}
BENCHMARK(BM_AssembleRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// The IDE's own parts, without any child process.
void BM_AssembleErrorWindowOnly(benchmark::State& state) {
    const Workspace work;
    std::ofstream(work.ProgramDir() + "NASM.LOG")
        << work.Source() << ":202: error: symbol `undefined_symbol' not defined\n";
    tv::THeadlessScreen screen(80, 25);
    TMainApp app(screen, screen, work.ProgramDir());
    for (auto _ : state) {
        ShowErrorInformation(app);
        app.Paint();
    }
}
BENCHMARK(BM_AssembleErrorWindowOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
} // namespace kestrel
