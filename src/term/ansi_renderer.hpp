#pragma once
// Turns the cell grid into the bytes an ANSI terminal needs to show it,
// writing only what changed since the last frame: unchanged cells are
// skipped, the cursor takes the cheapest way to the next changed cell, the
// pen colour is set only when it changes. Pure: it returns bytes and never
// touches a terminal, so tests and benchmarks can read what it writes.

#include <cstdint>
#include <optional>
#include <string>

#include "term/cell.hpp"
#include "term/sgr_encoder.hpp"

namespace term {

struct RenderCounters {
    uint64_t bytesWritten = 0;
    uint64_t cellsWritten = 0; // changed cells, and unchanged ones rewritten as a cheap move
    uint64_t cellsSkipped = 0;
    uint64_t flushes = 0;
    uint64_t fullRedraws = 0;
};

class AnsiRenderer {
public:
    explicit AnsiRenderer(term::ColorDepth depth = term::ColorDepth::Color16) : sgr_(depth) {}

    term::ColorDepth ColorDepth() const { return sgr_.Depth(); }
    // A new depth repaints everything in the new colours.
    void SetColorDepth(term::ColorDepth depth);
    // Whether attribute bit 7 blinks rather than brightens the background; a
    // change repaints everything.
    void SetBlink(bool blink);
    // Whether the terminal's sixteen colours are the VGA ones (see
    // term/terminal_palette.hpp): colours then take the short codes.
    void SetVgaPalette(bool vga);
    // Inserting or deleting a character moves the rest of the terminal's
    // row, beyond the grid too: only for a grid as wide as the terminal.
    void AllowRowShifts(bool allow) { rowShifts_ = allow; }
    // Runs of blanks are erased (ECH, and EL at a row's end where rows
    // shift) instead of written: only for a terminal that paints erased
    // cells in the pen's background (terminfo "bce").
    void AllowErase(bool allow) { erase_ = allow; }
    // The cursor's place and pen are kept by the terminal (DECSC) before a
    // frame draws elsewhere, and brought back in two bytes (DECRC): only
    // where nothing else uses the terminal's saved cursor, which in some
    // terminals is also where leaving the alternate screen (1049) restores
    // the shell's cursor from.
    void AllowCursorSave(bool allow) { cursorSave_ = allow; }
    // Forgets what the terminal shows, so the next frame redraws it whole.
    void Invalidate();

    // Appends the bytes that take the terminal from the last frame to this one.
    void Render(const CellGrid& grid, const Cursor& cursor, std::string& out);
    std::string Render(const CellGrid& grid, const Cursor& cursor);

    const RenderCounters& Counters() const { return counters_; }
    void ResetCounters() { counters_ = {}; }
    // The cells the last frame wrote.
    uint64_t CellsLastFrame() const { return cellsThisFrame_; }

private:
    // What the renderer knows of the terminal; empty or negative: not known.
    // What the terminal keeps of a saved cursor: its place and pen (and,
    // in some terminals, its visibility and shape).
    struct SavedCursor {
        int x = -1;
        int y = -1;
        std::optional<uint8_t> attr;
        std::optional<bool> cursorVisible;
        std::optional<int> cursorStyle;
    };
    struct TerminalState {
        int x = -1; // column the next character goes to (unknown after the last column)
        int y = -1;
        std::optional<uint8_t> attr;
        std::optional<bool> cursorVisible;
        std::optional<int> cursorStyle;
        std::optional<SavedCursor> saved;
    };

    // One way of bringing a row up to date; what it costs is tried first.
    enum class RowShift { None, Insert, InsertBounded, Delete, DeleteBounded };

    // Whether a move may write the unchanged cells it passes, when that is shorter.
    enum class Gap { MayRewrite, Skip };

    void MoveTo(std::string& out, const CellGrid& grid, int x, int y, Gap gap = Gap::MayRewrite);
    // About to leave the place where the frame ends: lets the terminal keep
    // it, with the pen, unless it already does.
    void SaveCursorAtTarget(std::string& out);
    // When a row's cells moved one column right (a character typed inside a
    // line) or left (one deleted), lets the terminal move them (insert or
    // delete a character) instead of writing them all again, if that ends
    // up cheaper counting every cell the move disturbs.
    void ShiftRow(std::string& out, const CellGrid& grid, int y);
    // Tells the terminal to move a row's cells, and records what it then shows.
    void ApplyShift(std::string& out, const CellGrid& grid, int y, RowShift shift, int from, int runEnd);
    // Writes the row's cells that differ from what the terminal shows.
    void DrawRow(std::string& out, const CellGrid& grid, int y, bool full);
    // Erases the blanks from x on when that beats writing them; how many.
    int EraseBlanks(std::string& out, const CellGrid& grid, int x, int y, bool full);
    // Writes the cell where the terminal's cursor is, and records it.
    void WriteCell(std::string& out, Cell cell, int width);
    // Two blanks on one background: they look the same, whatever their foregrounds.
    static bool SameBlank(Cell a, Cell b);
    // The same cell, or blanks on one background where the terminal shows
    // no foreground on a blank.
    bool Alike(Cell shown, Cell wanted) const;
    // Whether a blank's foreground may be anything at this place.
    bool BlankColorsFree(int x, int y) const;
    // Whether what the terminal shows at a place looks as the grid wants it.
    bool Shows(Cell shown, Cell wanted, int x, int y) const;
    // The attribute a cell is written in: its own, or for a blank, the pen's
    // foreground on its background.
    uint8_t PenFor(Cell cell, int x, int y) const;
    // Whether writing the cells from the current column up to x takes no
    // more than budget bytes (and so beats a cursor move of that length).
    bool GapRewriteFits(const CellGrid& grid, int x, size_t budget) const;
    void UpdateCursor(std::string& out, const CellGrid& grid, const Cursor& cursor);

    SgrEncoder sgr_;
    CellGrid shown_;
    bool valid_ = false;
    bool rowShifts_ = true;
    bool erase_ = false;
    bool cursorSave_ = false;
    // Where this frame leaves the cursor, when it shows.
    std::optional<Point> target_;
    TerminalState terminal_;
    uint64_t cellsThisFrame_ = 0;
    RenderCounters counters_;
};

} // namespace term
