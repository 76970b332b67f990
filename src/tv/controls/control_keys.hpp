#pragma once
// Key helpers shared by the dialog controls: the hot key of a '~'-marked
// title, and the WordStar control keys that stand for the cursor keys.

#include <cstdint>
#include <string_view>

namespace tv {

// The upper-case letter between the first pair of '~' in a title, or 0.
char HotKey(std::string_view title);

// Ctrl+S/D/E/X/A/F/G/V/H as Left/Right/Up/Down/Home/End/Del/Ins/Backspace;
// any other key comes back unchanged.
uint16_t CtrlToArrow(uint16_t keyCode);

// True when the key is that Ctrl+letter code (kbCtrlY...), with or without
// the letter's scan code that a terminal's Ctrl+letter carries.
bool IsCtrlLetterKey(uint16_t keyCode, uint16_t ctrlLetterCode);

// True when the key is the Alt code of the hot key, or (when plainLetter is
// set) the hot key typed on its own, in either letter case.
bool MatchesHotKey(char hotKey, uint16_t keyCode, bool plainLetter);

} // namespace tv
