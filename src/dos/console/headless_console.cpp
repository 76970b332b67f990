#include "dos/console/headless_console.hpp"

#include <algorithm>

namespace kestrel::dos {

namespace {

// Long enough for a front end that reads its frames between other work,
// short enough that one gone deaf does not hold up a stop or the end.
constexpr auto kDrainWait = std::chrono::milliseconds(1000);

static_assert(ScreenFrame::kCells == ScreenImage::kCells);

} // namespace

void HeadlessConsole::ShowScreen(const ScreenImage& image) {
    ScreenFrame frame;
    std::copy(image.cells.begin(), image.cells.end(), frame.cells.begin());
    frame.cursorRow = image.cursor.row;
    frame.cursorColumn = image.cursor.column;
    frame.cursorVisible = image.cursorVisible;
    frame.blink = image.blink;
    screen_.Send(frame);
}

void HeadlessConsole::ShowPicture(const PictureImage&) {
    // The front end shows no pictures: it needs only to know there is one.
    ScreenFrame frame;
    frame.cursorVisible = false;
    frame.graphics = true;
    screen_.Send(frame);
}

void HeadlessConsole::FlushAll() { screen_.Drain(kDrainWait); }

} // namespace kestrel::dos
