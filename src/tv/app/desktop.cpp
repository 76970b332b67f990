/*
 * Provides the desktop: a background view repeating one pattern character, and a group that
 * resizes with its owner. On cmNext and cmPrev the group changes the focused window, and on resize
 * it keeps windows inside its edges. It arranges the visible, tileable views in a cascade or a
 * grid of near-equal tiles.
 */
#include "tv/app/desktop.hpp"

#include <algorithm>
#include <cstdlib>

namespace tv {

TBackground::TBackground(const TRect& bounds, char pattern) : TView(bounds), Pattern(pattern) {
    // Follows its owner's right and bottom edges when resized.
    GrowMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
    TDrawBuffer b;
    // One row of the pattern, written to every row.
    b.MoveChar(0, Pattern, static_cast<uint8_t>(GetColor(1)), Size.x);
    WriteLine(0, 0, Size.x, Size.y, b);
}

// One entry, mapping the background's colour 1 to its owner's entry 1.
TPalette TBackground::GetPalette() const { return TPalette("\x01"); }

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    Background = Insert(std::make_unique<TBackground>(GetExtent(), kDefaultBackground));
}

void TDeskTop::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
    case cmNext:
        // Focus moves only if the current view agrees to give it up.
        if (Valid(cmReleasedFocus)) SelectNext(false);
        break;
    case cmPrev:
        // Sends the current window to the back, just in front of the background.
        if (Valid(cmReleasedFocus) && Current) Current->PutInFrontOf(Background);
        break;
    default: return;
    }
    ClearEvent(event);
}

namespace {

bool IsTileable(const TView* p) { return (p->Options & ofTileable) && (p->State & sfVisible); }

// Integer square root by averaging a guess with i divided by it; for 10: 2 and 5, then 3 and 3,
// which gives 3.
int ISqr(int i) {
    int r1 = 2;
    int r2 = i / r1;
    while (std::abs(r1 - r2) > 1) {
        r1 = (r1 + r2) / 2;
        r2 = i / r1;
    }
    return r1 < r2 ? r1 : r2;
}

// Splits n into a near-square grid with the larger side on y when favorY is set. For 6: i is 2,
// which becomes 3, giving x 2 and y 3. For 5: x 2 and y 2, and Tile gives the extra tile to a
// leftover column.
void MostEqualDivisors(int n, int& x, int& y, bool favorY) {
    int i = ISqr(n);
    if (n % i != 0 && n % (i + 1) == 0) ++i;
    if (i < n / i) i = n / i;
    if (favorY) {
        x = n / i;
        y = i;
    } else {
        y = n / i;
        x = i;
    }
}

// Start of division pos of num equal parts, with the product widened; lo 0, hi 80, num 3, pos 1
// gives 26.
int DividerLoc(int lo, int hi, int num, int pos) {
    return static_cast<int>(static_cast<long>(hi - lo) * pos / num) + lo;
}

} // namespace

void TDeskTop::ChangeBounds(const TRect& bounds) {
    TGroup::ChangeBounds(bounds);
    ForEach([&](TView* p) {
        TRect r = p->GetBounds();
        // The overhang past the right or bottom edge, capped at the left or top coordinate. A
        // window from 70 to 90 in width 80 moves 10; one from 5 to 100 moves only 5.
        const TPoint shift{std::min(std::max(0, r.b.x - Size.x), r.a.x), std::min(std::max(0, r.b.y - Size.y), r.a.y)};
        if (shift.x == 0 && shift.y == 0) return;
        r.Move(-shift.x, -shift.y);
        p->ChangeBounds(r);
    });
}

void TDeskTop::Cascade(const TRect& r) {
    int count = 0;
    TView* lastView = nullptr;
    ForEach([&](TView* p) {
        if (IsTileable(p)) {
            ++count;
            lastView = p;
        }
    });
    if (count == 0) return;
    TPoint min, max;
    lastView->SizeLimits(min, max);
    // Each view is offset by up to count-1 cells, so the last view's minimum size must fit in r
    // less count.
    if (min.x > r.b.x - r.a.x - count || min.y > r.b.y - r.a.y - count) {
        TileError();
        return;
    }
    // The first view visited gets the largest offset, count-1, and the last gets r itself.
    int n = count - 1;
    ForEach([&](TView* p) {
        if (IsTileable(p) && n >= 0) {
            TRect nr = r;
            nr.a.x += n;
            nr.a.y += n;
            p->Locate(nr);
            --n;
        }
    });
}

void TDeskTop::Tile(const TRect& r) {
    int count = 0;
    ForEach([&](TView* p) {
        if (IsTileable(p)) ++count;
    });
    if (count == 0) return;
    int cols = 0, rows = 0;
    MostEqualDivisors(count, cols, rows, !TileColumnsFirst);
    // Every tile must be at least one cell wide and one cell high.
    if ((r.b.x - r.a.x) / cols == 0 || (r.b.y - r.a.y) / rows == 0) {
        TileError();
        return;
    }
    // The leftover columns take rows+1 tiles. For 5 in 2 by 2: d is 2, so tile numbers 4, 3 and 2
    // fill column 1 in three rows, and 1 and 0 fill column 0 in two.
    const int leftOver = count % cols;
    int tileNum = count - 1;
    ForEach([&](TView* p) {
        if (!IsTileable(p)) return;
        const int d = (cols - leftOver) * rows;
        int x, y;
        TRect nr;
        if (tileNum < d) {
            x = tileNum / rows;
            y = tileNum % rows;
            nr.a.y = DividerLoc(r.a.y, r.b.y, rows, y);
            nr.b.y = DividerLoc(r.a.y, r.b.y, rows, y + 1);
        } else {
            x = (tileNum - d) / (rows + 1) + (cols - leftOver);
            y = (tileNum - d) % (rows + 1);
            nr.a.y = DividerLoc(r.a.y, r.b.y, rows + 1, y);
            nr.b.y = DividerLoc(r.a.y, r.b.y, rows + 1, y + 1);
        }
        nr.a.x = DividerLoc(r.a.x, r.b.x, cols, x);
        nr.b.x = DividerLoc(r.a.x, r.b.x, cols, x + 1);
        p->Locate(nr);
        --tileNum;
    });
}

} // namespace tv
