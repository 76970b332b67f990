/*
 * Edits one line of text of at most MaxLen characters and scrolls it sideways. Data holds the
 * text. CurPos, FirstPos (the first character shown) and SelStart..SelEnd are indexes into Data,
 * and anchor_ is the fixed end of a block that Shift or dragging grows. HandleEvent passes mouse
 * presses to HandleMouse, keys to EditKey and pastes to PasteText. Each edit then brings the
 * cursor back into view and redraws. The first and last cells are kept for scroll arrows, so
 * Size.x - 2 characters show.
 */
#include "tv/controls/input_line.hpp"

#include <algorithm>

#include "tv/controls/control_keys.hpp"
#include "tv/controls/record_text.hpp"
#include "tv/keys.hpp"

namespace tv {
namespace {

constexpr char kLeftArrow = '\x11';
constexpr char kRightArrow = '\x10';

// Anything but a space or tab counts as part of a word for Ctrl+Left and Ctrl+Right.
bool IsWordChar(char c) { return c != ' ' && c != '\t'; }

} // namespace

// A negative maximum becomes 0, and such a line then takes no text.
TInputLine::TInputLine(const TRect& bounds, int maxLen) : TView(bounds), MaxLen(std::max(0, maxLen)) {
    State |= sfCursorVis;
    Options |= ofSelectable | ofFirstClick;
    EventMask |= evPaste;
}

// One byte more than MaxLen leaves room for the terminating zero that PutRecordText writes.
size_t TInputLine::DataSize() { return static_cast<size_t>(MaxLen) + 1; }

// Only the first DataSize bytes of the record are written, so a longer buffer is left alone past
// the field.
void TInputLine::GetData(std::span<std::byte> rec) { PutRecordText(rec.first(std::min(rec.size(), DataSize())), Data); }

void TInputLine::SetData(std::span<const std::byte> rec) {
    SetText(GetRecordText(rec.first(std::min(rec.size(), DataSize()))));
}

void TInputLine::SetText(std::string_view text) {
    Data.assign(text.substr(0, static_cast<size_t>(MaxLen)));
    SelectAll(true);
}

TPalette TInputLine::GetPalette() const { return TPalette("\x13\x13\x14\x15"); }

// Tells whether FirstPos can move by delta. Negative means left, positive means right, and 0 is
// always false.
bool TInputLine::CanScroll(int delta) const {
    if (delta < 0) return FirstPos > 0;
    // Example: Length 20, FirstPos 5 and width 12 give 20 - 5 + 2 = 17 > 12, so text lies past the
    // right edge.
    if (delta > 0) return Length() - FirstPos + 2 > Size.x;
    return false;
}

void TInputLine::Draw() {
    const uint8_t color = static_cast<uint8_t>((State & sfFocused) ? GetColor(2) : GetColor(1));
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.x);
    // Text starts at column 1. Columns 0 and Size.x - 1 hold the scroll arrows.
    const int shown = std::max(0, Size.x - 2);
    if (FirstPos < Length())
        b.MoveStr(1, std::string_view(Data).substr(static_cast<size_t>(FirstPos), static_cast<size_t>(shown)), color);
    if (CanScroll(1)) b.MoveChar(Size.x - 1, kRightArrow, static_cast<uint8_t>(GetColor(4)), 1);
    if (State & sfSelected) {
        if (CanScroll(-1)) b.MoveChar(0, kLeftArrow, static_cast<uint8_t>(GetColor(4)), 1);
        // The selection is clipped to the window. With SelStart 3, SelEnd 9, FirstPos 5 and 10
        // cells shown, l = 0 and r = 4, so cells 1..4 get colour 3.
        const int l = std::max(0, SelStart - FirstPos);
        const int r = std::min(shown, SelEnd - FirstPos);
        if (l < r) b.MoveChar(l + 1, 0, static_cast<uint8_t>(GetColor(3)), r - l);
    }
    WriteLine(0, 0, Size.x, Size.y, b);
    // The cursor column is relative to FirstPos, shifted one cell right past the left arrow cell.
    SetCursor(CurPos - FirstPos + 1, 0);
}

void TInputLine::SelectAll(bool enable) {
    SelStart = 0;
    // Enabling puts the cursor at the end with all text selected. Disabling empties the selection
    // and puts the cursor at the start. FirstPos then keeps the cursor in view.
    CurPos = SelEnd = enable ? Length() : 0;
    FirstPos = std::max(0, CurPos - Size.x + 2);
    anchor_ = 0;
    DrawView();
}

void TInputLine::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Selecting the line, or activating its window while it is selected, selects all text, so the
    // first key typed replaces it. Deselecting empties the selection.
    if (aState == sfSelected || (aState == sfActive && (State & sfSelected))) SelectAll(enable);
}

int TInputLine::MouseDelta(const TEvent& event) const {
    const TPoint mouse = MakeLocal(event.mouse.where);
    // Column 0 and the last column are the arrows: -1 means left, 1 means right and 0 means
    // inside.
    if (mouse.x <= 0) return -1;
    if (mouse.x >= Size.x - 1) return 1;
    return 0;
}

int TInputLine::MousePos(const TEvent& event) const {
    const TPoint mouse = MakeLocal(event.mouse.where);
    // Turns a column into a text index, treating the left arrow cell as column 1, and clamps it to
    // 0..Length.
    return std::clamp(std::max(mouse.x, 1) + FirstPos - 1, 0, Length());
}

void TInputLine::DeleteSelect() {
    if (SelStart < SelEnd) {
        Data.erase(static_cast<size_t>(SelStart), static_cast<size_t>(SelEnd - SelStart));
        CurPos = SelStart;
    }
}

void TInputLine::AdjustSelectBlock() {
    // anchor_ is the end that stays put. The block spans from it to the cursor in either
    // direction.
    SelStart = std::min(CurPos, anchor_);
    SelEnd = std::max(CurPos, anchor_);
}

void TInputLine::HandleMouse(TEvent& event) {
    // A press on an arrow that can scroll scrolls. Otherwise a double click selects all, and any
    // other press starts a drag selection at the press point.
    if (const int delta = MouseDelta(event); CanScroll(delta)) {
        // Holding the button on an end arrow keeps scrolling.
        do {
            if (CanScroll(delta)) {
                FirstPos += delta;
                DrawView();
            }
        } while (MouseEvent(event, evMouseAuto));
    } else if (event.mouse.eventFlags & meDoubleClick) {
        SelectAll(true);
    } else {
        anchor_ = MousePos(event);
        do {
            if (event.what == evMouseAuto) {
                const int d = MouseDelta(event);
                // While the button is held past an edge, each auto event scrolls one character, so
                // a drag can reach hidden text.
                if (CanScroll(d)) FirstPos += d;
            }
            CurPos = MousePos(event);
            AdjustSelectBlock();
            DrawView();
        } while (MouseEvent(event, evMouseMove | evMouseAuto));
    }
}

bool TInputLine::MoveKey(uint16_t keyCode) {
    switch (keyCode) {
    case kbLeft:
        // The movement keys return true even at the text's ends, so the key is still consumed.
        if (CurPos > 0) --CurPos;
        return true;
    case kbRight:
        if (CurPos < Length()) ++CurPos;
        return true;
    case kbHome: CurPos = 0; return true;
    case kbEnd: CurPos = Length(); return true;
    case kbCtrlLeft:
        while (CurPos > 0 && !IsWordChar(Data[static_cast<size_t>(CurPos - 1)])) --CurPos;
        while (CurPos > 0 && IsWordChar(Data[static_cast<size_t>(CurPos - 1)])) --CurPos;
        return true;
    case kbCtrlRight:
        while (CurPos < Length() && IsWordChar(Data[static_cast<size_t>(CurPos)])) ++CurPos;
        while (CurPos < Length() && !IsWordChar(Data[static_cast<size_t>(CurPos)])) ++CurPos;
        return true;
    default: return false;
    }
}

void TInputLine::TypeChar(char c) {
    DeleteSelect();
    // Overwrite mode (the block cursor) replaces the character at the cursor.
    if ((State & sfCursorIns) && CurPos < Length()) Data.erase(static_cast<size_t>(CurPos), 1);
    // When the line is full and nothing was removed above, the character is dropped.
    if (Length() < MaxLen) {
        if (FirstPos > CurPos) FirstPos = CurPos;
        Data.insert(static_cast<size_t>(CurPos), 1, c);
        ++CurPos;
    }
}

bool TInputLine::EditKey(const TEvent& event) {
    // WordStar keys are mapped first, so Ctrl+S behaves as Left.
    const uint16_t keyCode = CtrlToArrow(event.keyDown.keyCode);
    const bool movement = keyCode == kbLeft || keyCode == kbRight || keyCode == kbHome || keyCode == kbEnd ||
                          keyCode == kbCtrlLeft || keyCode == kbCtrlRight;
    const bool extendBlock = movement && (event.keyDown.controlKeyState & kbShift) != 0;
    // The anchor is the block end opposite the cursor. With no block it is the cursor itself.
    if (extendBlock) {
        if (SelStart == SelEnd)
            anchor_ = CurPos;
        else
            anchor_ = (CurPos == SelEnd) ? SelStart : SelEnd;
    }
    if (movement) {
        MoveKey(keyCode);
    } else if (IsCtrlLetterKey(keyCode, kbCtrlY)) {
        Data.clear();
        CurPos = 0;
    } else {
        switch (keyCode) {
        case kbBack:
            if (SelStart < SelEnd) {
                DeleteSelect();
            } else if (CurPos > 0) {
                Data.erase(static_cast<size_t>(CurPos - 1), 1);
                --CurPos;
                // Backspace also scrolls one character back, so the text stays in view as it
                // shrinks.
                if (FirstPos > 0) --FirstPos;
            }
            break;
        case kbDel:
            // Del with no block makes a one-character block at the cursor and lets DeleteSelect
            // remove it.
            if (SelStart == SelEnd && CurPos < Length()) {
                SelStart = CurPos;
                SelEnd = CurPos + 1;
            }
            DeleteSelect();
            break;
        // Ins toggles sfCursorIns, which TypeChar treats as overwrite mode.
        case kbIns: SetState(sfCursorIns, !(State & sfCursorIns)); break;
        default: {
            const uint8_t c = event.keyDown.CharCode();
            // Control characters and DEL are not typed. Returning false leaves the event for other
            // views.
            if (c < ' ' || c == 0x7F) return false;
            TypeChar(static_cast<char>(c));
            break;
        }
        }
    }
    // Any key other than a Shift movement drops the selection.
    if (extendBlock) {
        AdjustSelectBlock();
    } else {
        SelStart = SelEnd = 0;
    }
    KeepCursorVisible();
    DrawView();
    return true;
}

void TInputLine::PasteText(std::string_view text) {
    // One line holds one line of text: the paste stops at its first line end.
    // Tabs and the rest are typed as they are, up to the maximum length.
    for (char c : text.substr(0, text.find('\n'))) {
        if (static_cast<uint8_t>(c) < ' ' && c != '\t') continue;
        // A tab is typed as a space, and other control characters are skipped.
        TypeChar(c == '\t' ? ' ' : c);
    }
    SelStart = SelEnd = 0;
    KeepCursorVisible();
    DrawView();
}

void TInputLine::KeepCursorVisible() {
    if (FirstPos > CurPos) FirstPos = CurPos;
    // Keeps the cursor within the Size.x - 2 text cells. With CurPos 30 and width 12, FirstPos
    // becomes at least 20.
    FirstPos = std::max(FirstPos, CurPos - Size.x + 2);
}

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // Only a selected line reacts to the mouse, keys and pastes.
    if (!(State & sfSelected)) return;
    if (event.what == evMouseDown) {
        HandleMouse(event);
        ClearEvent(event);
    } else if (event.what == evKeyDown && EditKey(event)) {
        ClearEvent(event);
    } else if (event.what == evPaste) {
        if (event.paste) PasteText(event.paste->text);
        ClearEvent(event);
    }
}

} // namespace tv
