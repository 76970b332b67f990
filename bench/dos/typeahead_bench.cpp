// A burst of keys typed all at once (a paste) into the line-input prompt of
// INT 21h 0Ah, as the terminal hands them over in one read: the time from
// the burst to the finished line. Each key takes the whole path a real key
// takes (scan codes, IRQ 1, the BIOS buffer, DOS's line editor, the echo).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

#include "dos/bios/scan_codes.hpp"
#include "dos/machine.hpp"

namespace kestrel::dos {

namespace {

// The keyboard is the terminal and holds the burst from the start; waiting
// for more input takes its time, as it does on a terminal with nothing typed.
class BurstConsole final : public HostConsole {
public:
    explicit BurstConsole(std::string_view burst) {
        for (char ch : burst) {
            keys_.push_back(KeyForCharacter(static_cast<uint8_t>(ch)));
        }
    }
    bool IsTerminal(StandardStream stream) const override { return stream == StandardStream::Input; }
    InputRead ReadInput(std::span<uint8_t>) override { return {0, true}; }
    void WriteStream(StandardStream, std::span<const uint8_t>) override {}
    void TakeKeys(std::vector<KeyStroke>& keys) override {
        keys.insert(keys.end(), keys_.begin(), keys_.end());
        keys_.clear();
    }
    void WaitForInput(std::chrono::milliseconds timeout) override { std::this_thread::sleep_for(timeout); }
    void ShowText(std::span<const uint8_t>) override {}
    void ShowScreen(const ScreenImage&) override {}

private:
    std::vector<KeyStroke> keys_;
};

// mov dx, 108h / mov ah, 0Ah / int 21h / ret, then the buffer (60 characters).
std::vector<uint8_t> LineInputProgram() {
    std::vector<uint8_t> image = {0xBA, 0x08, 0x01, 0xB4, 0x0A, 0xCD, 0x21, 0xC3, 60, 0};
    image.resize(image.size() + 61, 0);
    return image;
}

void BM_PastedLineAtBufferedInput(benchmark::State& state) {
    const std::vector<uint8_t> image = LineInputProgram();
    for (auto _ : state) {
        BurstConsole console("the quick brown fox jumps over a dog\r");
        Machine machine(console, std::filesystem::temp_directory_path());
        if (machine.LoadImage(image, "LINE.COM", "") != DosError::None) {
            state.SkipWithError("the program did not load");
            return;
        }
        const ProgramExit exit = machine.Run();
        benchmark::DoNotOptimize(exit.code);
    }
}

BENCHMARK(BM_PastedLineAtBufferedInput)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kestrel::dos
