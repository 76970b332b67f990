/*
 * Draws Range items in NumCols columns of Size.y rows, starting at TopItem. Item numbers run down
 * a column and then continue in the next. Focused is the item with the focus bar. FocusItem sets
 * it, moves the vertical bar and scrolls TopItem so the item stays visible, and FocusItemNum
 * clamps the number before that. Mouse, wheel and key handling each work out a new item number and
 * pass it through FocusItemNum. Selecting an item broadcasts cmListItemSelected to the owner, and
 * scroll-bar broadcasts move the focus or redraw.
 */
#include "tv/controls/list_viewer.hpp"

#include <algorithm>

#include "tv/controls/control_keys.hpp"
#include "tv/controls/scroll_bar.hpp"
#include "tv/keys.hpp"
#include "tv/views/group.hpp"

namespace tv {
namespace {

// Mouse auto-repeats to wait for before a button held above or below the
// list moves the focus one more item.
constexpr int kMouseAutosToSkip = 4;

} // namespace

const char* TListViewer::EmptyText = "<empty>";

TListViewer::TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), NumCols(std::max(1, numCols)) {
    Options |= ofFirstClick | ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
    if (VScrollBar != nullptr) {
        // With one column, a page is one row less than the height and an arrow step is one item.
        // With several, a page is every visible item and an arrow step is a whole column.
        if (NumCols == 1)
            VScrollBar->SetStep(Size.y - 1, 1);
        else
            VScrollBar->SetStep(Size.y * NumCols, Size.y);
    }
    // The horizontal bar pages by one column width. Its value is how many characters each text is
    // shifted left.
    if (HScrollBar != nullptr) HScrollBar->SetStep(Size.x / NumCols, 1);
}

TPalette TListViewer::GetPalette() const { return TPalette("\x1A\x1A\x1B\x1C\x1D"); }

void TListViewer::ChangeBounds(const TRect& bounds) {
    TView::ChangeBounds(bounds);
    // A resize changes only the page steps and keeps the arrow steps.
    if (HScrollBar != nullptr) HScrollBar->SetStep(Size.x / NumCols, HScrollBar->ArStep);
    if (VScrollBar != nullptr) VScrollBar->SetStep(Size.y, VScrollBar->ArStep);
}

std::string TListViewer::GetText(int, int) { return {}; }

bool TListViewer::IsSelected(int item) { return item == Focused; }

// The item number is not sent. Receivers get this viewer and can read Focused.
void TListViewer::SelectItem(int) { Message(Owner, evBroadcast, cmListItemSelected, this); }

void TListViewer::Draw() {
    // Focus colours and the cursor appear only while the viewer is both selected and active.
    const bool active = (State & (sfSelected | sfActive)) == (sfSelected | sfActive);
    const uint8_t normalColor = static_cast<uint8_t>(GetColor(active ? 1 : 2));
    const uint8_t focusedColor = static_cast<uint8_t>(GetColor(3));
    const uint8_t selectedColor = static_cast<uint8_t>(GetColor(4));
    const uint8_t dividerColor = static_cast<uint8_t>(GetColor(5));
    const int indent = HScrollBar != nullptr ? HScrollBar->Value : 0;
    // Each column is one cell wider than Size.x / NumCols, and its last cell is the divider. With
    // width 40 and 2 columns, the columns start at 0 and 21.
    const int colWidth = Size.x / NumCols + 1;
    for (int i = 0; i < Size.y; ++i) {
        TDrawBuffer b;
        for (int j = 0; j < NumCols; ++j) {
            // Items run column by column. With 10 rows and TopItem 0, row 3 of column 1 shows item
            // 13.
            const int item = j * Size.y + i + TopItem;
            const int curCol = j * colWidth;
            uint8_t color;
            char markers[2] = {' ', ' '};
            // Requiring Range > 0 keeps an empty list from drawing a focus bar.
            if (active && Focused == item && Range > 0) {
                color = focusedColor;
                SetCursor(curCol + 1, i);
                markers[0] = '\x10';
                markers[1] = '\x11';
            } else if (item < Range && IsSelected(item)) {
                color = selectedColor;
                markers[0] = '\xAF';
                markers[1] = '\xAE';
            } else {
                color = normalColor;
            }
            b.MoveChar(curCol, ' ', color, colWidth);
            if (item < Range) {
                const std::string text = GetText(item, 255);
                // A text no longer than the indent leaves its cell blank.
                if (indent < static_cast<int>(text.size()))
                    b.MoveStr(curCol + 1,
                              std::string_view(text).substr(static_cast<size_t>(indent), static_cast<size_t>(colWidth)),
                              color);
                if (ShowMarkers) {
                    b.PutChar(curCol, markers[0]);
                    b.PutChar(curCol + colWidth - 2, markers[1]);
                }
            } else if (i == 0 && j == 0) {
                b.MoveStr(curCol + 1, EmptyText, static_cast<uint8_t>(GetColor(1)));
            }
            b.MoveChar(curCol + colWidth - 1, '\xB3', dividerColor, 1);
        }
        WriteLine(0, i, Size.x, 1, b);
    }
}

void TListViewer::FocusItem(int item) {
    Focused = item;
    if (VScrollBar != nullptr) VScrollBar->SetValue(item);
    DrawView();
    const int rows = std::max(1, Size.y);
    // One column scrolls by single rows, and several columns scroll to column boundaries. Example:
    // 5 rows, 3 columns, TopItem 0. Focusing item 17 gives 17 - 2 - 10 = 5, so items 5..19 show
    // and 17 sits in the last column.
    if (item < TopItem) {
        TopItem = NumCols == 1 ? item : item - item % rows;
    } else if (item >= TopItem + rows * NumCols) {
        TopItem = NumCols == 1 ? item - rows + 1 : item - item % rows - rows * (NumCols - 1);
    }
}

void TListViewer::FocusItemNum(int item) {
    // Negative numbers become 0 and numbers past the end become the last item. With an empty list
    // nothing is focused.
    if (item < 0)
        item = 0;
    else if (item >= Range && Range > 0)
        item = Range - 1;
    if (Range != 0) FocusItem(item);
}

void TListViewer::SetRange(int range) {
    Range = range;
    // Focused falls back to the last item, or to 0 when the list is empty.
    if (Focused >= range) Focused = std::max(0, range - 1);
    // The bar's range becomes 0..range - 1, and its step sizes are kept.
    if (VScrollBar != nullptr) VScrollBar->SetParams(Focused, 0, range - 1, VScrollBar->PgStep, VScrollBar->ArStep);
    DrawView();
}

int TListViewer::ItemAt(TPoint local) const {
    const int colWidth = Size.x / NumCols + 1;
    // Maps a local point to an item number in the same column order as Draw. The result can lie
    // past Range.
    return local.y + Size.y * (local.x / colWidth) + TopItem;
}

void TListViewer::HandleMouse(TEvent& event) {
    const bool doubleClick = (event.mouse.eventFlags & meDoubleClick) != 0;
    int oldItem = Focused;
    // A press outside the view keeps the current item.
    int newItem = MouseInView(event.mouse.where) ? ItemAt(MakeLocal(event.mouse.where)) : oldItem;
    int autos = 0;
    do {
        if (newItem != oldItem) {
            FocusItemNum(newItem);
            DrawView();
        }
        oldItem = newItem;
        const TPoint mouse = MakeLocal(event.mouse.where);
        if (MouseInView(event.mouse.where)) {
            newItem = ItemAt(mouse);
        } else if (event.what == evMouseAuto && ++autos == kMouseAutosToSkip) {
            // Held outside the list: keep moving towards the mouse.
            autos = 0;
            // Above or below a one-column list, the focus moves one item. Beside a multi-column
            // list it moves a whole column. Above or below one it jumps to the top or bottom of
            // the focused column.
            if (NumCols == 1) {
                if (mouse.y < 0)
                    newItem = Focused - 1;
                else if (mouse.y >= Size.y)
                    newItem = Focused + 1;
            } else {
                if (mouse.x < 0)
                    newItem = Focused - Size.y;
                else if (mouse.x >= Size.x)
                    newItem = Focused + Size.y;
                else if (mouse.y < 0)
                    newItem = Focused - Focused % Size.y;
                else if (mouse.y > Size.y)
                    newItem = Focused - Focused % Size.y + Size.y - 1;
            }
        }
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    // The last item is clamped on release. A double click then selects it, unless it lies past the
    // list.
    FocusItemNum(newItem);
    DrawView();
    if (doubleClick && newItem < Range) SelectItem(newItem);
}

bool TListViewer::HandleKey(TEvent& event) {
    int newItem;
    // Space selects the focused item and leaves the focus where it is.
    if (event.keyDown.CharCode() == ' ' && Focused < Range) {
        SelectItem(Focused);
        newItem = Focused;
    } else {
        switch (CtrlToArrow(event.keyDown.keyCode)) {
        case kbUp: newItem = Focused - 1; break;
        case kbDown: newItem = Focused + 1; break;
        case kbRight:
            // Left and Right are not used by a one-column list, so the owner can handle them.
            if (NumCols == 1) return false;
            newItem = Focused + Size.y;
            break;
        case kbLeft:
            if (NumCols == 1) return false;
            newItem = Focused - Size.y;
            break;
        case kbPgDn: newItem = Focused + Size.y * NumCols; break;
        case kbPgUp: newItem = Focused - Size.y * NumCols; break;
        // Home and End go to the first and last visible places, which FocusItemNum clamps.
        // Ctrl+PgUp and Ctrl+PgDn reach the list's ends.
        case kbHome: newItem = TopItem; break;
        case kbEnd: newItem = TopItem + Size.y * NumCols - 1; break;
        case kbCtrlPgDn: newItem = Range - 1; break;
        case kbCtrlPgUp: newItem = 0; break;
        default: return false;
        }
    }
    FocusItemNum(newItem);
    DrawView();
    return true;
}

void TListViewer::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
    case evMouseDown:
        HandleMouse(event);
        ClearEvent(event);
        break;
    case evMouseWheel: {
        // The wheel moves WheelSteps items in one column, or WheelSteps columns when there are
        // several.
        const int step = (NumCols == 1 ? 1 : Size.y) * TScrollBar::WheelSteps;
        FocusItemNum(Focused + ((event.mouse.wheel & mwUp) ? -step : step));
        DrawView();
        ClearEvent(event);
        break;
    }
    case evKeyDown:
        if (HandleKey(event)) ClearEvent(event);
        break;
    case evBroadcast:
        // A viewer that cannot be selected ignores broadcasts.
        if (!(Options & ofSelectable)) break;
        if (event.message.command == cmScrollBarClicked &&
            (event.message.infoPtr == HScrollBar || event.message.infoPtr == VScrollBar)) {
            Select();
        } else if (event.message.command == cmScrollBarChanged) {
            // The vertical bar moves the focus. The horizontal bar only shifts the text, so a
            // redraw is enough.
            if (VScrollBar != nullptr && event.message.infoPtr == VScrollBar) {
                FocusItemNum(VScrollBar->Value);
                DrawView();
            } else if (HScrollBar != nullptr && event.message.infoPtr == HScrollBar) {
                DrawView();
            }
        }
        break;
    default: break;
    }
}

void TListViewer::ShowScrollBar(TScrollBar* bar) {
    if (bar == nullptr) return;
    // Bars show only while the viewer is both active and visible.
    if (GetState(sfActive) && GetState(sfVisible))
        bar->Show();
    else
        bar->Hide();
}

void TListViewer::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfActive | sfVisible)) {
        ShowScrollBar(HScrollBar);
        ShowScrollBar(VScrollBar);
        DrawView();
    }
}

} // namespace tv
