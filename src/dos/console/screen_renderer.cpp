#include "dos/console/screen_renderer.hpp"

#include <algorithm>
#include <array>

namespace kestrel::dos {

namespace {

// The PC's palette in ANSI order numbers and in RGB.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::array<uint32_t, 16> kPcRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void AppendNumber(int value, std::string& out)
{
    out += std::to_string(value);
}

void MoveTo(int row, int column, std::string& out)
{
    out += "\x1b[";
    AppendNumber(row + 1, out);
    out += ';';
    AppendNumber(column + 1, out);
    out += 'H';
}

} // namespace

void ScreenRenderer::AppendColor(int color, bool background, std::string& out) const
{
    if (depth_ == ColorDepth::TrueColor) {
        const uint32_t rgb = kPcRgb[static_cast<std::size_t>(color)];
        out += background ? ";48;2;" : ";38;2;";
        AppendNumber(static_cast<int>(rgb >> 16), out);
        out += ';';
        AppendNumber(static_cast<int>((rgb >> 8) & 0xFF), out);
        out += ';';
        AppendNumber(static_cast<int>(rgb & 0xFF), out);
        return;
    }
    const int ansi = kAnsiOfPc[static_cast<std::size_t>(color & 7)];
    const bool bright = color >= 8;
    out += ';';
    AppendNumber((background ? (bright ? 100 : 40) : (bright ? 90 : 30)) + ansi, out);
}

void ScreenRenderer::AppendAttribute(uint8_t attribute, bool blink, std::string& out) const
{
    out += "\x1b[0";
    AppendColor(attribute & 0x0F, false, out);
    AppendColor(blink ? (attribute >> 4) & 0x07 : attribute >> 4, true, out);
    if (blink && (attribute & 0x80) != 0) {
        out += ";5";
    }
    out += 'm';
}

void ScreenRenderer::Render(const ScreenImage& image, TerminalSize size, std::string& out)
{
    const int rows = std::min<int>(size.rows, TextScreen::kRows);
    const int columns = std::min<int>(size.columns, TextScreen::kColumns);
    const bool full = !last_ || last_->blink != image.blink;
    cellsWritten_ = 0;
    out += "\x1b[?25l";
    if (full) {
        out += "\x1b[0m\x1b[H\x1b[2J";
    }
    int attribute = -1;
    for (int row = 0; row < rows; ++row) {
        int cursorColumn = -1;  // where the terminal's cursor is on this row, if known
        for (int column = 0; column < columns; ++column) {
            const std::size_t cell = static_cast<std::size_t>(row * TextScreen::kColumns + column) * 2;
            const uint8_t character = image.cells[cell];
            const uint8_t cellAttribute = image.cells[cell + 1];
            if (!full && last_->cells[cell] == character && last_->cells[cell + 1] == cellAttribute) {
                continue;
            }
            if (cursorColumn != column) {
                MoveTo(row, column, out);
            }
            if (cellAttribute != attribute) {
                AppendAttribute(cellAttribute, image.blink, out);
                attribute = cellAttribute;
            }
            out += codePage_.ToUtf8(character);
            ++cellsWritten_;
            // The terminal's last column leaves the cursor pending: position anew after it.
            cursorColumn = column + 1 < size.columns ? column + 1 : -1;
        }
    }
    out += "\x1b[0m";
    if (image.cursorVisible && image.cursor.row < rows && image.cursor.column < columns) {
        MoveTo(image.cursor.row, image.cursor.column, out);
        // A cursor of more than half the cell's height is a block.
        out += image.cursorEnd > image.cursorStart && image.cursorEnd - image.cursorStart >= 3 ? "\x1b[2 q" : "\x1b[4 q";
        out += "\x1b[?25h";
    }
    last_ = image;
    everDrawn_ = true;
    lastCursor_ = image.cursor;
}

void ScreenRenderer::Leave(TerminalSize size, std::string& out)
{
    if (!everDrawn_) {
        return;
    }
    out += "\x1b[0m\x1b[0 q\x1b[?25h";
    const int row = std::min<int>(lastCursor_.row, std::min<int>(size.rows, TextScreen::kRows) - 1);
    const int column = std::min<int>(lastCursor_.column, std::min<int>(size.columns, TextScreen::kColumns) - 1);
    MoveTo(row, column, out);
    if (lastCursor_.column != 0) {
        out += "\r\n";
    }
}

} // namespace kestrel::dos
