#pragma once
// What the user sees of the machine. While the program only writes text
// through DOS, the text goes to the terminal as it comes, like the output of
// any command. Once it uses the video BIOS or writes to the text page itself,
// the whole 80x25 page is shown and kept up to date. DOS output always goes
// through the page as well, so the page holds the same text when the switch
// happens. In mode 13h the 320x200 picture is shown instead, sent again
// when its pixels or colours change, a few dozen times a second at most;
// other graphics modes show nothing, and text output in a graphics mode is
// not drawn (a BIOS would draw it in pixels from a ROM font).

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "dos/bios/graphics_screen.hpp"
#include "dos/bios/text_screen.hpp"
#include "dos/console/host_console.hpp"
#include "dos/mouse/graphics_cursor.hpp"
#include "dos/mouse/text_cursor.hpp"

namespace kestrel::dos {

class Display {
public:
    // How soon a changed picture is shown: at the next frame of the host's
    // frame rate, or at once (before the program waits, reads or ends).
    enum class Pace : uint8_t { Paced, Now };

    Display(TextScreen& screen, GraphicsScreen& graphics, VgaDac& dac, Memory& memory, HostConsole& console);

    // The page as set up before the program starts.
    void Start();

    // A character of DOS console output.
    void WriteText(uint8_t character);
    // The program used the video BIOS or the video ports.
    void EnterScreenMode();
    bool InScreenMode() const { return screenMode_; }

    // Notices direct writes to the page or the picture and shows what changed.
    void Refresh(Pace pace = Pace::Now);

    // The page as it would be shown.
    ScreenImage Image() const;

    // The mouse's text cursor, or none. It is drawn into the picture only,
    // never into video memory: a program reading the page finds its own
    // cells, as under a driver that puts them back before every access.
    void SetMouseCursor(std::optional<MouseTextCursor> cursor) { mouseCursor_ = cursor; }
    // The same for mode 13h's picture: drawn into what the terminal is sent,
    // never into the pixels at A000h.
    void SetMouseGraphicsCursor(std::optional<MouseGraphicsCursor> cursor) { graphicsCursor_ = cursor; }

private:
    bool PageChangedBehindOurBack() const;
    void TakeShadow();
    void RefreshPicture(Pace pace);
    bool PictureChanged() const;

    TextScreen& screen_;
    GraphicsScreen& graphics_;
    VgaDac& dac_;
    Memory& memory_;
    HostConsole& console_;
    bool available_ = false; // standard output is the terminal
    bool screenMode_ = false;
    std::array<uint8_t, ScreenImage::kCells * 2> shadow_{}; // the page as the host last left it
    ScreenImage shown_{};
    bool shownValid_ = false;
    std::optional<MouseTextCursor> mouseCursor_;
    PictureImage picture_; // video memory and the DAC as last shown
    std::optional<MouseGraphicsCursor> graphicsCursor_;
    std::optional<MouseGraphicsCursor> shownGraphicsCursor_;
    PictureImage withCursor_; // picture_ with the mouse cursor over it
    bool pictureShown_ = false;
    std::chrono::steady_clock::time_point pictureTime_;
};

} // namespace kestrel::dos
