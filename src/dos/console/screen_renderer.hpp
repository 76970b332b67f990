#pragma once
// Draws the text page on a terminal with escape sequences: only the cells
// that changed since the last picture, the PC's sixteen colours (exact when
// the terminal takes 24-bit colour), blink, and the cursor with its shape.

#include <optional>
#include <string>

#include "dos/console/code_page.hpp"
#include "dos/console/host_console.hpp"

namespace kestrel::dos {

enum class ColorDepth : uint8_t { Basic16, TrueColor };

struct TerminalSize {
    int rows = 25;
    int columns = 80;
};

class ScreenRenderer {
public:
    ScreenRenderer(const CodePage& codePage, ColorDepth depth) : codePage_(codePage), depth_(depth) {}

    // Appends what turns the terminal's picture into `image`. The first
    // picture clears the terminal; cells outside `size` are left out.
    void Render(const ScreenImage& image, TerminalSize size, std::string& out);
    // The next picture is drawn whole (after a resize or a resume).
    void Invalidate() { last_.reset(); }
    bool Drawn() const { return last_.has_value() || everDrawn_; }

    // Appends what leaves the terminal for the shell: normal colours, the
    // cursor shown and on a fresh line below the program's cursor.
    void Leave(TerminalSize size, std::string& out);

    // Counters for benchmarks: cells written by the last Render.
    std::size_t CellsWritten() const { return cellsWritten_; }

private:
    void AppendAttribute(uint8_t attribute, bool blink, std::string& out) const;
    void AppendColor(int color, bool background, std::string& out) const;

    const CodePage& codePage_;
    ColorDepth depth_;
    std::optional<ScreenImage> last_;
    bool everDrawn_ = false;
    CursorPosition lastCursor_;
    std::size_t cellsWritten_ = 0;
};

} // namespace kestrel::dos
