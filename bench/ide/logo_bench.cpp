// The start-up logo: the bytes the terminal is sent to show the built
// KESTREL.SPF and give the terminal back, at the size of a small and a large
// terminal, in 24-bit and in 256 colours.
//
//   bench_ide --benchmark_filter=Logo

#include <benchmark/benchmark.h>

#include <fcntl.h>

#include <string>

#include "core/program_files.hpp"
#include "shell/logo_file.hpp"
#include "sys/file_descriptor.hpp"
#include "term/picture_display.hpp"

namespace kestrel {
namespace {

void BM_LogoShown(benchmark::State& state) {
    const auto picture = logo::LoadLogoPicture(std::string(KESTREL_PROGRAM_DIR) + "/" + std::string(kLogoFileName));
    if (!picture) {
        state.SkipWithError("the build draws KESTREL.SPF into the program directory");
        return;
    }
    const term::Palette palette = picture->Palette();
    const term::IndexedPicture view = picture->View(palette);
    const term::TerminalExtent extent{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    const auto depth = state.range(2) != 0 ? term::ColorDepth::TrueColor : term::ColorDepth::Color256;
    // The terminal's bytes go nowhere: only their number matters here.
    const FileDescriptor sink(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    uint64_t bytes = 0;
    for (auto _ : state) {
        term::PictureDisplay display(sink.get(), termios{}, depth);
        display.Show(view, extent);
        display.Leave();
        bytes = display.BytesWritten();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_LogoShown)->Args({80, 25, 1})->Args({80, 25, 0})->Args({200, 60, 1})->Args({200, 60, 0});

} // namespace
} // namespace kestrel
