/*
 * Finds a title's hot key, turns WordStar control keys into cursor keys, and tests key codes
 * against hot keys. The control-key test compares only the character byte. MatchesHotKey relies on
 * HotKey giving an upper-case letter.
 */
#include "tv/controls/control_keys.hpp"

#include <array>
#include <utility>

#include "tv/draw_buffer.hpp"
#include "tv/keys.hpp"
#include "util/letter_case.hpp"

namespace tv {

char HotKey(std::string_view title) {
    char key = 0;
    bool afterMarker = false;
    ForEachCStrChar(title, [&](char c, bool marker) {
        // Keeps only the first character that follows a marker and is not itself a marker,
        // upper-cased. Once key is set, later markers change nothing.
        if (key == 0 && afterMarker && !marker) key = kestrel::UpCase(c);
        afterMarker = marker;
    });
    return key;
}

uint16_t CtrlToArrow(uint16_t keyCode) {
    // Matched by character code: a terminal's Ctrl+S carries its scan code.
    static constexpr std::array<std::pair<uint8_t, uint16_t>, 11> kMap{{
        {kbCtrlS, kbLeft},
        {kbCtrlD, kbRight},
        {kbCtrlE, kbUp},
        {kbCtrlX, kbDown},
        {kbCtrlA, kbHome},
        {kbCtrlF, kbEnd},
        {kbCtrlG, kbDel},
        {kbCtrlV, kbIns},
        {kbCtrlR, kbPgUp},
        {kbCtrlC, kbPgDn},
        {kbCtrlH, kbBack},
    }};
    // Returns the first match in table order. A key that matches no entry comes back as it was.
    for (const auto& [ctrl, arrow] : kMap)
        if (IsCtrlLetterKey(keyCode, ctrl)) return arrow;
    return keyCode;
}

// Only the low, character byte is compared. A key that carries a scan code in its high byte still
// equals the bare Ctrl code.
bool IsCtrlLetterKey(uint16_t keyCode, uint16_t ctrlLetterCode) { return (keyCode & 0xFF) == (ctrlLetterCode & 0xFF); }

bool MatchesHotKey(char hotKey, uint16_t keyCode, bool plainLetter) {
    if (hotKey == 0) return false;
    if (keyCode == GetAltCode(hotKey)) return true;
    if (!plainLetter) return false;
    // The typed character is upper-cased before the compare, so 'n' and 'N' both match a hot key
    // 'N'.
    return kestrel::UpCase(static_cast<char>(keyCode & 0xFF)) == hotKey;
}

} // namespace tv
