/*
 * Lays out and runs a cluster of labelled items that fill columns from the top down. Row, Column
 * and FindSel map between an item index and a position inside Content, and DrawBox paints each
 * item with the icon and marker characters a subclass supplies, asking the virtual Mark which
 * marker to show. Sel is the current item; arrow keys, hot keys, Space and mouse clicks move it or
 * call the virtual Press on it. Value is copied raw in and out through GetData and SetData.
 */
#include "tv/controls/cluster.hpp"

#include <algorithm>
#include <cstring>

#include "tv/controls/control_keys.hpp"
#include "tv/keys.hpp"
#include "tv/views/group.hpp"

namespace tv {

TCluster::TCluster(const TRect& bounds, std::vector<std::string> strings) : TView(bounds), Strings(std::move(strings)) {
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    State |= sfCursorVis;
    // Column 2 is the marker cell of the first item.
    SetCursor(2, 0);
}

size_t TCluster::DataSize() { return sizeof(Value); }

void TCluster::GetData(std::span<std::byte> rec) {
    // A record shorter than Value is ignored.
    if (rec.size() >= sizeof(Value)) std::memcpy(rec.data(), &Value, sizeof(Value));
}

void TCluster::SetData(std::span<const std::byte> rec) {
    if (rec.size() >= sizeof(Value)) std::memcpy(&Value, rec.data(), sizeof(Value));
    // Redraws even when the record was too short.
    DrawView();
}

TPalette TCluster::GetPalette() const { return TPalette("\x10\x11\x12\x12\x1F"); }

bool TCluster::Mark(int) { return false; }
void TCluster::Press(int) {}
void TCluster::MovedTo(int) {}

void TCluster::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Redraws only when exactly sfSelected changes.
    if (aState == sfSelected) DrawView();
}

TRect TCluster::Content() const { return GetExtent(); }

int TCluster::Row(int item) const {
    const int height = std::max(1, Content().size().y);
    // Example: with height 3, item 4 lands on row 1.
    return Content().a.y + item % height;
}

// Items fill a column from the top; a new column starts six cells right of
// the widest text of the one before.
int TCluster::Column(int item) const {
    const int height = std::max(1, Content().size().y);
    int col = Content().a.x;
    int width = 0;
    for (int i = 0; i < item; ++i) {
        if (i < Count()) width = std::max(width, CStrLen(Strings[static_cast<size_t>(i)]));
        // With height 2 and items of width 2 and 4, Column(2) is a.x + 10.
        if ((i + 1) % height == 0) {
            col += width + 6;
            width = 0;
        }
    }
    return col;
}

int TCluster::FindSel(TPoint p) const {
    const TRect r = Content();
    if (!r.Contains(p)) return -1;
    const int height = std::max(1, r.size().y);
    int i = 0;
    while (i + height < Count() && p.x >= Column(i + height)) i += height;
    const int s = i + (p.y - r.a.y);
    return s < Count() ? s : -1;
}

void TCluster::DrawBox(std::string_view icon, std::string_view marker) {
    const uint16_t cNorm = GetColor(0x0301);
    const uint16_t cSel = GetColor(0x0402);
    const TRect r = Content();
    for (int y = r.a.y; y < r.b.y; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, ' ', static_cast<uint8_t>(cNorm), r.size().x);
        // Each screen row draws items y, y + height, and so on.
        for (int cur = y - r.a.y; cur < Count(); cur += std::max(1, r.size().y)) {
            const int col = Column(cur) - r.a.x;
            // An item whose column starts past the right edge is skipped.
            if (col >= r.size().x) continue;
            const uint16_t color = (cur == Sel && (State & sfFocused)) ? cSel : cNorm;
            b.MoveChar(col, ' ', static_cast<uint8_t>(color), r.size().x - col);
            b.MoveCStr(col, icon, color);
            b.PutChar(col + 2, marker[Mark(cur) ? 1 : 0]);
            b.MoveCStr(col + 5, Strings[static_cast<size_t>(cur)], color);
            if (ShowMarkers && (State & sfFocused) && cur == Sel) {
                b.PutChar(col, '\x10');
                // The closing marker sits one cell before the next column starts.
                b.PutChar(Column(cur + r.size().y) - r.a.x - 1, '\x11');
            }
        }
        WriteBuf(r.a.x, y, r.size().x, 1, b);
    }
    // Leaves the cursor on the selected item's marker cell.
    SetCursor(Column(Sel) + 2, Row(Sel));
}

void TCluster::MoveSel(int steps, int s) {
    // ArrowKey passes 1 and has already returned on an empty cluster, so the move always happens
    // from there.
    if (steps <= Count()) {
        Sel = s;
        MovedTo(Sel);
        DrawView();
    }
}

bool TCluster::ArrowKey(uint16_t keyCode) {
    if (!(State & sfFocused) || Count() == 0) return false;
    const int height = std::max(1, Content().size().y);
    int s = Sel;
    switch (CtrlToArrow(keyCode)) {
    // Up and down wrap between the first and last items.
    case kbUp: s = s > 0 ? s - 1 : Count() - 1; break;
    case kbDown: s = s + 1 < Count() ? s + 1 : 0; break;
    case kbRight:
        s += height;
        if (s >= Count()) {
            // Past the last column, the selection wraps to the next row of the first column. With
            // height 3 and 7 items: Sel 5 gives 8, then 9 % 3 = 0; Sel 4 gives 7, then 8 % 3 = 2.
            s = (s + 1) % height;
            if (s >= Count()) s = 0;
        }
        break;
    case kbLeft:
        if (s > 0) {
            s -= height;
            if (s < 0) {
                // Before the first column, the selection wraps to the previous row of the last
                // column. With height 3 and 7 items: Sel 1 gives 9 - 2 - 1 = 6; Sel 2 gives 7,
                // which is clamped to 6.
                s = ((Count() + height - 1) / height) * height + s - 1;
                if (s >= Count()) s = Count() - 1;
            }
        } else {
            s = Count() - 1;
        }
        break;
    default: return false;
    }
    MoveSel(1, s);
    return true;
}

bool TCluster::HotKeyPressed(const TEvent& event) {
    // Plain letters count in the post-process phase or while focused.
    const bool plain = (Owner != nullptr && Owner->phase == Phase::phPostProcess) || (State & sfFocused);
    for (int i = 0; i < Count(); ++i) {
        if (!MatchesHotKey(HotKey(Strings[static_cast<size_t>(i)]), event.keyDown.keyCode, plain)) continue;
        // A hot-key match counts as handled even when Focus fails.
        if (Focus()) {
            Sel = i;
            MovedTo(Sel);
            Press(Sel);
            DrawView();
        }
        return true;
    }
    if (event.keyDown.CharCode() == ' ' && (State & sfFocused)) {
        Press(Sel);
        DrawView();
        return true;
    }
    return false;
}

void TCluster::HandleMouse(TEvent& event) {
    // A press outside every item keeps Sel.
    if (const int i = FindSel(MakeLocal(event.mouse.where)); i != -1) Sel = i;
    DrawView();
    do {
        // The cursor shows only while the pointer is over the selected item.
        if (FindSel(MakeLocal(event.mouse.where)) == Sel)
            ShowCursor();
        else
            HideCursor();
    } while (MouseEvent(event, evMouseMove));
    ShowCursor();
    // The item is pressed only when the button is released over it.
    if (FindSel(MakeLocal(event.mouse.where)) == Sel && Sel < Count()) {
        Press(Sel);
        DrawView();
    }
}

void TCluster::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // A cluster that is not selectable takes no input beyond the base handler.
    if (!(Options & ofSelectable)) return;
    if (event.what == evMouseDown) {
        HandleMouse(event);
        ClearEvent(event);
    } else if (event.what == evKeyDown) {
        if (ArrowKey(event.keyDown.keyCode) || HotKeyPressed(event)) ClearEvent(event);
    }
}

} // namespace tv
