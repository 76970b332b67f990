#pragma once
// The rows of the memory window: "SSSS:OOOO  hex bytes  characters", 16
// bytes a row (8 in a window too narrow for 16), "??" for a byte that
// cannot be read. A byte cursor moves over the hex area with the cursor
// keys; hex digits typed there change the byte under it, high nibble then
// low, each written at once, and then move on. PgUp/PgDn scroll a page,
// the mouse wheel three rows; a click puts the cursor on a byte.
//
// The bytes are read when the place or the size changes and on Refresh,
// never while drawing, so a window drawn while the program runs keeps the
// bytes of the last stop.

#include <functional>
#include <optional>
#include <vector>

#include "debug/views/memory_address.hpp"
#include "tv/views/view.hpp"

namespace kestrel {

class TMemoryViewer : public tv::TView {
public:
    TMemoryViewer(const tv::TRect& bounds, MemorySource& source);

    void GoTo(SegmentedAddress top);
    SegmentedAddress Top() const { return top_; }
    // The byte under the cursor.
    SegmentedAddress CursorAddress() const { return top_.Plus(cursor_); }
    void Refresh();

    void Draw() override;
    void HandleEvent(tv::TEvent& event) override;
    void ChangeBounds(const tv::TRect& bounds) override;
    void SetState(uint16_t aState, bool enable) override;
    // Normal text and the byte cursor: the window's scroller entries.
    tv::TPalette GetPalette() const override;

    // Called after the first row's address changed by scrolling.
    std::function<void()> OnScrolled;

private:
    int BytesPerRow() const;
    int PageBytes() const { return BytesPerRow() * Size.y; }
    bool MoveKey(uint16_t keyCode);
    void MoveCursor(int to);
    void Scroll(int bytes);
    void TypeNibble(uint8_t digit);
    void ClickAt(tv::TPoint local);
    void PlaceCursor();

    MemorySource& source_;
    SegmentedAddress top_;
    int cursor_ = 0;                            // bytes from top_
    bool lowNibble_ = false;                    // the next digit typed is the cursor byte's low nibble
    std::vector<std::optional<uint8_t>> bytes_; // from top_ on
};

} // namespace kestrel
