#pragma once
// Where a picture goes on a terminal of cells drawn with half blocks: each
// cell shows one sample across and two down, and a cell is about twice as
// tall as it is wide, so samples are square. The picture keeps the aspect of
// the screen it was made for (4:3 for a VGA mode, whatever its pixel count),
// is as large as fits, and sits in the middle.
//
//   terminal 80x25:  |<-7->|<------ 66 cells ------>|<-7->|   25 rows, 50 samples high

#include <optional>

namespace term {

struct TerminalExtent {
    int columns = 80;
    int rows = 25;
    friend bool operator==(const TerminalExtent&, const TerminalExtent&) = default;
};

struct PicturePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

// A half-open range of source pixels: [begin, end).
struct PixelSpan {
    int begin = 0;
    int end = 0;
};

class PictureLayout {
public:
    PictureLayout() = default;
    // A picture of width x height pixels shown with the aspect
    // aspectWidth:aspectHeight on a terminal of `terminal` cells.
    PictureLayout(int width, int height, TerminalExtent terminal, int aspectWidth = 4, int aspectHeight = 3);

    TerminalExtent Terminal() const { return terminal_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Columns() const { return columns_; } // cells across the picture
    int Rows() const { return rows_; }       // cells down the picture
    bool Empty() const { return columns_ == 0 || rows_ == 0; }
    bool Contains(int column, int row) const {
        return column >= left_ && column < left_ + columns_ && row >= top_ && row < top_ + rows_;
    }

    // The source pixels one sample covers: sample column 0..Columns()-1, and
    // sample row 0..2*Rows()-1 (two a cell). Never empty.
    PixelSpan SampleColumn(int sample) const { return Span(sample, columns_, width_); }
    PixelSpan SampleRow(int sample) const { return Span(sample, rows_ * 2, height_); }

    // The source pixel under the middle of a terminal cell, or nothing
    // outside the picture.
    std::optional<PicturePoint> PixelAt(int column, int row) const;

private:
    static PixelSpan Span(int sample, int samples, int pixels);

    int width_ = 0;
    int height_ = 0;
    TerminalExtent terminal_{0, 0};
    int left_ = 0;
    int top_ = 0;
    int columns_ = 0;
    int rows_ = 0;
};

} // namespace term
