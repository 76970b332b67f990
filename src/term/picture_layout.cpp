#include "term/picture_layout.hpp"

#include <algorithm>

namespace term {

PictureLayout::PictureLayout(int width, int height, TerminalExtent terminal, int aspectWidth, int aspectHeight)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), terminal_(terminal) {
    if (width_ == 0 || height_ == 0 || terminal.columns <= 0 || terminal.rows <= 0 || aspectWidth <= 0 ||
        aspectHeight <= 0) {
        return;
    }
    // As tall as the terminal (two samples a row), unless that is too wide.
    rows_ = terminal.rows;
    columns_ = rows_ * 2 * aspectWidth / aspectHeight;
    if (columns_ > terminal.columns) {
        columns_ = terminal.columns;
        rows_ = columns_ * aspectHeight / (aspectWidth * 2);
    }
    columns_ = std::max(columns_, 1);
    rows_ = std::max(rows_, 1);
    left_ = (terminal.columns - columns_) / 2;
    top_ = (terminal.rows - rows_) / 2;
}

PixelSpan PictureLayout::Span(int sample, int samples, int pixels) {
    const long begin = long{sample} * pixels / samples;
    long end = long{sample + 1} * pixels / samples;
    // Enlarging: a sample narrower than a pixel takes the pixel it starts in.
    end = std::max(end, begin + 1);
    return {static_cast<int>(begin), static_cast<int>(std::min<long>(end, pixels))};
}

std::optional<PicturePoint> PictureLayout::PixelAt(int column, int row) const {
    if (Empty() || !Contains(column, row)) {
        return std::nullopt;
    }
    // The middle of the cell, in source pixels.
    const long x = (2L * (column - left_) + 1) * width_ / (2L * columns_);
    const long y = (2L * (row - top_) + 1) * height_ / (2L * rows_);
    return PicturePoint{static_cast<int>(std::min<long>(x, width_ - 1)),
                        static_cast<int>(std::min<long>(y, height_ - 1))};
}

} // namespace term
