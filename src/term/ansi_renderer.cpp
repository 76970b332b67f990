#include "term/ansi_renderer.hpp"

#include <algorithm>
#include <string_view>

#include "term/cp437.hpp"
#include "term/terminal_sequences.hpp"

namespace term {
namespace {

// Rewriting more unchanged cells than this never beats a cursor move.
constexpr int kMaxGapRewrite = 8;
// Line feeds beat an absolute move for a few rows down.
constexpr int kMaxLineFeeds = 4;

void AppendParameterized(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n != 1) out += std::to_string(n);
    out += final;
}

std::string AbsoluteMove(int x, int y) {
    std::string s = "\x1b[";
    if (x > 0 || y > 0) s += std::to_string(y + 1);
    if (x > 0) {
        s += ';';
        s += std::to_string(x + 1);
    }
    s += 'H';
    return s;
}

std::string ForwardMove(int columns) {
    std::string s;
    if (columns > 0) AppendParameterized(s, columns, 'C');
    return s;
}

} // namespace

void AnsiRenderer::SetColorDepth(term::ColorDepth depth) {
    if (depth == sgr_.Depth()) return;
    sgr_ = SgrEncoder(depth, sgr_.Blink());
    Invalidate();
}

void AnsiRenderer::SetBlink(bool blink) {
    if (blink == sgr_.Blink()) return;
    sgr_ = SgrEncoder(sgr_.Depth(), blink);
    Invalidate();
}

void AnsiRenderer::Invalidate() {
    valid_ = false;
    terminal_ = {};
}

std::string AnsiRenderer::Render(const CellGrid& grid, const Cursor& cursor) {
    std::string out;
    Render(grid, cursor, out);
    return out;
}

void AnsiRenderer::Render(const CellGrid& grid, const Cursor& cursor, std::string& out) {
    const size_t start = out.size();
    const bool full = !valid_ || shown_.Width() != grid.Width() || shown_.Height() != grid.Height();
    cellsThisFrame_ = 0;
    if (full) {
        // The terminal may be larger than the grid: clear what the grid will not cover.
        out += kResetPen;
        out += kEraseScreen;
        terminal_.attr.reset();
        ++counters_.fullRedraws;
    }

    const int width = grid.Width();
    for (int y = 0; y < grid.Height(); ++y) {
        if (!full && rowShifts_) ShiftRow(out, grid, y);
        const auto row = grid.Row(y);
        for (int x = 0; x < width; ++x) {
            if (!full && row[static_cast<size_t>(x)] == shown_.At(x, y)) continue;
            MoveTo(out, grid, x, y);
            WriteCell(out, row[static_cast<size_t>(x)], width);
        }
    }
    UpdateCursor(out, grid, cursor);

    shown_ = grid;
    valid_ = true;
    const auto total = static_cast<uint64_t>(grid.Width()) * static_cast<uint64_t>(grid.Height());
    counters_.cellsWritten += cellsThisFrame_;
    counters_.cellsSkipped += total - std::min(total, cellsThisFrame_);
    counters_.bytesWritten += out.size() - start;
    ++counters_.flushes;
}

void AnsiRenderer::WriteCell(std::string& out, Cell cell, int width) {
    sgr_.Append(out, cell.attr, terminal_.attr);
    terminal_.attr = cell.attr;
    AppendUtf8(out, Cp437ToUnicode(cell.ch));
    ++cellsThisFrame_;
    // At the last column the terminal either waits to wrap or stays put: not known.
    terminal_.x = terminal_.x + 1 < width ? terminal_.x + 1 : -1;
}

void AnsiRenderer::ShiftRow(std::string& out, const CellGrid& grid, int y) {
    // Shorter runs are as cheap to write as to move.
    constexpr int kMinShiftedRun = 6;
    const int width = grid.Width();
    const auto now = grid.Row(y);
    const auto was = shown_.Row(y);
    int a = 0;
    while (a < width && now[static_cast<size_t>(a)] == was[static_cast<size_t>(a)]) ++a;
    if (a + 1 >= width) return;
    // Over the run of cells that the shift explains, count those it saves
    // writing: the ones that changed (in a row of blanks nothing is saved).
    const auto saved = [&](int from, int to) {
        int run = 0;
        int changed = 0;
        while (a + run + 1 < width &&
               now[static_cast<size_t>(a + run + to)] == was[static_cast<size_t>(a + run + from)]) {
            if (now[static_cast<size_t>(a + run + to)] != was[static_cast<size_t>(a + run + to)]) ++changed;
            ++run;
        }
        return changed;
    };
    const int inserted = saved(0, 1); // cells that moved one column right
    const int deleted = saved(1, 0);  // cells that moved one column left
    if (std::max(inserted, deleted) < kMinShiftedRun) return;

    MoveTo(out, grid, a, y);
    // The blank that the terminal brings in takes colours the renderer may
    // not know: it is recorded as differing from what the grid wants there,
    // so the normal pass writes over it.
    const auto unlike = [&](int x) {
        Cell cell = now[static_cast<size_t>(x)];
        cell.ch = static_cast<uint8_t>(cell.ch ^ 0xFF);
        return cell;
    };
    CellGrid& shown = shown_;
    if (inserted >= deleted) {
        out += kInsertCharacter;
        for (int x = width - 1; x > a; --x) shown.At(x, y) = shown.At(x - 1, y);
        shown.At(a, y) = unlike(a);
    } else {
        out += kDeleteCharacter;
        for (int x = a; x + 1 < width; ++x) shown.At(x, y) = shown.At(x + 1, y);
        shown.At(width - 1, y) = unlike(width - 1);
    }
}

bool AnsiRenderer::GapRewriteFits(const CellGrid& grid, int x, size_t budget) const {
    if (x - terminal_.x > kMaxGapRewrite) return false;
    std::string bytes;
    auto attr = terminal_.attr;
    for (int i = terminal_.x; i < x; ++i) {
        const Cell cell = grid.At(i, terminal_.y);
        sgr_.Append(bytes, cell.attr, attr);
        attr = cell.attr;
        AppendUtf8(bytes, Cp437ToUnicode(cell.ch));
        if (bytes.size() > budget) return false;
    }
    return true;
}

void AnsiRenderer::MoveTo(std::string& out, const CellGrid& grid, int x, int y) {
    if (terminal_.y == y && terminal_.x == x) return;

    std::string best = AbsoluteMove(x, y);
    const auto consider = [&best](std::string candidate) {
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    if (terminal_.y == y) {
        consider("\r" + ForwardMove(x));
        if (terminal_.x >= 0 && x > terminal_.x) consider(ForwardMove(x - terminal_.x));
        if (terminal_.x > x) {
            std::string back;
            AppendParameterized(back, terminal_.x - x, 'D');
            consider(std::move(back));
        }
    } else if (terminal_.y >= 0 && y > terminal_.y && y - terminal_.y <= kMaxLineFeeds) {
        consider("\r" + std::string(static_cast<size_t>(y - terminal_.y), '\n') + ForwardMove(x));
    }

    // Writing the unchanged cells in between may be shorter than any move.
    if (terminal_.y == y && terminal_.x >= 0 && x > terminal_.x) {
        if (GapRewriteFits(grid, x, best.size())) {
            for (int i = terminal_.x; i < x; ++i) WriteCell(out, grid.At(i, y), grid.Width());
            return;
        }
    }
    out += best;
    terminal_.x = x;
    terminal_.y = y;
}

void AnsiRenderer::UpdateCursor(std::string& out, const CellGrid& grid, const Cursor& cursor) {
    const bool inside =
        cursor.where.x >= 0 && cursor.where.y >= 0 && cursor.where.x < grid.Width() && cursor.where.y < grid.Height();
    const bool visible = cursor.visible && inside;
    if (!visible) {
        if (terminal_.cursorVisible != false) out += kHideCursor;
        terminal_.cursorVisible = false;
        return;
    }
    MoveTo(out, grid, cursor.where.x, cursor.where.y);
    if (const int style = CursorStyle(cursor); terminal_.cursorStyle != style) {
        out += CursorStyleSequence(style);
        terminal_.cursorStyle = style;
    }
    if (terminal_.cursorVisible != true) out += kShowCursor;
    terminal_.cursorVisible = true;
}

} // namespace term
