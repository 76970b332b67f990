// What the debugger costs a program that runs without stopping: a
// compute-bound loop of about 300 million instructions run to its end by
// the DOS machine alone, and under the debugger (started, continued,
// polled until it ended), without breakpoints and with one that is never
// reached. Each repetition runs both, one after the other and each first
// in turn, so that a machine busy with other work slows the two alike;
// "slowdown" is the debugged time over the plain time.

#include <benchmark/benchmark.h>

#include <string_view>

#include "assemble/listing_map.hpp"
#include "debug_bench.hpp"
#include "sys/background_child.hpp"

namespace kestrel::debug_bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Longer than any run of the loop takes on a working machine.
constexpr auto kPatience = 60s;
constexpr int kRepetitions = 4;

// 1500 outer passes of 50,000 inner ones of four instructions.
constexpr std::string_view kLoop = "org 100h\n"
                                   "start:\n"
                                   "    mov bp, 1500\n"
                                   "outer:\n"
                                   "    mov cx, 50000\n"
                                   "inner:\n"
                                   "    add ax, cx\n"
                                   "    xor dx, ax\n"
                                   "    inc bx\n"
                                   "    loop inner\n"
                                   "    dec bp\n"
                                   "    jnz outer\n"
                                   "    mov ax, 4C00h\n"
                                   "    int 21h\n"
                                   "never:\n"
                                   "    ret\n";

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The machine alone, as Run starts it but without a terminal; seconds to
// its exit, or none when it failed.
std::optional<double> RunPlainly(const AssembledProgram& program) {
    const std::string argv[] = {DosMachine(), "--headless", program.com};
    const auto start = Clock::now();
    int error = 0;
    auto machine = BackgroundChild::Start(argv, -1, {}, error);
    if (!machine) return std::nullopt;
    const auto ended = machine->Ended(std::chrono::duration_cast<std::chrono::milliseconds>(kPatience));
    if (ended != 0) return std::nullopt;
    return SecondsSince(start);
}

// Under the debugger, from its start to the program's end; a breakpoint at
// `breakpoint` first when there is one.
std::optional<double> RunDebugged(const AssembledProgram& program, std::optional<uint32_t> breakpoint) {
    const auto start = Clock::now();
    std::string error;
    const auto session = StartSession(program, error);
    if (!session) return std::nullopt;
    if (breakpoint && !session->SetBreakpoint(*breakpoint)) return std::nullopt;
    if (!session->Continue()) return std::nullopt;
    const auto deadline = start + kPatience;
    while (session->State() == DebugState::Running && Clock::now() < deadline) session->Poll(1s);
    if (session->State() != DebugState::Ended || session->ExitStatus() != 0) return std::nullopt;
    return SecondsSince(start);
}

void BM_LoopUnderDebugger(benchmark::State& state, const AssembledProgram& program,
                          std::optional<uint32_t> breakpoint) {
    double plain = 0;
    double debugged = 0;
    bool plainFirst = true;
    for (auto _ : state) {
        std::optional<double> plainRun;
        std::optional<double> debuggedRun;
        if (plainFirst) plainRun = RunPlainly(program);
        debuggedRun = RunDebugged(program, breakpoint);
        if (!plainFirst) plainRun = RunPlainly(program);
        plainFirst = !plainFirst;
        if (!plainRun || !debuggedRun) {
            state.SkipWithError("the loop did not run to its end");
            return;
        }
        plain += *plainRun;
        debugged += *debuggedRun;
        state.SetIterationTime(*debuggedRun);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["plain_s"] = plain / runs;
    state.counters["debugger_s"] = debugged / runs;
    state.counters["slowdown"] = debugged / plain;
}

} // namespace

bool RegisterRunBenchmarks(const std::filesystem::path& dir, std::string& error) {
    const auto loop = Assemble(dir, "loop", kLoop);
    const auto never = loop ? ListingMap::Read(loop->listing).LabelAddress("never") : std::nullopt;
    if (!loop || !never) {
        error = "the loop program did not assemble";
        return false;
    }
    const auto measure = [](benchmark::internal::Benchmark* run) {
        run->UseManualTime()->Iterations(kRepetitions)->Unit(benchmark::kMillisecond);
    };
    measure(benchmark::RegisterBenchmark("BM_LoopUnderDebugger/no_breakpoint", BM_LoopUnderDebugger, *loop,
                                         std::optional<uint32_t>{}));
    measure(benchmark::RegisterBenchmark("BM_LoopUnderDebugger/breakpoint_not_reached", BM_LoopUnderDebugger, *loop,
                                         never));
    return true;
}

} // namespace kestrel::debug_bench
