#include "dos/display.hpp"

#include <algorithm>

namespace kestrel::dos {

Display::Display(TextScreen& screen, Memory& memory, HostConsole& console)
    : screen_(screen), memory_(memory), console_(console) {}

void Display::Start() {
    available_ = console_.IsTerminal(StandardStream::Output);
    screenMode_ = false;
    shownValid_ = false;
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
    shownValid_ = false;
    if (available_) {
        console_.Flush();
    }
    Refresh();
}

void Display::Refresh() {
    if (!screenMode_) {
        if (PageChangedBehindOurBack()) {
            EnterScreenMode();
        }
        return;
    }
    if (!available_) {
        return;
    }
    const ScreenImage image = Image();
    if (!shownValid_ || !(image == shown_)) {
        console_.ShowScreen(image);
        shown_ = image;
        shownValid_ = true;
    }
}

ScreenImage Display::Image() const {
    ScreenImage image;
    const uint8_t page = screen_.ActivePage();
    const uint8_t* cells = memory_.Data() + screen_.PageAddress(page);
    std::copy_n(cells, image.cells.size(), image.cells.begin());
    image.cursor = screen_.Cursor(page);
    const uint16_t shape = screen_.CursorShape();
    image.cursorStart = static_cast<uint8_t>((shape >> 8) & 0x1F);
    image.cursorEnd = static_cast<uint8_t>(shape & 0x1F);
    image.cursorVisible =
        screen_.CursorVisible() && image.cursor.row < TextScreen::kRows && image.cursor.column < TextScreen::kColumns;
    image.blink = (memory_.Read8(bda::kSegment, bda::kModeControl) & 0x20) != 0;
    if (mouseCursor_) {
        mouseCursor_->DrawOn(image);
    }
    return image;
}

} // namespace kestrel::dos
