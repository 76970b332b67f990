/*
 * Decides how the emulated screen reaches the terminal and keeps it current. Start checks whether
 * output is a terminal and takes a shadow copy of the active text page. From then on, any
 * difference between the page and that shadow means the program wrote to video memory directly,
 * and Display switches from streaming DOS text to showing the whole page. Refresh sends only what
 * differs from what was last sent: the text page compared with shown_, or in mode 13h the pixels
 * and DAC levels compared with picture_, the latter no more often than kPictureInterval when
 * paced.
 */
#include "dos/display.hpp"

#include <algorithm>

namespace kestrel::dos {

namespace {

// Sixty pictures a second at most: more would only fill the terminal's input.
constexpr auto kPictureInterval = std::chrono::microseconds(16'667);

} // namespace

Display::Display(TextScreen& screen, GraphicsScreen& graphics, VgaDac& dac, Memory& memory, HostConsole& console)
    : screen_(screen), graphics_(graphics), dac_(dac), memory_(memory), console_(console) {}

void Display::Start() {
    available_ = console_.IsTerminal(StandardStream::Output);
    screenMode_ = available_ && console_.ShowsWholePage();
    shownValid_ = false;
    pictureShown_ = false;
    TakeShadow();
}

void Display::TakeShadow() {
    const uint8_t* page = memory_.Data() + screen_.PageAddress(screen_.ActivePage());
    std::copy_n(page, shadow_.size(), shadow_.begin());
}

bool Display::PageChangedBehindOurBack() const {
    const uint8_t* page = memory_.Data() + screen_.PageAddress(screen_.ActivePage());
    return !std::equal(shadow_.begin(), shadow_.end(), page);
}

void Display::WriteText(uint8_t character) {
    if (!video_mode::IsText(graphics_.Mode())) {
        return;
    }
    // Checked before the teletype write because the shadow is taken again right after it: a direct
    // write made earlier would otherwise be absorbed into the shadow and never noticed.
    if (!screenMode_ && PageChangedBehindOurBack()) {
        EnterScreenMode();
    }
    screen_.Teletype(screen_.ActivePage(), character);
    if (!screenMode_) {
        TakeShadow();
        if (available_) {
            console_.ShowText(std::span<const uint8_t>(&character, 1));
        }
    }
}

void Display::EnterScreenMode() {
    if (screenMode_) {
        return;
    }
    screenMode_ = true;
    // Forces Refresh to send the whole page even if it equals an image shown earlier.
    shownValid_ = false;
    if (available_) {
        // Streamed text still pending goes out before the page that replaces it.
        console_.Flush();
    }
    Refresh();
}

void Display::Refresh(Pace pace) {
    // Outside screen mode only a direct write to the page is looked for; the text itself was
    // already streamed.
    if (!screenMode_) {
        if (PageChangedBehindOurBack()) {
            EnterScreenMode();
        }
        return;
    }
    if (!available_) {
        return;
    }
    if (graphics_.InVga256()) {
        RefreshPicture(pace);
        return;
    }
    if (!video_mode::IsText(graphics_.Mode())) {
        return;
    }
    if (pictureShown_) {
        // Back from the picture: the page is shown whole again.
        pictureShown_ = false;
        shownValid_ = false;
    }
    const ScreenImage image = Image();
    // The page is sent only when it differs from the last one sent, so refreshing an idle screen
    // costs one comparison.
    if (!shownValid_ || !(image == shown_)) {
        console_.ShowScreen(image);
        shown_ = image;
        shownValid_ = true;
    }
}

bool Display::PictureChanged() const {
    const uint8_t* pixels = memory_.Data() + GraphicsScreen::kAddress;
    const auto levels = dac_.Levels();
    return !std::equal(picture_.pixels.begin(), picture_.pixels.end(), pixels) ||
           !std::equal(levels.begin(), levels.end(), picture_.levels.begin());
}

void Display::RefreshPicture(Pace pace) {
    // Within a frame's time nothing is looked at; after it, comparing 64000
    // bytes takes a few microseconds, where marking every store to video
    // memory would cost each instruction.
    const auto now = std::chrono::steady_clock::now();
    if (pictureShown_ && pace == Pace::Paced && now - pictureTime_ < kPictureInterval) {
        return;
    }
    if (pictureShown_ && !PictureChanged() && graphicsCursor_ == shownGraphicsCursor_) {
        return;
    }
    const uint8_t* pixels = memory_.Data() + GraphicsScreen::kAddress;
    std::copy_n(pixels, picture_.pixels.size(), picture_.pixels.begin());
    const auto levels = dac_.Levels();
    std::copy(levels.begin(), levels.end(), picture_.levels.begin());
    if (graphicsCursor_) {
        // The cursor goes onto a copy so that picture_ stays equal to video memory for the next
        // PictureChanged.
        withCursor_ = picture_;
        graphicsCursor_->DrawOn(withCursor_);
        console_.ShowPicture(withCursor_);
    } else {
        console_.ShowPicture(picture_);
    }
    shownGraphicsCursor_ = graphicsCursor_;
    pictureShown_ = true;
    pictureTime_ = now;
}

ScreenImage Display::Image() const {
    ScreenImage image;
    const uint8_t page = screen_.ActivePage();
    const uint8_t* cells = memory_.Data() + screen_.PageAddress(page);
    std::copy_n(cells, image.cells.size(), image.cells.begin());
    image.cursor = screen_.Cursor(page);
    const uint16_t shape = screen_.CursorShape();
    // Start and end scan lines come from the two bytes of the cursor shape: 0x0607 gives start 6
    // and end 7.
    image.cursorStart = static_cast<uint8_t>((shape >> 8) & 0x1F);
    image.cursorEnd = static_cast<uint8_t>(shape & 0x1F);
    // A cursor placed off the page is not shown.
    image.cursorVisible =
        screen_.CursorVisible() && image.cursor.row < TextScreen::kRows && image.cursor.column < TextScreen::kColumns;
    // Bit 5 of the mode-control byte in the BIOS data area selects blinking.
    image.blink = (memory_.Read8(bda::kSegment, bda::kModeControl) & 0x20) != 0;
    if (mouseCursor_) {
        mouseCursor_->DrawOn(image);
    }
    return image;
}

} // namespace kestrel::dos
