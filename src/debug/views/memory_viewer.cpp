/*
 * Keeps one page of bytes, read by ReadSegmentBytes from `top_` into `bytes_`, and draws only from
 * that copy. `cursor_` is a byte index into the page, so the cursor's address is always `top_`
 * plus `cursor_`. A move past either edge of the page shifts `top_` by whole rows and keeps the
 * cursor inside. A typed hex digit is written through the source and the byte is read back into
 * `bytes_`. Refresh always reads first, then places the cursor, then draws, and the other steps
 * rely on that order.
 */
#include "debug/views/memory_viewer.hpp"

#include <algorithm>

#include "tv/keys.hpp"
#include "util/number_text.hpp"

namespace kestrel {
namespace {

constexpr uint16_t kNormalColor = 1;
constexpr uint16_t kCursorColor = 2;
constexpr int kAddressWidth = 11; // "SSSS:OOOO  "
constexpr int kHexCell = 3;       // "xx "
constexpr int kWideRow = 16;
constexpr int kNarrowRow = 8;
constexpr int kWheelRows = 3;

// Address, hex cells without the last cell's trailing space, a two-column gap, then one character
// a byte: 11 + 48 - 1 + 2 + 16 = 76 for sixteen bytes, 44 for eight.
int RowWidth(int bytesPerRow) { return kAddressWidth + bytesPerRow * kHexCell - 1 + 2 + bytesPerRow; }

// The character column begins one column past the last hex cell's trailing space: 11 + 16*3 + 1 =
// 60 for sixteen bytes.
int CharColumn(int bytesPerRow) { return kAddressWidth + bytesPerRow * kHexCell + 1; }

// Either case of a-f is accepted; any other character is no digit.
std::optional<uint8_t> HexDigit(uint8_t c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

std::string ByteHex(std::optional<uint8_t> byte) { return byte ? HexDigits(*byte, 2) : "??"; }

} // namespace

// ofFirstClick hands the click that selects the view to HandleEvent too, so that click already
// places the cursor.
TMemoryViewer::TMemoryViewer(const tv::TRect& bounds, MemorySource& source) : tv::TView(bounds), source_(source) {
    Options |= tv::ofSelectable | tv::ofFirstClick;
    EventMask |= tv::evMouseWheel;
    GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;
}

// Entry 1 is normal text and entry 2 the cursor byte, matching kNormalColor and kCursorColor.
tv::TPalette TMemoryViewer::GetPalette() const { return tv::TPalette("\x06\x07"); }

// Sixteen bytes only when the whole 76-column row fits; otherwise eight, even if the rows are then
// cut off.
int TMemoryViewer::BytesPerRow() const { return Size.x >= RowWidth(kWideRow) ? kWideRow : kNarrowRow; }

// A new place always starts on its first byte, with the next digit going to the high nibble.
void TMemoryViewer::GoTo(SegmentedAddress top) {
    top_ = top;
    cursor_ = 0;
    lowNibble_ = false;
    Refresh();
}

void TMemoryViewer::Refresh() {
    bytes_ = ReadSegmentBytes(source_, top_, PageBytes());
    PlaceCursor();
    DrawView();
}

// The page can shrink, so the cursor is pulled back onto it. For example, going from 10 rows of 16
// to 5 rows of 8 turns cursor 100 into 39. An empty page gives 0. The read that follows covers the
// new page size.
void TMemoryViewer::ChangeBounds(const tv::TRect& bounds) {
    SetBounds(bounds);
    cursor_ = std::min(cursor_, std::max(PageBytes() - 1, 0));
    Refresh();
}

// The cursor byte is highlighted only while focused, so any change of focus redraws.
void TMemoryViewer::SetState(uint16_t aState, bool enable) {
    tv::TView::SetState(aState, enable);
    if (aState & tv::sfFocused) DrawView();
}

// The cursor sits on the cell's first hex digit, or on its second while the low nibble is due. For
// example, 16 a row, cursor 18, low nibble: x = 11 + 2*3 + 1 = 18, y = 1.
void TMemoryViewer::PlaceCursor() {
    const int perRow = BytesPerRow();
    SetCursor(kAddressWidth + (cursor_ % perRow) * kHexCell + (lowNibble_ ? 1 : 0), cursor_ / perRow);
    ShowCursor();
}

void TMemoryViewer::Draw() {
    const auto normal = static_cast<uint8_t>(GetColor(kNormalColor));
    const auto highlight = static_cast<uint8_t>(GetColor(kCursorColor));
    const int perRow = BytesPerRow();
    const bool focused = GetState(tv::sfFocused);
    for (int row = 0; row < Size.y; ++row) {
        tv::TDrawBuffer b;
        b.MoveChar(0, ' ', normal, Size.x);
        // Each row's address comes from Plus, so the addresses wrap within the segment like the
        // bytes do.
        b.MoveStr(0, top_.Plus(row * perRow).Text(), normal);
        for (int column = 0; column < perRow; ++column) {
            const int index = row * perRow + column;
            const std::optional<uint8_t> byte =
                static_cast<size_t>(index) < bytes_.size() ? bytes_[static_cast<size_t>(index)] : std::nullopt;
            const uint8_t color = focused && index == cursor_ ? highlight : normal;
            b.MoveStr(kAddressWidth + column * kHexCell, ByteHex(byte), color);
            // The raw byte is drawn as a character; an unreadable one is drawn as a blank.
            b.MoveChar(CharColumn(perRow) + column, byte ? static_cast<char>(*byte) : ' ', color, 1);
        }
        WriteLine(0, row, Size.x, 1, b);
    }
}

// The offset wraps at 64K through Plus. The page is read again before OnScrolled, so a listener
// sees the new top.
void TMemoryViewer::Scroll(int bytes) {
    top_ = top_.Plus(bytes);
    Refresh();
    if (OnScrolled) OnScrolled();
}

// `cursor_` is set before Scroll because Scroll's Refresh places the cursor from it. Above the
// page, the scroll is the rows needed rounded up: with 16 a row, -1 becomes 15 after scrolling up
// 16. Below it, the rows past the page: page 160, 165 becomes 149 after scrolling down 16.
void TMemoryViewer::MoveCursor(int to) {
    const int page = PageBytes();
    const int perRow = BytesPerRow();
    lowNibble_ = false;
    if (to < 0) {
        const int rows = (-to + perRow - 1) / perRow;
        cursor_ = to + rows * perRow;
        Scroll(-rows * perRow);
    } else if (to >= page) {
        const int rows = (to - page) / perRow + 1;
        cursor_ = to - rows * perRow;
        Scroll(rows * perRow);
    } else {
        cursor_ = to;
        PlaceCursor();
        DrawView();
    }
}

// True when the key was a movement key. Home and End stay within the cursor's row. PgUp and PgDn
// keep the cursor's place on the page and move the top by a page.
bool TMemoryViewer::MoveKey(uint16_t keyCode) {
    const int perRow = BytesPerRow();
    switch (keyCode) {
    case tv::kbLeft: MoveCursor(cursor_ - 1); return true;
    case tv::kbRight: MoveCursor(cursor_ + 1); return true;
    case tv::kbUp: MoveCursor(cursor_ - perRow); return true;
    case tv::kbDown: MoveCursor(cursor_ + perRow); return true;
    case tv::kbHome: MoveCursor(cursor_ - cursor_ % perRow); return true;
    case tv::kbEnd: MoveCursor(cursor_ - cursor_ % perRow + perRow - 1); return true;
    case tv::kbPgUp: Scroll(-PageBytes()); return true;
    case tv::kbPgDn: Scroll(PageBytes()); return true;
    default: return false;
    }
}

// The nibble that is not typed is kept from the shown byte, or taken as 0 when that byte is
// unreadable. Typing 7 over 3A gives 7A; typing 5 next gives 75. The write's result is not
// checked: the byte read back decides what is shown. Only after the low nibble does the cursor
// move on, possibly scrolling.
void TMemoryViewer::TypeNibble(uint8_t digit) {
    const auto index = static_cast<size_t>(cursor_);
    if (index >= bytes_.size()) return;
    const SegmentedAddress at = CursorAddress();
    const std::optional<uint8_t> old = bytes_[index];
    const uint8_t value = lowNibble_ ? static_cast<uint8_t>((old.value_or(0) & 0xF0) | digit)
                                     : static_cast<uint8_t>((old.value_or(0) & 0x0F) | (digit << 4));
    const uint8_t bytes[] = {value};
    source_.WriteMemory(at.Linear(), bytes);
    // What the memory holds now, whether or not the write took.
    const std::vector<std::optional<uint8_t>> now = ReadSegmentBytes(source_, at, 1);
    bytes_[index] = now.front();
    if (lowNibble_) {
        MoveCursor(cursor_ + 1);
    } else {
        lowNibble_ = true;
        PlaceCursor();
        DrawView();
    }
}

void TMemoryViewer::ClickAt(tv::TPoint local) {
    const int perRow = BytesPerRow();
    // The x < kAddressWidth test is needed because division truncates toward zero: x = 9 would
    // otherwise give column 0. Columns in the gap or the character area give column >= perRow and
    // are ignored.
    const int column = (local.x - kAddressWidth) / kHexCell;
    if (local.x < kAddressWidth || column >= perRow || local.y < 0 || local.y >= Size.y) return;
    MoveCursor(local.y * perRow + column);
}

void TMemoryViewer::HandleEvent(tv::TEvent& event) {
    tv::TView::HandleEvent(event);
    if (event.what == tv::evMouseDown) {
        ClickAt(MakeLocal(event.mouse.where));
        ClearEvent(event);
    } else if (event.what == tv::evMouseWheel && (event.mouse.wheel & (tv::mwUp | tv::mwDown))) {
        // Three rows a notch, so the bytes scrolled depend on the row width.
        Scroll((event.mouse.wheel & tv::mwUp ? -kWheelRows : kWheelRows) * BytesPerRow());
        ClearEvent(event);
    } else if (event.what == tv::evKeyDown) {
        if (MoveKey(event.keyDown.keyCode)) {
            ClearEvent(event);
        } else if (const std::optional<uint8_t> digit = HexDigit(event.keyDown.CharCode()); digit && PageBytes() > 0) {
            TypeNibble(*digit);
            ClearEvent(event);
        }
    }
}

} // namespace kestrel
