// The same compute-bound sieve run as a .COM program by the whole machine:
// what a user's program gets, with the timer, keyboard polling and screen
// checks between slices included.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <span>
#include <vector>

#include "dos/machine.hpp"

namespace kestrel::dos {

std::span<const uint8_t> SieveProgram();

namespace {

// Standard streams redirected to nowhere; no terminal.
class NullConsole final : public HostConsole {
public:
    bool IsTerminal(StandardStream) const override { return false; }
    InputRead ReadInput(std::span<uint8_t>) override { return {0, true}; }
    void WriteStream(StandardStream, std::span<const uint8_t>) override {}
    void TakeKeys(std::vector<KeyStroke>&) override {}
    void WaitForInput(std::chrono::milliseconds) override {}
    void ShowText(std::span<const uint8_t>) override {}
    void ShowScreen(const ScreenImage&) override {}
};

void BM_MachineSieve(benchmark::State& state) {
    std::vector<uint8_t> image(SieveProgram().begin(), SieveProgram().end());
    image[1] = 100; // passes of the sieve: mov bp, 100
    image[2] = 0;
    NullConsole console;
    uint64_t total = 0;
    for (auto _ : state) {
        Machine machine(console, std::filesystem::temp_directory_path());
        if (machine.LoadImage(image, "SIEVE.COM", "") != DosError::None) {
            state.SkipWithError("the program did not load");
            return;
        }
        const ProgramExit exit = machine.Run();
        benchmark::DoNotOptimize(exit.code);
        total += machine.Processor().InstructionCount();
    }
    state.counters["instructions"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MachineSieve)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrel::dos
