#include "term/picture_display.hpp"

#include "sys/file_descriptor.hpp"
#include "term/terminal_restore.hpp"
#include "term/terminal_sequences.hpp"

namespace term {

PictureDisplay::PictureDisplay(int fd, const termios& normalMode, ColorDepth depth)
    : fd_(fd), normalMode_(normalMode), depth_(depth) {
    // Armed first: from the first byte on, a kill leaves no picture behind.
    ArmTerminalRestore(fd_, normalMode_);
    std::string enter(kEnterPicture);
    enter += kClearScreen;
    Write(enter);
}

void PictureDisplay::Show(const IndexedPicture& picture, TerminalExtent terminal) {
    frame_.clear();
    if (picture_.Render(picture, terminal, depth_, frame_)) Write(frame_);
}

void PictureDisplay::Leave() {
    if (!holding_) return;
    holding_ = false;
    // A fatal signal may have given the terminal back already.
    if (DisarmTerminalRestore()) {
        Write(kLeaveFullScreen);
        ::tcsetattr(fd_, TCSADRAIN, &normalMode_);
    }
}

void PictureDisplay::Write(std::string_view bytes) {
    // A terminal that is gone shows nothing either way; the caller's wait ends on its own.
    static_cast<void>(kestrel::WriteAll(fd_, bytes));
    bytesWritten_ += bytes.size();
}

} // namespace term
