/*
 * Check boxes: bit n of Value is item n's mark. Items past 15 never show a mark and never toggle.
 */
#include "tv/controls/check_boxes.hpp"

namespace tv {

void TCheckBoxes::Draw() { DrawBox(" [ ] ", " X"); }

bool TCheckBoxes::Mark(int item) { return item >= 0 && item < 16 && (Value & (1u << item)) != 0; }

void TCheckBoxes::Press(int item) {
    if (item >= 0 && item < 16) Value = static_cast<uint16_t>(Value ^ (1u << item));
}

} // namespace tv
