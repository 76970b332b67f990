#pragma once
// The bytes an xterm-style terminal sends for a key: the inverse of the key
// decoder, for a front end that passes the keys it reads on to a program
// that decodes a terminal's bytes itself (the DOS machine run headless).
//
// The key is the BIOS-style code the decoder gives (scan code << 8 |
// character, see key_codes.hpp). Characters go as themselves (code page 437
// beyond ASCII as UTF-8), Ctrl+letter as its control byte, Alt+key behind
// an ESC, the cursor and editing keys and F1..F12 as CSI or SS3 sequences
// with xterm's modifier parameter. A combination that has no byte of its
// own (Ctrl+I is not Tab, Ctrl+Enter is not Enter) takes xterm's
// modifyOtherKeys form, ESC [ 27 ; modifier ; character ~. A code with a
// character but an unusual scan code (the keypad's Gray+) sends the
// character; a code no terminal sends (Ctrl+PrtSc, kbNoKey) gives nothing.

#include <cstdint>
#include <string>
#include <string_view>

namespace term {

std::string TerminalBytesForKey(uint16_t keyCode);

// The bytes a terminal sends for pasted text as the views take it (code
// page 437, '\n' at each line's end): UTF-8, with Enter's byte ending each
// line.
std::string TerminalBytesForPaste(std::string_view text);

} // namespace term
