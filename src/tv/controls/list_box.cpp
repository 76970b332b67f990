/*
 * Owns the item strings and hands them to the list viewer through GetText. Its data record is the
 * focused item's number as a 16-bit value.
 */
#include "tv/controls/list_box.hpp"

#include <cstring>

namespace tv {

TListBox::TListBox(const TRect& bounds, int numCols, TScrollBar* scrollBar)
    : TListViewer(bounds, numCols, nullptr, scrollBar) {
    SetRange(0);
}

size_t TListBox::DataSize() { return sizeof(uint16_t); }

void TListBox::GetData(std::span<std::byte> rec) {
    const uint16_t selection = static_cast<uint16_t>(Focused);
    // A record shorter than two bytes is left untouched.
    if (rec.size() >= sizeof selection) std::memcpy(rec.data(), &selection, sizeof selection);
}

void TListBox::SetData(std::span<const std::byte> rec) {
    uint16_t selection = 0;
    if (rec.size() >= sizeof selection) std::memcpy(&selection, rec.data(), sizeof selection);
    // FocusItemNum clamps the number into range. A short record focuses item 0.
    FocusItemNum(selection);
    DrawView();
}

std::string TListBox::GetText(int item, int maxChars) {
    if (item < 0 || item >= static_cast<int>(items_.size())) return {};
    // An item out of range gives empty text, and maxChars cuts the string.
    return items_[static_cast<size_t>(item)].substr(0, static_cast<size_t>(maxChars));
}

void TListBox::NewList(std::vector<std::string> items) {
    items_ = std::move(items);
    // SetRange also pulls Focused back inside the new range.
    SetRange(static_cast<int>(items_.size()));
    if (Range > 0) FocusItem(0);
    DrawView();
}

} // namespace tv
