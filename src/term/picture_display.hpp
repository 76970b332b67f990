#pragma once
// A picture shown full screen on a terminal, as the start-up logo is: on the
// alternate screen with the cursor hidden, drawn with half blocks at the
// terminal's size (see HalfBlockPicture), and the terminal given back whole
// when it goes. While the display holds the terminal the restore of
// terminal_restore.hpp is armed, so that a fatal signal gives it back too.

#include <termios.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "term/color_depth.hpp"
#include "term/half_block_picture.hpp"
#include "term/indexed_picture.hpp"
#include "term/picture_layout.hpp"

namespace term {

class PictureDisplay {
public:
    // Takes the terminal behind fd, whose settings the caller has made raw:
    // the screen is cleared and nothing is drawn yet. normalMode is what the
    // settings go back to.
    PictureDisplay(int fd, const termios& normalMode, ColorDepth depth);
    ~PictureDisplay() { Leave(); }
    PictureDisplay(const PictureDisplay&) = delete;
    PictureDisplay& operator=(const PictureDisplay&) = delete;

    // Draws the picture on a terminal of that size: the cells that changed,
    // or all of them when the size did.
    void Show(const IndexedPicture& picture, TerminalExtent terminal);
    // Gives the terminal back: the main screen, normal colours, the cursor,
    // the settings it had. Only the first call acts.
    void Leave();

    // Counter for benchmarks: the bytes written to the terminal so far.
    uint64_t BytesWritten() const { return bytesWritten_; }

private:
    void Write(std::string_view bytes);

    int fd_;
    termios normalMode_;
    ColorDepth depth_;
    HalfBlockPicture picture_;
    std::string frame_;
    bool holding_ = true;
    uint64_t bytesWritten_ = 0;
};

} // namespace term
