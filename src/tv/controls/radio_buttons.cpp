/*
 * Radio buttons: Value is the marked item's number, set by moving or pressing.
 */
#include "tv/controls/radio_buttons.hpp"

namespace tv {

void TRadioButtons::Draw() { DrawBox(" ( ) ", " \x07"); }

bool TRadioButtons::Mark(int item) { return item == Value; }

void TRadioButtons::Press(int item) { Value = static_cast<uint16_t>(item); }

void TRadioButtons::MovedTo(int item) { Value = static_cast<uint16_t>(item); }

void TRadioButtons::SetData(std::span<const std::byte> rec) {
    TCluster::SetData(rec);
    // Keeps the cursor on the loaded item.
    Sel = Value;
}

} // namespace tv
