#pragma once
// A PC text screen as the terminal shows it: a grid of cells, each a
// code-page-437 character byte and a PC text attribute (background << 4 |
// foreground, bit 7 blink or bright background), and a cursor.

#include <cstdint>
#include <span>
#include <vector>

namespace term {

struct Point {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(Point, Point) = default;
};

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;

    friend constexpr bool operator==(Cell, Cell) = default;
};

class CellGrid {
public:
    CellGrid() = default;
    CellGrid(int width, int height) { Resize(width, height); }

    void Resize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
        cells_.assign(static_cast<size_t>(width_) * height_, Cell{});
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

    Cell& At(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
    const Cell& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
    std::span<Cell> Row(int y) {
        return {cells_.data() + static_cast<size_t>(y) * width_, static_cast<size_t>(width_)};
    }
    std::span<const Cell> Row(int y) const {
        return {cells_.data() + static_cast<size_t>(y) * width_, static_cast<size_t>(width_)};
    }
    std::span<const Cell> Cells() const { return cells_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;
};

// Where the cursor is, whether it shows, and how.
struct Cursor {
    Point where;
    bool visible = false;
    bool block = false;  // a block (overwrite mode), otherwise an underline
    bool steady = false; // not blinking
};

} // namespace term
