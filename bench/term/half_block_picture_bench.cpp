// The half-block picture of a 320x200 VGA screen: a whole frame, and a frame
// where one pixel changed, at the sizes of a small and a large terminal.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "term/half_block_picture.hpp"

namespace term {
namespace {

// Times turning a 320 by 200 picture of palette indices into half-block terminal output, for a
// whole frame and for a frame where one pixel changed. Scene holds the pixels and a palette, and
// Picture() hands both out as an IndexedPicture on each call. The full-frame benchmark invalidates
// the renderer before every Render, while the one-pixel benchmark renders once before its loop and
// then renders again after each change. Both report the byte size of the last frame as a counter.
struct Scene {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 200);
    Palette palette{};
    Scene() {
        // The pattern varies along and across rows; pixel 321 (row 1, column 1) is 321 * 7 + 1 =
        // 2248, which wraps to 200 in a byte.
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 320);
        for (std::size_t i = 0; i < palette.size(); ++i) {
            palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3)};
        }
    }
    IndexedPicture Picture() const { return {320, 200, pixels, &palette}; }
};

TerminalExtent Extent(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

void BM_HalfBlockFullFrame(benchmark::State& state) {
    Scene scene;
    HalfBlockPicture renderer;
    std::string out;
    const auto depth = state.range(2) != 0 ? ColorDepth::TrueColor : ColorDepth::Color256;
    for (auto _ : state) {
        out.clear();
        // Invalidate comes before Render so that each iteration is timed as a full frame.
        renderer.Invalidate();
        renderer.Render(scene.Picture(), Extent(state), depth, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

void BM_HalfBlockOnePixel(benchmark::State& state) {
    Scene scene;
    HalfBlockPicture renderer;
    std::string out;
    const auto depth = state.range(2) != 0 ? ColorDepth::TrueColor : ColorDepth::Color256;
    // This untimed first frame is the one that every timed frame follows.
    renderer.Render(scene.Picture(), Extent(state), depth, out);
    for (auto _ : state) {
        // The XOR toggles the pixel at row 100, column 160, so each frame differs from the one
        // before it in that pixel alone.
        scene.pixels[100 * 320 + 160] ^= 0x55;
        out.clear();
        renderer.Render(scene.Picture(), Extent(state), depth, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

// The arguments are the terminal width, the height, and a flag that chooses true colour when it is
// nonzero and 256 colours when it is zero.
BENCHMARK(BM_HalfBlockFullFrame)->Args({80, 25, 1})->Args({80, 25, 0})->Args({200, 60, 1});
BENCHMARK(BM_HalfBlockOnePixel)->Args({80, 25, 1})->Args({80, 25, 0})->Args({200, 60, 1});

} // namespace
} // namespace term
