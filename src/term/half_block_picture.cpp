/*
 * Renders an IndexedPicture as half-block cells and emits only the escape bytes needed to bring
 * the terminal to it. Render checks the depth and builds the PictureLayout. It drops remembered
 * state when depth, terminal size or cell count changes, samples the picture into frame_, then
 * compares frame_ with shown_ cell by cell. WriteCell and MoveTo remember the pen colours and
 * cursor position they last sent, so neighbouring cells reuse them. Invalidate forgets these along
 * with shown_'s validity.
 */
#include "term/half_block_picture.hpp"

#include <string_view>

#include "term/terminal_colors.hpp"
#include "term/terminal_sequences.hpp"

namespace term {
namespace {

constexpr std::string_view kUpperHalfBlock = "\xE2\x96\x80";

void AppendNumber(std::string& out, unsigned value) { out += std::to_string(value); }

} // namespace

// Unknown pen and cursor make the next WriteCell send its colours and the next MoveTo an absolute
// move.
void HalfBlockPicture::Invalidate() {
    valid_ = false;
    foreground_.reset();
    background_.reset();
    cursorColumn_ = cursorRow_ = -1;
}

// True colour packs 0xRRGGBB, so {16, 32, 48} becomes 0x102030; other depths use the index
// Nearest256 gives.
HalfBlockPicture::Ink HalfBlockPicture::InkOf(Rgb color) const {
    if (depth_ == ColorDepth::TrueColor) {
        return (Ink{color.r} << 16) | (Ink{color.g} << 8) | color.b;
    }
    return Nearest256(color);
}

// Each sample averages the source pixels it covers rather than taking the
// nearest one: shrinking 320 pixels to 66 cells would otherwise drop four
// pixels of every five, so thin lines would come and go and dithered areas
// would show as noise instead of their mean colour. Enlarging covers one
// pixel a sample, which is the nearest pixel.
void HalfBlockPicture::Sample(const IndexedPicture& picture) {
    const TerminalExtent terminal = layout_.Terminal();
    const Ink black = InkOf({});
    // Cells outside the picture's rectangle stay black; with an empty layout or no palette the
    // whole frame is black.
    frame_.assign(static_cast<std::size_t>(terminal.columns) * static_cast<std::size_t>(terminal.rows),
                  CellInk{black, black});
    if (layout_.Empty() || picture.palette == nullptr) {
        return;
    }
    const Palette& palette = *picture.palette;
    for (int row = 0; row < layout_.Rows(); ++row) {
        for (int half = 0; half < 2; ++half) {
            std::vector<Rgb>& samples = sampleRow_[half];
            samples.resize(static_cast<std::size_t>(layout_.Columns()));
            // Cell row row covers sample rows 2*row (top half) and 2*row+1 (bottom half).
            const PixelSpan ys = layout_.SampleRow(row * 2 + half);
            for (int column = 0; column < layout_.Columns(); ++column) {
                const PixelSpan xs = layout_.SampleColumn(column);
                unsigned r = 0, g = 0, b = 0;
                for (int y = ys.begin; y < ys.end; ++y) {
                    for (int x = xs.begin; x < xs.end; ++x) {
                        const Rgb color = palette[picture.At(x, y)];
                        r += color.r;
                        g += color.g;
                        b += color.b;
                    }
                }
                const unsigned count = static_cast<unsigned>((ys.end - ys.begin) * (xs.end - xs.begin));
                // Adding count/2 rounds to nearest: two pixels of red 10 and 11 sum to 21, and (21
                // + 1) / 2 gives 11.
                samples[static_cast<std::size_t>(column)] = {static_cast<uint8_t>((r + count / 2) / count),
                                                             static_cast<uint8_t>((g + count / 2) / count),
                                                             static_cast<uint8_t>((b + count / 2) / count)};
            }
        }
        // Top() and Left() are cell offsets within the terminal, so the picture's row is written
        // at that offset in frame_'s row-major grid.
        const std::size_t first =
            static_cast<std::size_t>(layout_.Top() + row) * static_cast<std::size_t>(terminal.columns) +
            static_cast<std::size_t>(layout_.Left());
        for (std::size_t column = 0; column < static_cast<std::size_t>(layout_.Columns()); ++column) {
            frame_[first + column] = {InkOf(sampleRow_[0][column]), InkOf(sampleRow_[1][column])};
        }
    }
}

bool HalfBlockPicture::Render(const IndexedPicture& picture, TerminalExtent terminal, ColorDepth depth,
                              std::string& out) {
    // Reset first so a refused frame reports zero cells.
    cellsLastFrame_ = 0;
    if (!CanDraw(depth) || terminal.columns <= 0 || terminal.rows <= 0) {
        return false;
    }
    const PictureLayout layout(picture.width, picture.height, terminal);
    // Any of these changing means shown_ no longer matches the screen cell for cell, so the whole
    // terminal is repainted.
    if (depth != depth_ || !(terminal == layout_.Terminal()) || layout.Columns() != layout_.Columns() ||
        layout.Rows() != layout_.Rows()) {
        Invalidate();
    }
    depth_ = depth;
    layout_ = layout;
    Sample(picture);
    // After an invalidation every cell is written, so shown_ only needs the right size here; the
    // loop below fills it.
    if (!valid_) {
        out += kHideCursor;
        shown_.assign(frame_.size(), {});
    }
    for (int row = 0; row < terminal.rows; ++row) {
        for (int column = 0; column < terminal.columns; ++column) {
            const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(terminal.columns) +
                                  static_cast<std::size_t>(column);
            // Unchanged cells are skipped only while shown_ is valid; each written cell is
            // recorded and counted.
            if (valid_ && frame_[i] == shown_[i]) {
                continue;
            }
            WriteCell(out, column, row, frame_[i]);
            shown_[i] = frame_[i];
            ++cellsLastFrame_;
        }
    }
    valid_ = true;
    return true;
}

void HalfBlockPicture::WriteCell(std::string& out, int column, int row, CellInk cell) {
    MoveTo(out, column, row);
    // A cell whose halves match is drawn as a blank: with both at 0x202020 in true colour and
    // another pen background, it writes ESC [48;2;32;32;32m and a space.
    if (cell.top == cell.bottom) {
        // One colour: a blank in the background colour needs no foreground.
        if (background_ != cell.top) {
            out += "\x1b[";
            AppendColor(out, cell.top, true);
            out += 'm';
            background_ = cell.top;
        }
        out += ' ';
    } else {
        // Only the halves whose colour differs from the pen are sent, so one foreground over
        // changing backgrounds sends just the 48 part each cell.
        const bool setForeground = foreground_ != cell.top;
        const bool setBackground = background_ != cell.bottom;
        if (setForeground || setBackground) {
            out += "\x1b[";
            if (setForeground) AppendColor(out, cell.top, false);
            if (setForeground && setBackground) out += ';';
            if (setBackground) AppendColor(out, cell.bottom, true);
            out += 'm';
            foreground_ = cell.top;
            background_ = cell.bottom;
        }
        out += kUpperHalfBlock;
    }
    // After the last column the terminal waits to wrap: where it is then is not known.
    cursorColumn_ = column + 1 < layout_.Terminal().columns ? column + 1 : -1;
    cursorRow_ = cursorColumn_ < 0 ? -1 : row;
}

void HalfBlockPicture::MoveTo(std::string& out, int column, int row) {
    if (row == cursorRow_ && column == cursorColumn_) {
        return;
    }
    // Moving right on the same row uses ESC [ n C, with n left out for one step since 1 is its
    // default; any other move, or an unknown cursor, goes through MoveCursor.
    if (row == cursorRow_ && column > cursorColumn_ && cursorColumn_ >= 0) {
        out += "\x1b[";
        if (column - cursorColumn_ > 1) AppendNumber(out, static_cast<unsigned>(column - cursorColumn_));
        out += 'C';
    } else {
        out += MoveCursor(row, column);
    }
    cursorColumn_ = column;
    cursorRow_ = row;
}

void HalfBlockPicture::AppendColor(std::string& out, Ink ink, bool background) const {
    // Ink 0x102030 as foreground in true colour appends 38;2;16;32;48; index 196 as background in
    // 256 colours appends 48;5;196.
    out += background ? "48;" : "38;";
    if (depth_ == ColorDepth::TrueColor) {
        out += "2;";
        AppendNumber(out, (ink >> 16) & 0xFF);
        out += ';';
        AppendNumber(out, (ink >> 8) & 0xFF);
        out += ';';
        AppendNumber(out, ink & 0xFF);
    } else {
        out += "5;";
        AppendNumber(out, ink);
    }
}

void HalfBlockPicture::Leave(std::string& out) const {
    out += kResetPen;
    out += kShowCursor;
    // Cursor rows here are 1-based, so Top() + Rows() is the picture's last row; the carriage
    // return and newline then step to the line below it.
    if (!layout_.Empty()) {
        out += "\x1b[";
        AppendNumber(out, static_cast<unsigned>(layout_.Top() + layout_.Rows()));
        out += ";1H";
    }
    out += "\r\n";
}

} // namespace term
