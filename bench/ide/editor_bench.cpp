// The source editor on an 80 x 25 screen: what one typed character costs in
// terminal output, paging through the largest text, and painting a window
// of coloured lines.
//
//   bench_ide --benchmark_filter=Editor

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "editor/editor_globals.hpp"
#include "editor/source_editor.hpp"
#include "editor/source_window.hpp"
#include "editor/text_editor.hpp"
#include "term/ansi_renderer.hpp"
#include "tv/app/application.hpp"
#include "tv/app/desktop.hpp"
#include "tv/keys.hpp"

namespace kestrel {
namespace {

// A display that turns every frame into terminal bytes and counts them.
class RenderingDisplay : public tv::TDisplayDevice {
public:
    explicit RenderingDisplay(bool render) : render_(render) {}
    tv::TPoint size() const override { return {80, 25}; }
    tv::ColorDepth ColorDepth() const override { return tv::ColorDepth::Color16; }
    void Flush(const tv::TScreenBuffer& grid, const tv::TCursorState& cursor) override {
        if (!render_) return;
        out_.clear();
        renderer_.Render(grid, tv::TerminalCursor(cursor), out_);
        bytes_ += out_.size();
    }
    void Invalidate() override { renderer_.Invalidate(); }
    void RequestRows(bool) override {}
    void Suspend() override {}
    void Resume() override {}

    uint64_t Bytes() const { return bytes_; }

private:
    bool render_;
    term::AnsiRenderer renderer_;
    std::string out_;
    uint64_t bytes_ = 0;
};

class NoInput : public tv::TInputDevice {
public:
    std::optional<tv::TRawInput> Poll(int) override { return std::nullopt; }
    uint16_t ShiftState() const override { return 0; }
};

class BenchApp : public tv::TApplication {
public:
    BenchApp(tv::TDisplayDevice& display, tv::TInputDevice& input) : tv::TApplication(display, input) { InitProgram(); }
};

// NASM source lines with every colour in them, repeated up to the size.
std::string SourceText(std::size_t size) {
    const std::string lines[] = {
        "start:  mov     ax, [bx+si]         ; load the word\r\n",
        "        jnz     next                ; on to the next one\r\n",
        "        db      'Hello, world', 0Dh, 0Ah, '$'\r\n",
        "%define COUNT 10\r\n",
        "[section .text]\r\n",
        "\tpush\tax\r\n",
        "        rep movsb\r\n",
        "\r\n",
    };
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) text += lines[i % std::size(lines)];
    text.resize(size);
    return text;
}

// An application with one source window filling the desktop.
struct EditorScreen {
    explicit EditorScreen(std::size_t textSize, bool render) : display(render), app(display, input) {
        Editors() = EditorGlobals{};
        auto w = std::make_unique<TSourceWindow>(tv::TProgram::DeskTop->GetExtent(), "", 0);
        window = static_cast<TSourceWindow*>(app.InsertWindow(std::move(w)));
        editor = window->SourceEditor();
        editor->InsertText(SourceText(textSize), false);
        editor->Modified = false;
        editor->SetCaret(0, 0);
        app.Paint();
    }
    void Key(uint16_t code) {
        tv::TEvent e = tv::TEvent::Key(code);
        app.HandleEvent(e);
    }

    RenderingDisplay display;
    NoInput input;
    BenchApp app;
    TSourceWindow* window = nullptr;
    TSourceEditor* editor = nullptr;
};

// One typed character in a full window, painted and sent to the terminal:
// at the end of a line (as code is written) and inside one, where the rest
// of the line moves right.
void BM_EditorTypedCharacter(benchmark::State& state, bool atLineEnd) {
    EditorScreen screen(16 * 1024, true);
    for (int i = 0; i < 10; ++i) screen.Key(tv::kbDown);
    screen.Key(atLineEnd ? tv::kbEnd : tv::kbRight);
    screen.app.Paint();
    uint64_t typedBytes = 0;
    for (auto _ : state) {
        const uint64_t before = screen.display.Bytes();
        screen.Key('x');
        screen.app.Paint();
        typedBytes += screen.display.Bytes() - before;
        state.PauseTiming();
        screen.Key(tv::kbBack);
        screen.app.Paint();
        state.ResumeTiming();
    }
    state.counters["bytes_per_char"] =
        benchmark::Counter(static_cast<double>(typedBytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_EditorTypedCharacter, AtLineEnd, true);
BENCHMARK_CAPTURE(BM_EditorTypedCharacter, InsideLine, false);

// Page Down from the start to the end of a 65,520-byte text, painting each page.
void BM_EditorPageDownThroughFullText(benchmark::State& state) {
    EditorScreen screen(kMaxTextLen, true);
    int64_t pages = 0;
    for (auto _ : state) {
        screen.Key(tv::kbCtrlPgUp);
        screen.app.Paint();
        while (screen.editor->CaretOfs < screen.editor->TextLen) {
            screen.Key(tv::kbPgDn);
            screen.app.Paint();
            ++pages;
        }
    }
    state.SetItemsProcessed(pages);
    state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EditorPageDownThroughFullText)->Unit(benchmark::kMillisecond);

// Painting the screen with one window of coloured lines (no terminal output).
void BM_EditorDrawColouredWindow(benchmark::State& state) {
    EditorScreen screen(16 * 1024, false);
    for (auto _ : state) {
        screen.editor->DrawView();
        screen.app.Paint();
    }
    state.counters["lines"] = screen.editor->Size.y;
}
BENCHMARK(BM_EditorDrawColouredWindow);

} // namespace
} // namespace kestrel
