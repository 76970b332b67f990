#pragma once
// The keys behind the CSI (ESC [) and SS3 (ESC O) sequences that xterm, VTE,
// tmux, rxvt and the Linux console send, with their modifiers.

#include <optional>
#include <string_view>
#include <vector>

#include "term/bios_keys.hpp"
#include "term/input.hpp"

namespace term {

// Terminals disagree on which shifted function keys ESC [25~ .. ESC [34~ are.
enum class KeyboardFlavor {
    Xterm,        // rxvt's F13..F20 = Shift+F3..F10 (xterm itself sends modifiers)
    LinuxConsole, // the kernel keymap's F13..F20 = Shift+F1..F8
};

// A parsed control sequence: an optional private prefix ('<', '?', '>', '='),
// numeric parameters (missing ones are -1, sub-parameters after ':' dropped)
// and the final byte.
struct ControlSequence {
    char prefix = 0;
    std::vector<int> params;
    char final = 0;

    int Param(size_t index, int fallback) const {
        return index < params.size() && params[index] >= 0 ? params[index] : fallback;
    }
};

// Splits the bytes between the introducer and the final byte.
ControlSequence ParseControlSequence(std::string_view body, char final);

// The key of a CSI sequence, or nothing for sequences that are no key.
// `extra` adds modifiers the sequence itself does not carry (rxvt sends Alt as
// an ESC before the sequence).
std::optional<Key> CsiKeyEvent(const ControlSequence& seq, KeyboardFlavor flavor, KeyModifiers extra = {});
// The key of an SS3 sequence (cursor keys in application mode, F1..F4, the
// keypad in application mode), or nothing.
std::optional<Key> Ss3KeyEvent(const ControlSequence& seq, KeyModifiers extra = {});

} // namespace term
