#pragma once
// Draws an indexed picture on a terminal with the upper half block (U+2580):
// each cell shows two pixels one above the other, the top one in the
// foreground colour and the bottom one in the background colour. The picture
// is scaled to fit (see PictureLayout), the rest of the terminal is black,
// and only the cells that changed since the last frame are written. Pure: it
// returns bytes, so the DOS machine's graphics screen and the IDE's start-up
// picture share it and tests can read what it writes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "term/color_depth.hpp"
#include "term/indexed_picture.hpp"
#include "term/picture_layout.hpp"

namespace term {

class HalfBlockPicture {
public:
    // Whether the picture can be drawn at a colour depth: it takes 256
    // colours or more; with fewer the caller shows something else.
    static bool CanDraw(ColorDepth depth) { return depth == ColorDepth::Color256 || depth == ColorDepth::TrueColor; }

    // Appends what turns the terminal into this frame; false (nothing
    // appended) when the depth cannot show it. A new terminal size or depth
    // repaints every cell.
    bool Render(const IndexedPicture& picture, TerminalExtent terminal, ColorDepth depth, std::string& out);
    // Forgets what the terminal shows, so the next frame is drawn whole
    // (after a resize, a resume, or other output over it).
    void Invalidate();

    // Appends what hands the terminal back: normal colours, the cursor shown
    // on a fresh line below the picture.
    void Leave(std::string& out) const;

    // The picture pixel under a terminal cell in the last frame's layout.
    std::optional<PicturePoint> PixelAt(int column, int row) const { return layout_.PixelAt(column, row); }
    const PictureLayout& Layout() const { return layout_; }

    // Counters for benchmarks: cells written by the last frame.
    uint64_t CellsLastFrame() const { return cellsLastFrame_; }

private:
    // A colour as the terminal is told it: 0xRRGGBB in true colour, else the
    // 256-colour index.
    using Ink = uint32_t;
    struct CellInk {
        Ink top = 0;
        Ink bottom = 0;
        friend bool operator==(const CellInk&, const CellInk&) = default;
    };

    void Sample(const IndexedPicture& picture);
    Ink InkOf(Rgb color) const;
    void WriteCell(std::string& out, int column, int row, CellInk cell);
    void MoveTo(std::string& out, int column, int row);
    void AppendColor(std::string& out, Ink ink, bool background) const;

    ColorDepth depth_ = ColorDepth::TrueColor;
    PictureLayout layout_;
    std::vector<CellInk> frame_; // this frame, every terminal cell
    std::vector<CellInk> shown_; // what the terminal shows
    bool valid_ = false;
    std::array<std::vector<Rgb>, 2> sampleRow_; // the averaged samples of one cell row (top, bottom)
    // The terminal's pen and cursor; empty when not known.
    std::optional<Ink> foreground_;
    std::optional<Ink> background_;
    int cursorColumn_ = -1;
    int cursorRow_ = -1;
    uint64_t cellsLastFrame_ = 0;
};

} // namespace term
