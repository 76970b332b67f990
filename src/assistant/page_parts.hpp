#pragma once
// What the ASM Assistant's four pages share: the page's text with the
// letters A, S and M on two diagonals beside it, and the Next and Finish
// buttons.

#include <string>

#include "tv/views/group.hpp"

namespace kestrel {

// Colours of the letters under the colour palette: red, blue and yellow on white.
inline constexpr uint8_t kLetterAAttr = 0xF4;
inline constexpr uint8_t kLetterSAttr = 0xF9;
inline constexpr uint8_t kLetterMAttr = 0xFE;

// Inserts the static text, then A, S and M at columns 2, 3, 4 of rows 2, 3,
// 4 and again at columns rightColumn, rightColumn - 1, rightColumn - 2.
void InsertPageText(tv::TGroup& page, const tv::TRect& bounds, std::string text, int rightColumn);

// "~N~ext >>" and "~F~inish": both end the page with cmOK and are its default.
void InsertNextButton(tv::TGroup& page, const tv::TRect& bounds);
void InsertFinishButton(tv::TGroup& page, const tv::TRect& bounds);

} // namespace kestrel
