#pragma once
// What the user sees of the machine. While the program only writes text
// through DOS, the text goes to the terminal as it comes, like the output of
// any command. Once it uses the video BIOS or writes to the text page itself,
// the whole 80x25 page is shown and kept up to date. DOS output always goes
// through the page as well, so the page holds the same text when the switch
// happens.

#include <array>
#include <cstdint>
#include <optional>

#include "dos/bios/text_screen.hpp"
#include "dos/console/host_console.hpp"
#include "dos/mouse/text_cursor.hpp"

namespace kestrel::dos {

class Display {
public:
    Display(TextScreen& screen, Memory& memory, HostConsole& console);

    // The page as set up before the program starts.
    void Start();

    // A character of DOS console output.
    void WriteText(uint8_t character);
    // The program used the video BIOS or the video ports.
    void EnterScreenMode();
    bool InScreenMode() const { return screenMode_; }

    // Notices direct writes to the page and shows what changed.
    void Refresh();

    // The page as it would be shown.
    ScreenImage Image() const;

    // The mouse's text cursor, or none. It is drawn into the picture only,
    // never into video memory: a program reading the page finds its own
    // cells, as under a driver that puts them back before every access.
    void SetMouseCursor(std::optional<MouseTextCursor> cursor) { mouseCursor_ = cursor; }

private:
    bool PageChangedBehindOurBack() const;
    void TakeShadow();

    TextScreen& screen_;
    Memory& memory_;
    HostConsole& console_;
    bool available_ = false; // standard output is the terminal
    bool screenMode_ = false;
    std::array<uint8_t, ScreenImage::kCells * 2> shadow_{}; // the page as the host last left it
    ScreenImage shown_{};
    bool shownValid_ = false;
    std::optional<MouseTextCursor> mouseCursor_;
};

} // namespace kestrel::dos
