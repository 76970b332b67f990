#include "tv/controls/control_keys.hpp"

#include <array>
#include <utility>

#include "tv/collections/letter_case.hpp"
#include "tv/keys.hpp"

namespace tv {

char HotKey(std::string_view title) {
    const auto p = title.find('~');
    if (p == std::string_view::npos || p + 1 >= title.size()) return 0;
    return UpperAscii(title[p + 1]);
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
    const auto character = static_cast<uint8_t>(keyCode & 0xFF);
    for (const auto& [ctrl, arrow] : kMap)
        if (character == ctrl) return arrow;
    return keyCode;
}

bool MatchesHotKey(char hotKey, uint16_t keyCode, bool plainLetter) {
    if (hotKey == 0) return false;
    if (keyCode == GetAltCode(hotKey)) return true;
    if (!plainLetter) return false;
    return UpperAscii(static_cast<char>(keyCode & 0xFF)) == hotKey;
}

} // namespace tv
