#pragma once
// The screen as a grid of cells, each a code-page-437 character byte and a PC
// text attribute (background << 4 | foreground, bit 7 blink). Every view draws
// here; only a display device turns the grid into terminal output.

#include <cstdint>
#include <span>
#include <vector>

#include "tv/geometry.hpp"

namespace tv {

struct TScreenCell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;

    friend constexpr bool operator==(TScreenCell, TScreenCell) = default;
};

class TScreenBuffer {
public:
    TScreenBuffer() = default;
    TScreenBuffer(int width, int height) { resize(width, height); }

    void resize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
        cells_.assign(static_cast<size_t>(width_) * height_, TScreenCell{});
    }
    int width() const { return width_; }
    int height() const { return height_; }
    TPoint size() const { return {width_, height_}; }

    TScreenCell& at(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
    const TScreenCell& at(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
    std::span<TScreenCell> row(int y) { return {cells_.data() + static_cast<size_t>(y) * width_, static_cast<size_t>(width_)}; }
    std::span<const TScreenCell> row(int y) const { return {cells_.data() + static_cast<size_t>(y) * width_, static_cast<size_t>(width_)}; }
    std::span<const TScreenCell> cells() const { return cells_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TScreenCell> cells_;
};

// Where the hardware cursor is and how it looks.
struct TCursorState {
    TPoint where;
    bool visible = false;
    bool insertShape = false;  // block cursor (overwrite mode) when true
};

} // namespace tv
