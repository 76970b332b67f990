// The start of a debugged program, and one step as the IDE sees it: the
// step asked of the machine, then polling until it stopped, the registers
// read at the stop included. A step into an instruction that falls
// through, a step over a call to a short procedure, and the step of the
// Debug menu (a look at the instruction for INT first, the source line of
// the stop after).

#include <benchmark/benchmark.h>

#include <string_view>

#include "assemble/listing_map.hpp"
#include "debug_bench.hpp"

namespace kestrel::debug_bench {
namespace {

using namespace std::chrono_literals;

// The machine is given this long for a step; a working one never needs it.
constexpr auto kPatience = 10s;

// Straight-line code that never ends: after the last INC the jump goes back.
constexpr std::string_view kStraightLine = "org 100h\n"
                                           "start:\n"
                                           "    times 5000 inc ax\n"
                                           "    jmp start\n";

constexpr std::string_view kCalls = "org 100h\n"
                                    "start:\n"
                                    "    times 2000 call short_procedure\n"
                                    "    jmp start\n"
                                    "short_procedure:\n"
                                    "    inc ax\n"
                                    "    add bx, ax\n"
                                    "    ret\n";

constexpr uint8_t kIntOpcode = 0xCD;

// Waits for the stop of a step; false (with the benchmark skipped) when
// the program did not stop.
bool AwaitStop(benchmark::State& state, DebugSession& session) {
    if (session.Poll(kPatience) && session.State() == DebugState::Stopped) return true;
    state.SkipWithError("the program did not stop after a step");
    return false;
}

// Steps the program once per iteration; `atStop` runs after each stop.
template <typename Step, typename AtStop>
void MeasureSteps(benchmark::State& state, const AssembledProgram& program, Step step, AtStop atStop) {
    std::string error;
    const auto session = StartSession(program, error);
    if (!session) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!step(*session)) {
            state.SkipWithError("the machine did not take the step");
            return;
        }
        if (!AwaitStop(state, *session)) return;
        atStop(*session);
    }
    state.counters["steps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void NothingMore(DebugSession&) {}

// The machine started and stopped before the first instruction, then ended:
// what the first step of a program costs beyond its assembly.
void BM_SessionStart(benchmark::State& state, const AssembledProgram& program) {
    for (auto _ : state) {
        std::string error;
        auto session = StartSession(program, error);
        if (!session) {
            state.SkipWithError(error.c_str());
            return;
        }
        session->End();
    }
}

void BM_StepInto(benchmark::State& state, const AssembledProgram& program) {
    MeasureSteps(
        state, program, [](DebugSession& session) { return session.StepInto(); }, NothingMore);
}

void BM_StepOverCall(benchmark::State& state, const AssembledProgram& program) {
    MeasureSteps(
        state, program, [](DebugSession& session) { return session.StepOver(); }, NothingMore);
}

// Debug > Step into as the Debugger makes it: the byte at CS:IP read to
// step over an INT, the step, and the source line of the new place.
void BM_MenuStepInto(benchmark::State& state, const AssembledProgram& program) {
    const ListingMap listing = ListingMap::Read(program.listing);
    uint64_t placed = 0;
    const auto step = [](DebugSession& session) {
        const I386Registers& registers = session.Registers();
        const uint32_t here = registers.word[i386_register::kCs] * 16 + (registers.word[i386_register::kEip] & 0xFFFF);
        const auto code = session.ReadMemory(here, 1);
        const bool atInt = code && !code->empty() && code->front() == kIntOpcode;
        return atInt ? session.StepOver() : session.StepInto();
    };
    const auto showLine = [&](DebugSession& session) {
        if (const auto offset = session.ProgramOffset(); offset && listing.PlaceOf(*offset)) ++placed;
    };
    MeasureSteps(state, program, step, showLine);
    benchmark::DoNotOptimize(placed);
}

} // namespace

bool RegisterStepBenchmarks(const std::filesystem::path& dir, std::string& error) {
    const auto straight = Assemble(dir, "straight", kStraightLine);
    const auto calls = Assemble(dir, "calls", kCalls);
    if (!straight || !calls) {
        error = "the step programs did not assemble";
        return false;
    }
    // The machine does half the work in its own process: only the wall
    // clock tells what the user waits.
    const auto wallClock = [](benchmark::internal::Benchmark* run) {
        run->UseRealTime()->Unit(benchmark::kMillisecond);
    };
    wallClock(benchmark::RegisterBenchmark("BM_SessionStart", BM_SessionStart, *straight));
    wallClock(benchmark::RegisterBenchmark("BM_StepInto", BM_StepInto, *straight));
    wallClock(benchmark::RegisterBenchmark("BM_StepOverCall", BM_StepOverCall, *calls));
    wallClock(benchmark::RegisterBenchmark("BM_MenuStepInto", BM_MenuStepInto, *straight));
    return true;
}

} // namespace kestrel::debug_bench
