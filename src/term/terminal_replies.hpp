#pragma once
// Picks the terminal's answers to the program's own questions out of what
// it reads from the terminal, so that they never reach the key decoder as
// keys: palette colours (OSC 4) and the device attributes (DA1) that end a
// batch of questions, since every terminal answers DA1 and answers in order.

#include <string>
#include <string_view>
#include <vector>

#include "term/terminal_colors.hpp"

namespace term {

struct PaletteReply {
    int index = -1;    // the palette entry, 0..255
    std::string color; // its colour as the terminal wrote it, "rgb:..."
};

class TerminalReplyFilter {
public:
    // Takes bytes read from the terminal and returns those that are not
    // answers. An answer cut off at the end is held for the next bytes.
    std::string Feed(std::string_view bytes);
    // What is held ends up as plain input after all (no more answers come).
    std::string Release();

    // The palette answers since the last call.
    std::vector<PaletteReply> TakePaletteReplies();
    // How many device-attribute answers have arrived.
    int DeviceAttributeReplies() const { return deviceAttributes_; }

private:
    enum class Scan { Complete, Incomplete, NotAnAnswer };
    // Looks at an answer starting at `text[0]` (an ESC); `length` gets its size.
    Scan ScanAnswer(std::string_view text, size_t& length);
    void Take(std::string_view answer);

    std::string held_;
    std::vector<PaletteReply> palette_;
    int deviceAttributes_ = 0;
};

// The colour an X11-style "rgb:R/G/B" text names (one to four hex digits a
// channel), scaled to eight bits; false when the text is anything else.
bool ParseRgbColor(std::string_view colorText, Rgb& color);

} // namespace term
