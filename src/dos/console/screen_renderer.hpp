#pragma once
// Draws the text page on a terminal through the terminal library's renderer:
// only the cells that changed since the last picture, the PC's sixteen
// colours (exact when the terminal takes 24-bit colour), blink, and the
// cursor with its shape.

#include <cstddef>
#include <string>

#include "dos/console/host_console.hpp"
#include "term/ansi_renderer.hpp"
#include "term/color_depth.hpp"

namespace kestrel::dos {

using term::ColorDepth;

struct TerminalSize {
    int rows = 25;
    int columns = 80;
};

class ScreenRenderer {
public:
    explicit ScreenRenderer(ColorDepth depth) : renderer_(depth) {}

    // Appends what turns the terminal's picture into `image`. The first
    // picture clears the terminal; cells outside `size` are left out.
    void Render(const ScreenImage& image, TerminalSize size, std::string& out);
    // The next picture is drawn whole (after a resize or a resume).
    void Invalidate() { renderer_.Invalidate(); }

    // Appends what leaves the terminal for the shell: normal colours, the
    // cursor shown and on a fresh line below the program's cursor.
    void Leave(TerminalSize size, std::string& out) const;

    // Counters for benchmarks: cells written by the last Render.
    std::size_t CellsWritten() const { return static_cast<std::size_t>(renderer_.CellsLastFrame()); }

private:
    term::AnsiRenderer renderer_;
    term::CellGrid grid_;
    bool drawn_ = false;
    CursorPosition lastCursor_;
};

} // namespace kestrel::dos
