#pragma once
// The terminal's sixteen colours set to the PC's own, where the terminal
// tells its palette and takes a new one (OSC 4): the short sixteen-colour
// codes then show the exact colours, at a third of the bytes of 256-colour
// or 24-bit codes. The colours found are written back when the program
// leaves the terminal.

#include <span>
#include <string>

#include "term/terminal_replies.hpp"

namespace term {

inline constexpr int kPaletteEntries = 16;

// Asks for the sixteen colours, then for the device attributes, whose
// answer marks the end of the palette's answers (a terminal that does not
// know OSC 4 answers only that).
std::string PaletteQuery();
// Sets the sixteen entries to the VGA colours, ANSI entry by ANSI entry.
std::string VgaPaletteSetting();
// What puts the answered entries back as they were; empty unless all
// sixteen answered.
std::string PaletteRestore(std::span<const PaletteReply> replies);
// Whether all sixteen entries answered with the VGA colours.
bool ShowsVgaPalette(std::span<const PaletteReply> replies);

} // namespace term
