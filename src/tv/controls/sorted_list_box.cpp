/*
 * Implements type-ahead search over a sorted list. prefix_ holds the characters typed since the
 * focus last moved. Each key builds a candidate prefix and searches with FindPrefix. The candidate
 * is kept, and the matching item focused, only when some item matches.
 */
#include "tv/controls/sorted_list_box.hpp"

#include "tv/keys.hpp"
#include "util/letter_case.hpp"

namespace tv {

TSortedListBox::TSortedListBox(const TRect& bounds, int numCols, TScrollBar* scrollBar)
    : TListBox(bounds, numCols, scrollBar) {
    // The cursor is shown so that Draw can place it after the typed prefix.
    ShowCursor();
}

int TSortedListBox::FindPrefix(std::string_view prefix) {
    // Linear scan from the top, ignoring letter case. Item texts are read up to 255 characters.
    for (int i = 0; i < Range; ++i)
        if (kestrel::StartsWithFolded(GetText(i, 255), prefix)) return i;
    return -1;
}

void TSortedListBox::NewList(std::vector<std::string> items) {
    // A new list invalidates what was typed.
    prefix_.clear();
    TListBox::NewList(std::move(items));
}

void TSortedListBox::Draw() {
    TListBox::Draw();
    // The cursor sits after the part typed so far.
    if (!prefix_.empty()) SetCursor(Cursor.x + static_cast<int>(prefix_.size()), Cursor.y);
}

void TSortedListBox::HandleEvent(TEvent& event) {
    const int oldFocused = Focused;
    TListBox::HandleEvent(event);
    // Any focus move made by the base class, such as by arrows or the mouse, starts a new search.
    if (oldFocused != Focused) prefix_.clear();
    if (event.what != evKeyDown) return;
    const uint8_t c = event.keyDown.CharCode();
    std::string next = prefix_;
    if (event.keyDown.keyCode == kbBack) {
        if (next.empty()) return;
        next.pop_back();
    } else if (c > ' ' && c != 0x7F) {
        next += static_cast<char>(c);
    } else {
        return;
    }
    // Backspacing to an empty prefix keeps the current focus instead of searching.
    const int found = next.empty() ? Focused : FindPrefix(next);
    if (found >= 0) {
        if (found != Focused) FocusItem(found);
        prefix_ = std::move(next);
        DrawView();
        ClearEvent(event);
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        // A letter that leads nowhere is swallowed, not taken as a hot key.
        ClearEvent(event);
    }
}

} // namespace tv
