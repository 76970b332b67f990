// Bytes the terminal renderer writes for typical frames, reported as
// counters: a one-cell change, a menu highlight moving, a full redraw.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "term/ansi_renderer.hpp"

namespace {

using term::AnsiRenderer;
using term::CellGrid;
using term::ColorDepth;
using term::Cursor;

// Counts the bytes the ANSI renderer writes for typical changes to an IDE-like 80 x 25 screen, at
// four colour depths. Fill and Write paint cells into a CellGrid, and IdeScreen builds the base
// screen from them. The change benchmarks pass a pair of grids to AlternateFrames, which primes
// the renderer with one grid and then renders the two in turn. The full-redraw benchmark
// invalidates the renderer before every frame.
void Fill(CellGrid& grid, int x, int y, int width, uint8_t ch, uint8_t attr) {
    for (int i = 0; i < width; ++i) grid.At(x + i, y) = {ch, attr};
}

void Write(CellGrid& grid, int x, int y, std::string_view text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i)
        grid.At(x + static_cast<int>(i), y) = {static_cast<uint8_t>(text[i]), attr};
}

// An IDE-like 80x25 screen: menu bar, desktop, an edit window with a frame
// and some source text, and a status line.
CellGrid IdeScreen() {
    CellGrid grid(80, 25);
    Fill(grid, 0, 0, 80, ' ', 0x70);
    Write(grid, 2, 0, "File  Edit  Search  Assemble  Options  Window  Help", 0x70);
    // The desktop fills rows 1 to 23 first; rows 1 and 23 are then overwritten with the window's
    // top and bottom frame.
    for (int y = 1; y < 24; ++y) Fill(grid, 0, y, 80, 0xB1, 0x71);
    Fill(grid, 0, 1, 80, 0xCD, 0x1F);
    grid.At(0, 1) = {0xC9, 0x1F};
    grid.At(79, 1) = {0xBB, 0x1F};
    for (int y = 2; y < 23; ++y) {
        grid.At(0, y) = {0xBA, 0x1F};
        Fill(grid, 1, y, 78, ' ', 0x1E);
        // Column 79 keeps the desktop character with a different attribute instead of a frame
        // side.
        grid.At(79, y) = {0xB1, 0x31};
    }
    Fill(grid, 0, 23, 80, 0xCD, 0x1F);
    const std::string_view source[] = {"        org 100h", "start:  mov ah, 9", "        mov dx, msg",
                                       "        int 21h",  "        ret",       "msg     db 'Hello$'"};
    // The source lines land on rows 2 to 7, just inside the left frame.
    int y = 2;
    for (auto line : source) Write(grid, 1, y++, line, 0x1E);
    Fill(grid, 0, 24, 80, ' ', 0x70);
    Write(grid, 1, 24, "F1 Help  F2 Save  F3 Open  Alt+F9 Assemble  F10 Menu", 0x70);
    return grid;
}

constexpr Cursor kEditCursor{{9, 3}, true, false};

// Renders frames a and b alternately (so every frame is the same change)
// and reports the bytes of one frame.
void AlternateFrames(benchmark::State& state, const CellGrid& a, const CellGrid& b) {
    // The argument is the ColorDepth value that Depths registered.
    AnsiRenderer renderer(static_cast<ColorDepth>(state.range(0)));
    renderer.Render(a, kEditCursor);
    // The counters are cleared after the untimed priming frame, so cells_written_per_frame covers
    // the timed frames only.
    renderer.ResetCounters();
    std::string out;
    bool flip = false;
    for (auto _ : state) {
        out.clear();
        // Because flip starts false, the first timed frame is b, which differs from the primed a.
        renderer.Render(flip ? a : b, kEditCursor, out);
        flip = !flip;
        benchmark::DoNotOptimize(out.data());
    }
    // out holds only the last frame, which is enough because every frame is the same size of
    // change.
    state.counters["bytes_per_frame"] = static_cast<double>(out.size());
    state.counters["cells_written_per_frame"] =
        static_cast<double>(renderer.Counters().cellsWritten) / static_cast<double>(renderer.Counters().flushes);
}

void BM_OneCellChange(benchmark::State& state) {
    const CellGrid a = IdeScreen();
    CellGrid b = a;
    // The cell keeps the edit text's attribute 0x1E, so only the character changes.
    b.At(40, 12) = {'x', 0x1E};
    AlternateFrames(state, a, b);
}

void BM_OneCellChangeNewColour(benchmark::State& state) {
    const CellGrid a = IdeScreen();
    CellGrid b = a;
    // The attribute 0x4F is not used elsewhere on the screen, so this frame also needs a colour
    // change.
    b.At(40, 12) = {'x', 0x4F};
    AlternateFrames(state, a, b);
}

void BM_MenuHighlightMove(benchmark::State& state) {
    CellGrid a = IdeScreen();
    // Row 5 swaps the attributes 0x20 and 0x70 between two 20-cell runs, so 40 cells change colour
    // while their characters stay the same.
    Fill(a, 0, 5, 20, 'a', 0x20);
    Fill(a, 20, 5, 20, 'b', 0x70);
    CellGrid b = a;
    Fill(b, 0, 5, 20, 'a', 0x70);
    Fill(b, 20, 5, 20, 'b', 0x20);
    AlternateFrames(state, a, b);
}

void BM_FullRedraw(benchmark::State& state) {
    const CellGrid grid = IdeScreen();
    AnsiRenderer renderer(static_cast<ColorDepth>(state.range(0)));
    std::string out;
    for (auto _ : state) {
        out.clear();
        renderer.Invalidate();
        renderer.Render(grid, kEditCursor, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_per_frame"] = static_cast<double>(out.size());
    // 80 x 25 is 2000 cells.
    state.counters["bytes_per_cell"] = static_cast<double>(out.size()) / (80.0 * 25.0);
}

void Depths(benchmark::internal::Benchmark* b) {
    b->ArgName("depth");
    for (auto depth : {ColorDepth::Monochrome, ColorDepth::Color16, ColorDepth::Color256, ColorDepth::TrueColor})
        b->Arg(static_cast<int>(depth));
}

BENCHMARK(BM_OneCellChange)->Apply(Depths);
BENCHMARK(BM_OneCellChangeNewColour)->Apply(Depths);
BENCHMARK(BM_MenuHighlightMove)->Apply(Depths);
BENCHMARK(BM_FullRedraw)->Apply(Depths);

} // namespace

// This file has its own main, separate from the IDE benchmarks' executable.
BENCHMARK_MAIN();
