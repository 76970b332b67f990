#include "term/ansi_renderer.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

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
    sgr_ = SgrEncoder(depth, sgr_.Blink(), sgr_.VgaPalette());
    Invalidate();
}

void AnsiRenderer::SetBlink(bool blink) {
    if (blink == sgr_.Blink()) return;
    sgr_ = SgrEncoder(sgr_.Depth(), blink, sgr_.VgaPalette());
    Invalidate();
}

void AnsiRenderer::SetVgaPalette(bool vga) {
    if (vga == sgr_.VgaPalette()) return;
    sgr_ = SgrEncoder(sgr_.Depth(), sgr_.Blink(), vga);
    // What shows was drawn with the nearest colours of another palette.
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
        // What the rows record as they are drawn must fit the new size.
        shown_.Resize(grid.Width(), grid.Height());
        ++counters_.fullRedraws;
    }

    // Where the frame leaves a visible cursor; nowhere when it is hidden or off the grid.
    target_.reset();
    if (cursor.visible && cursor.where.x >= 0 && cursor.where.y >= 0 && cursor.where.x < grid.Width() &&
        cursor.where.y < grid.Height())
        target_ = cursor.where;
    for (int y = 0; y < grid.Height(); ++y) {
        if (!full && rowShifts_) ShiftRow(out, grid, y);
        DrawRow(out, grid, y, full);
    }
    UpdateCursor(out, grid, cursor);

    valid_ = true;
    const auto total = static_cast<uint64_t>(grid.Width()) * static_cast<uint64_t>(grid.Height());
    counters_.cellsWritten += cellsThisFrame_;
    counters_.cellsSkipped += total - std::min(total, cellsThisFrame_);
    counters_.bytesWritten += out.size() - start;
    ++counters_.flushes;
}

bool AnsiRenderer::BlankColorsFree(int x, int y) const {
    // Some terminals draw a block cursor in the colours of its cell.
    return sgr_.Depth() != ColorDepth::Monochrome && !(target_ && target_->x == x && target_->y == y);
}

bool AnsiRenderer::SameBlank(Cell a, Cell b) {
    return a.ch == ' ' && b.ch == ' ' && (a.attr & 0xF0) == (b.attr & 0xF0);
}

bool AnsiRenderer::Alike(Cell shown, Cell wanted) const {
    // A monochrome terminal underlines or reverses a blank by its foreground.
    return shown == wanted || (SameBlank(shown, wanted) && sgr_.Depth() != ColorDepth::Monochrome);
}

bool AnsiRenderer::Shows(Cell shown, Cell wanted, int x, int y) const {
    return shown == wanted || (Alike(shown, wanted) && BlankColorsFree(x, y));
}

uint8_t AnsiRenderer::PenFor(Cell cell, int x, int y) const {
    // A blank shows only its background: it keeps the pen's foreground, so
    // that spaces between words of other colours need no colour of their own.
    if (cell.ch != ' ' || !terminal_.attr || !BlankColorsFree(x, y)) return cell.attr;
    return static_cast<uint8_t>((cell.attr & 0xF0) | (*terminal_.attr & 0x0F));
}

void AnsiRenderer::WriteCell(std::string& out, Cell cell, int width) {
    const int x = terminal_.x;
    const int y = terminal_.y;
    cell.attr = PenFor(cell, x, y);
    sgr_.Append(out, cell.attr, terminal_.attr);
    terminal_.attr = cell.attr;
    AppendUtf8(out, Cp437ToUnicode(cell.ch));
    ++cellsThisFrame_;
    shown_.At(x, y) = cell;
    // At the last column the terminal either waits to wrap or stays put: not known.
    terminal_.x = terminal_.x + 1 < width ? terminal_.x + 1 : -1;
}

void AnsiRenderer::DrawRow(std::string& out, const CellGrid& grid, int y, bool full) {
    const int width = grid.Width();
    const auto row = grid.Row(y);
    for (int x = 0; x < width;) {
        if (!full && Shows(shown_.At(x, y), row[static_cast<size_t>(x)], x, y)) {
            ++x;
            continue;
        }
        MoveTo(out, grid, x, y);
        if (const int erased = EraseBlanks(out, grid, x, y, full); erased > 0) {
            x += erased;
            continue;
        }
        // Writing on from the frame's end place leaves it too.
        SaveCursorAtTarget(out);
        WriteCell(out, row[static_cast<size_t>(x)], width);
        ++x;
    }
}

int AnsiRenderer::EraseBlanks(std::string& out, const CellGrid& grid, int x, int y, bool full) {
    if (!erase_ || sgr_.Depth() == ColorDepth::Monochrome) return 0;
    const int width = grid.Width();
    const auto row = grid.Row(y);
    const Cell first = row[static_cast<size_t>(x)];
    if (first.ch != ' ') return 0;
    // The blanks of one background, all erased with one pen (which must be
    // exactly the colours of a cell that needs them).
    const Cell blank{' ', PenFor(first, x, y)};
    const auto erasable = [&](int i) {
        const Cell cell = row[static_cast<size_t>(i)];
        return cell == blank || (SameBlank(cell, blank) && BlankColorsFree(i, y));
    };
    int length = 1;
    while (x + length < width && erasable(x + length)) ++length;
    int changed = 0;
    for (int i = x; i < x + length; ++i)
        if (full || !Shows(shown_.At(i, y), row[static_cast<size_t>(i)], i, y)) ++changed;

    // Where the grid is the terminal's whole row, a run to its end goes in
    // three bytes; elsewhere the cursor must then be moved past the blanks.
    constexpr size_t kMoveAfterErase = 4;
    std::string erase;
    size_t cost = 0;
    if (x + length == width && rowShifts_) {
        erase = kEraseToEndOfLine;
        cost = erase.size();
    } else {
        AppendParameterized(erase, length, 'X');
        cost = erase.size() + kMoveAfterErase;
    }
    if (cost >= static_cast<size_t>(changed)) return 0;

    sgr_.Append(out, blank.attr, terminal_.attr);
    terminal_.attr = blank.attr;
    out += erase;
    for (int i = x; i < x + length; ++i) shown_.At(i, y) = blank;
    cellsThisFrame_ += static_cast<uint64_t>(changed);
    return length;
}

void AnsiRenderer::ShiftRow(std::string& out, const CellGrid& grid, int y) {
    // Shorter runs are as cheap to write as to move; not worth trying.
    constexpr int kMinShiftedRun = 3;
    const int width = grid.Width();
    const auto now = grid.Row(y);
    const auto was = shown_.Row(y);
    int a = 0;
    while (a < width && Shows(was[static_cast<size_t>(a)], now[static_cast<size_t>(a)], a, y)) ++a;
    if (a + 1 >= width) return;
    // A moved blank may land on the cursor's cell in other colours; the
    // row's pass writes it then.
    const auto run = [&](int from, int to) {
        int length = 0;
        while (a + length + 1 < width &&
               Alike(was[static_cast<size_t>(a + length + from)], now[static_cast<size_t>(a + length + to)]))
            ++length;
        return length;
    };
    const int right = run(0, 1); // cells that moved one column right
    const int left = run(1, 0);  // cells that moved one column left
    if (std::max(right, left) < kMinShiftedRun) return;

    // Each way is tried on the side, counting every byte it makes the rest
    // of the row cost: an insert pushes along what stood beyond the moved
    // cells (a comment held in place by a tab, a frame, a scroll bar), which
    // must then be written back, unless a second shift at the end of the run
    // puts it back in place.
    struct Candidate {
        RowShift shift;
        int runEnd;
    };
    std::vector<Candidate> candidates{{RowShift::None, 0}};
    if (right >= kMinShiftedRun) {
        candidates.push_back({RowShift::Insert, 0});
        if (a + right < width - 1) candidates.push_back({RowShift::InsertBounded, a + right});
    }
    if (left >= kMinShiftedRun) {
        candidates.push_back({RowShift::Delete, 0});
        if (a + left < width - 1) candidates.push_back({RowShift::DeleteBounded, a + left});
    }

    const std::vector<Cell> shownRow(was.begin(), was.end());
    const TerminalState terminal = terminal_;
    const uint64_t cells = cellsThisFrame_;
    Candidate best = candidates.front();
    size_t bestCost = std::string::npos;
    std::string trial;
    for (const Candidate& candidate : candidates) {
        trial.clear();
        ApplyShift(trial, grid, y, candidate.shift, a, candidate.runEnd);
        DrawRow(trial, grid, y, false);
        if (trial.size() < bestCost) {
            bestCost = trial.size();
            best = candidate;
        }
        std::copy(shownRow.begin(), shownRow.end(), shown_.Row(y).begin());
        terminal_ = terminal;
        cellsThisFrame_ = cells;
    }
    ApplyShift(out, grid, y, best.shift, a, best.runEnd);
}

void AnsiRenderer::ApplyShift(std::string& out, const CellGrid& grid, int y, RowShift shift, int from, int runEnd) {
    if (shift == RowShift::None) return;
    const int width = grid.Width();
    const auto now = grid.Row(y);
    // The blank that the terminal brings in takes colours the renderer may
    // not know: it is recorded as differing from what the grid wants there,
    // so the normal pass writes over it.
    const auto unlike = [&](int x) {
        Cell cell = now[static_cast<size_t>(x)];
        cell.ch = static_cast<uint8_t>(cell.ch ^ 0xFF);
        return cell;
    };
    // The cells on the way are not yet where the grid wants them, so the
    // cursor moves over them rather than writing them.
    const auto insertAt = [&](int x) {
        MoveTo(out, grid, x, y, Gap::Skip);
        out += kInsertCharacter;
        for (int i = width - 1; i > x; --i) shown_.At(i, y) = shown_.At(i - 1, y);
        shown_.At(x, y) = unlike(x);
    };
    const auto deleteAt = [&](int x) {
        MoveTo(out, grid, x, y, Gap::Skip);
        out += kDeleteCharacter;
        for (int i = x; i + 1 < width; ++i) shown_.At(i, y) = shown_.At(i + 1, y);
        shown_.At(width - 1, y) = unlike(width - 1);
    };
    switch (shift) {
    case RowShift::Insert: insertAt(from); break;
    case RowShift::InsertBounded:
        // The cell the moved run overwrites goes first, which pulls the rest
        // of the row one column left; the insert then pushes it back in
        // place, the last column included.
        deleteAt(runEnd);
        insertAt(from);
        break;
    case RowShift::Delete: deleteAt(from); break;
    case RowShift::DeleteBounded:
        deleteAt(from);
        insertAt(runEnd);
        break;
    case RowShift::None: break;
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

void AnsiRenderer::SaveCursorAtTarget(std::string& out) {
    if (!cursorSave_ || !target_ || terminal_.x != target_->x || terminal_.y != target_->y) return;
    const SavedCursor here{terminal_.x, terminal_.y, terminal_.attr, terminal_.cursorVisible, terminal_.cursorStyle};
    const auto& saved = terminal_.saved;
    if (saved && saved->x == here.x && saved->y == here.y && saved->attr == here.attr &&
        saved->cursorVisible == here.cursorVisible && saved->cursorStyle == here.cursorStyle)
        return;
    out += kSaveCursor;
    terminal_.saved = here;
}

void AnsiRenderer::MoveTo(std::string& out, const CellGrid& grid, int x, int y, Gap gap) {
    if (terminal_.y == y && terminal_.x == x) return;
    // Leaving the place where the frame ends: the terminal keeps it, and the
    // pen, to come back to both in two bytes.
    SaveCursorAtTarget(out);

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
            // A backspace is one byte a column.
            consider(std::string(static_cast<size_t>(terminal_.x - x), '\b'));
        }
    } else if (terminal_.y >= 0 && y > terminal_.y && y - terminal_.y <= kMaxLineFeeds) {
        consider("\r" + std::string(static_cast<size_t>(y - terminal_.y), '\n') + ForwardMove(x));
    }

    // Writing the unchanged cells in between may be shorter than any move.
    if (gap == Gap::MayRewrite && terminal_.y == y && terminal_.x >= 0 && x > terminal_.x) {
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
    if (!target_) {
        if (terminal_.cursorVisible != false) out += kHideCursor;
        terminal_.cursorVisible = false;
        return;
    }
    // Back to the saved place, pen and all, where the frame left it and
    // nothing the saved cursor holds has changed since.
    const auto& saved = terminal_.saved;
    const bool away = terminal_.x != cursor.where.x || terminal_.y != cursor.where.y;
    if (away && saved && saved->x == cursor.where.x && saved->y == cursor.where.y &&
        saved->cursorVisible == terminal_.cursorVisible && saved->cursorStyle == terminal_.cursorStyle) {
        out += kRestoreCursor;
        terminal_.x = saved->x;
        terminal_.y = saved->y;
        terminal_.attr = saved->attr;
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
