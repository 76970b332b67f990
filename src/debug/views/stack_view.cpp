/*
 * Show takes SS:SP and BP from the registers and scrolls back to the stack's top. Read fetches two
 * bytes a row, starting at the first row's address, into `bytes_`, and Draw formats every row from
 * that copy. `scrolled_` counts words from SP to the first row. Negative values show words below
 * SP, and all offsets wrap within SS. Every scroll or resize reads again.
 */
#include "debug/views/stack_view.hpp"

#include <string_view>

#include "tv/keys.hpp"
#include "util/number_text.hpp"

namespace kestrel {
namespace {

namespace reg = i386_register;

constexpr uint16_t kNormalColor = 1;
constexpr uint16_t kTopColor = 2;
// Markers are right-aligned to end at column 6, and the address starts one column later.
constexpr int kMarkerWidth = 6; // "SP=BP>" at most
constexpr int kWheelWords = 3;

// Only offsets are compared; a row where both SP and BP point gets the joined marker, and a row
// where neither points gets none.
std::string_view Marker(uint16_t offset, uint16_t stackPointer, uint16_t framePointer) {
    if (offset == stackPointer && offset == framePointer) return "SP=BP>";
    if (offset == stackPointer) return "SP>";
    if (offset == framePointer) return "BP>";
    return {};
}

// The little-endian word at `index`, "????" where a byte is unreadable.
std::string WordText(const std::vector<std::optional<uint8_t>>& bytes, size_t index) {
    // The index + 1 test covers both bytes before either is used. The bytes 34 and 12 read as
    // "1234".
    if (index + 1 >= bytes.size() || !bytes[index].has_value() || !bytes[index + 1].has_value()) return "????";
    return WordToHex(static_cast<uint16_t>(bytes[index].value_or(0) | (unsigned{bytes[index + 1].value_or(0)} << 8)));
}

} // namespace

TStackView::TStackView(const tv::TRect& bounds, MemorySource& source) : tv::TView(bounds), source_(source) {
    Options |= tv::ofSelectable;
    EventMask |= tv::evMouseWheel;
    GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;
}

tv::TPalette TStackView::GetPalette() const { return tv::TPalette("\x06\x07"); }

// Only the low 16 bits of ESP and EBP are kept, as offsets in SS.
void TStackView::Show(const I386Registers& registers) {
    top_ = {static_cast<uint16_t>(registers.word[reg::kSs]), static_cast<uint16_t>(registers.word[reg::kEsp])};
    framePointer_ = static_cast<uint16_t>(registers.word[reg::kEbp]);
    scrolled_ = 0;
    Read();
}

void TStackView::Read() {
    // Two bytes for each row on screen, starting at the first row shown.
    bytes_ = ReadSegmentBytes(source_, FirstRow(), 2 * Size.y);
    DrawView();
}

void TStackView::ChangeBounds(const tv::TRect& bounds) {
    SetBounds(bounds);
    // The number of rows can change, so the words are read again.
    Read();
}

void TStackView::ScrollBy(int words) {
    // One word is two bytes, so each step moves the first row by 2 in the offset.
    scrolled_ += words;
    Read();
}

void TStackView::Draw() {
    const auto normal = static_cast<uint8_t>(GetColor(kNormalColor));
    const auto topColor = static_cast<uint8_t>(GetColor(kTopColor));
    for (int row = 0; row < Size.y; ++row) {
        const SegmentedAddress at = FirstRow().Plus(2 * row);
        tv::TDrawBuffer b;
        b.MoveChar(0, ' ', normal, Size.x);
        // Right-aligned against the address.
        const std::string_view marker = Marker(at.offset, top_.offset, framePointer_);
        // Only SP's row gets the top colour; "BP>" alone stays normal and ends at column 6 like
        // the others.
        b.MoveStr(kMarkerWidth - static_cast<int>(marker.size()), marker, at.offset == top_.offset ? topColor : normal);
        b.MoveStr(kMarkerWidth + 1, at.Text() + "  " + WordText(bytes_, static_cast<size_t>(2 * row)), normal);
        WriteLine(0, row, Size.x, 1, b);
    }
}

void TStackView::HandleEvent(tv::TEvent& event) {
    tv::TView::HandleEvent(event);
    if (event.what == tv::evMouseWheel && (event.mouse.wheel & (tv::mwUp | tv::mwDown))) {
        // Three words a wheel notch.
        ScrollBy(event.mouse.wheel & tv::mwUp ? -kWheelWords : kWheelWords);
        ClearEvent(event);
        return;
    }
    if (event.what != tv::evKeyDown) return;
    switch (event.keyDown.keyCode) {
    case tv::kbUp: ScrollBy(-1); break;
    case tv::kbDown: ScrollBy(1); break;
    case tv::kbPgUp: ScrollBy(-Size.y); break;
    case tv::kbPgDn: ScrollBy(Size.y); break;
    // Subtracts the whole scroll, so SS:SP becomes the first row again.
    case tv::kbHome: ScrollBy(-scrolled_); break;
    // Other keys return without clearing, so the owner still gets them.
    default: return;
    }
    ClearEvent(event);
}

} // namespace kestrel
