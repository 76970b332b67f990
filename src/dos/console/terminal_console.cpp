/*
 * Implements the host console on real descriptors. Text, screen and picture output collect in
 * pendingOutput_ and reach the output descriptor through Flush. After a resize or a resume, Flush
 * also redraws the last page or picture whole. Writes to the standard streams flush that buffer
 * first, so the order holds. Keys come through a KeyStream only when input is a terminal, and
 * mouse reports wait in pointerEvents_ until TakePointer places them on any shown picture. Close
 * turns reports off and leaves the terminal with normal colours and a visible cursor.
 */
#include "dos/console/terminal_console.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "dos/console/terminal_note.hpp"
#include "sys/file_descriptor.hpp"
#include "term/color_depth.hpp"
#include "term/picture_layout.hpp"
#include "term/session_signals.hpp"
#include "term/terminal_sequences.hpp"
#include "term/window_size.hpp"

namespace kestrel::dos {

namespace {

// Streamed text is written once this much has built up, even without a Flush call.
constexpr std::size_t kFlushThreshold = 16 * 1024;
constexpr std::string_view kNoPictureNote =
    "This terminal shows fewer than 256 colours: the program's 320x200 picture is not drawn.";

// A closed pipe or a full disk: the output is lost, as on DOS.
void WriteOrLose(int fd, std::string_view bytes) { static_cast<void>(WriteAll(fd, bytes)); }

} // namespace

// keys_ reads input only when it is a terminal; otherwise it gets -1 and never yields keys, and
// redirected input goes through ReadInput instead.
TerminalConsole::TerminalConsole(const CodePage& codePage, ColorDepth depth, int inputFd, int outputFd, int errorFd)
    : codePage_(codePage), renderer_(depth), inputFd_(inputFd), outputFd_(outputFd), errorFd_(errorFd),
      inputIsTerminal_(isatty(inputFd) == 1), outputIsTerminal_(isatty(outputFd) == 1),
      errorIsTerminal_(isatty(errorFd) == 1), keys_(inputIsTerminal_ ? inputFd : -1) {}

ColorDepth TerminalConsole::DetectColorDepth() {
    // Only what the terminal announces: a guess from its name could bring
    // colours other than the PC's.
    const char* colorTerm = std::getenv("COLORTERM");
    return term::AnnouncesTrueColor(colorTerm != nullptr ? colorTerm : "") ? ColorDepth::TrueColor
                                                                           : ColorDepth::Color16;
}

ColorDepth TerminalConsole::DetectPictureDepth(int outputFd) {
    return term::ChooseColorDepth(term::ReadTerminalTraits(outputFd));
}

bool TerminalConsole::IsTerminal(StandardStream stream) const {
    switch (stream) {
    case StandardStream::Input: return inputIsTerminal_;
    case StandardStream::Output: return outputIsTerminal_;
    // Standard error counts as the terminal only when output does too; with output redirected,
    // error's bytes go out through WriteStream as a plain stream.
    case StandardStream::Error: return errorIsTerminal_ && outputIsTerminal_;
    }
    return false;
}

bool TerminalConsole::InputReadable(int timeoutMilliseconds) const {
    pollfd descriptor{inputFd_, POLLIN, 0};
    const int ready = ::poll(&descriptor, 1, timeoutMilliseconds);
    // A hangup or error counts as readable, so the following read finds the end instead of waiting
    // again.
    return ready > 0 && (descriptor.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

InputRead TerminalConsole::ReadInput(std::span<uint8_t> buffer) {
    InputRead result;
    if (inputEnded_) {
        result.endOfInput = true;
        return result;
    }
    if (buffer.empty() || !InputReadable(0)) {
        return result;
    }
    const ssize_t n = ::read(inputFd_, buffer.data(), buffer.size());
    // EINTR and EAGAIN mean nothing for now. Zero bytes or any other error ends input for good,
    // and every later call reports the end at once.
    if (n <= 0) {
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            return result;
        }
        inputEnded_ = true;
        result.endOfInput = true;
        return result;
    }
    result.count = static_cast<std::size_t>(n);
    return result;
}

void TerminalConsole::WriteStream(StandardStream stream, std::span<const uint8_t> bytes) {
    const int fd = stream == StandardStream::Error ? errorFd_ : outputFd_;
    // The note is removed before any write to the output descriptor or to a terminal error stream,
    // so program text never lands inside it.
    if (fd == outputFd_ || IsTerminal(stream)) {
        HideNote();
    }
    if (!pendingOutput_.empty()) {
        Flush(); // what went to the terminal before comes first
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (fd == outputFd_ && outputIsTerminal_) NoteTerminalText(text);
    WriteOrLose(fd, text);
}

void TerminalConsole::NoteTerminalText(std::string_view bytes) {
    if (!bytes.empty()) {
        // For example, "abc\n" sets it true, a later "x" sets it false, and empty text leaves it
        // unchanged; Close uses it to decide on a final line end.
        outputAtLineStart_ = bytes.back() == '\n';
    }
}

void TerminalConsole::TakeKeys(std::vector<KeyStroke>& keys) {
    if (!inputIsTerminal_ || inputEnded_) {
        return;
    }
    keys_.Take(keys, &pointerEvents_);
    // A terminal that has gone leaves inputEnded_ set, so later calls return at once and
    // WaitForInput only sleeps.
    inputEnded_ = keys_.Ended(); // the terminal is gone
}

void TerminalConsole::TakePointer(std::vector<PointerEvent>& events) {
    // Pixel positions are filled in only while a picture was shown last; over a text page they
    // stay -1.
    if (lastPicture_) {
        const TerminalSize size = Size();
        const term::PictureLayout layout(PictureImage::kWidth, PictureImage::kHeight, {size.columns, size.rows});
        for (PointerEvent& event : pointerEvents_) {
            LocateOnPicture(layout, event);
        }
    }
    events.insert(events.end(), pointerEvents_.begin(), pointerEvents_.end());
    pointerEvents_.clear();
}

void TerminalConsole::LocateOnPicture(const term::PictureLayout& layout, PointerEvent& event) {
    if (layout.Empty()) {
        return;
    }
    // The border around the picture counts as its nearest edge, as the
    // pointer of a real screen stops at the edge.
    const int column = std::clamp(event.column, layout.Left(), layout.Left() + layout.Columns() - 1);
    // The row is clamped the same way: if the picture covers rows 2 to 21, a report on row 0 maps
    // to row 2.
    const int row = std::clamp(event.row, layout.Top(), layout.Top() + layout.Rows() - 1);
    if (const auto pixel = layout.PixelAt(column, row)) {
        event.pictureX = pixel->x;
        event.pictureY = pixel->y;
    }
}

void TerminalConsole::ReportPointer(bool on) {
    // Repeated requests do nothing, and reports are never turned on unless both input and output
    // are terminals.
    if (on == pointerReports_ || (on && !(inputIsTerminal_ && outputIsTerminal_))) {
        return;
    }
    // The signal handlers learn of the reports before the terminal does, so
    // that a crash in between still turns them off.
    if (on) term::NotePointerReports(true);
    pendingOutput_ += on ? term::kPointerReportsOn : term::kPointerReportsOff;
    Flush();
    if (!on) term::NotePointerReports(false);
    pointerReports_ = on;
}

void TerminalConsole::WaitForInput(std::chrono::milliseconds timeout) {
    // Output is flushed before waiting, so whatever the program drew is visible while it waits.
    Flush();
    if (inputEnded_) {
        std::this_thread::sleep_for(timeout);
    } else if (inputIsTerminal_) {
        keys_.Wait(timeout);
    } else {
        InputReadable(static_cast<int>(timeout.count()));
    }
}

void TerminalConsole::ShowText(std::span<const uint8_t> text) {
    if (!outputIsTerminal_) {
        return;
    }
    HideNote();
    // Bell, backspace, line feed and carriage return pass through unchanged; every other byte,
    // including other control codes, becomes its code-page glyph.
    for (uint8_t ch : text) {
        switch (ch) {
        case 0x07:
        case 0x08:
        case 0x0A:
        case 0x0D: pendingOutput_.push_back(static_cast<char>(ch)); break;
        default: pendingOutput_ += codePage_.ToUtf8(ch); break;
        }
    }
    if (pendingOutput_.size() >= kFlushThreshold) {
        Flush();
    }
}

TerminalSize TerminalConsole::Size() const {
    // When the window size cannot be read, the page's own 25 rows and 80 columns are assumed.
    if (const std::optional<term::TerminalExtent> extent = term::WindowSize(outputFd_)) {
        return {extent->rows, extent->columns};
    }
    return {};
}

void TerminalConsole::ShowScreen(const ScreenImage& image) {
    if (!outputIsTerminal_) {
        return;
    }
    // A note over the picture goes with the next picture, drawn whole; so
    // does mode 13h's picture when the page comes back.
    if (term::RedrawRequested().exchange(false) || note_ == Note::OverPicture || lastPicture_) {
        // Drawing every cell covers the note or the leftover picture, and dropping the picture
        // makes the page the thing redraws and Close act on.
        renderer_.Invalidate();
        note_ = Note::None;
        lastPicture_.reset();
    }
    renderer_.Render(image, Size(), pendingOutput_);
    lastImage_ = image;
    Flush();
}

void TerminalConsole::ShowPicture(const PictureImage& picture) {
    if (!outputIsTerminal_) {
        return;
    }
    if (term::RedrawRequested().exchange(false) || note_ == Note::OverPicture || !lastPicture_) {
        InvalidatePicture();
        note_ = Note::None;
    }
    lastPicture_ = picture;
    // lastImage_ and lastPicture_ are never both set; whichever was shown last decides how Flush,
    // HideNote and Close redraw or leave the terminal.
    lastImage_.reset();
    DrawPicture();
    Flush();
}

void TerminalConsole::InvalidatePicture() {
    picture_.Invalidate();
    pictureNoteShown_ = false;
}

void TerminalConsole::DrawPicture() {
    const term::Palette palette = term::PaletteFromDac(lastPicture_->levels);
    const term::IndexedPicture picture{PictureImage::kWidth, PictureImage::kHeight, lastPicture_->pixels, &palette};
    const TerminalSize size = Size();
    // False means the picture depth cannot show it. The note is then written once after a clear,
    // cut to one column less than the width.
    if (picture_.Render(picture, {size.columns, size.rows}, pictureDepth_, pendingOutput_)) {
        return;
    }
    if (!pictureNoteShown_) {
        pendingOutput_ += term::kClearScreen;
        pendingOutput_ += kNoPictureNote.substr(0, static_cast<std::size_t>(std::max(size.columns - 1, 0)));
        pictureNoteShown_ = true;
    }
}

void TerminalConsole::Flush() {
    // A resize or a return from suspension needs the whole picture again,
    // even when the program has not changed it.
    if ((lastImage_ || lastPicture_) && term::RedrawRequested().exchange(false)) {
        // The redraw request is consumed only when something has been shown; before that it stays
        // set for ShowScreen or ShowPicture.
        if (lastPicture_) {
            InvalidatePicture();
            DrawPicture();
        } else {
            renderer_.Invalidate();
            renderer_.Render(*lastImage_, Size(), pendingOutput_);
        }
    }
    if (!pendingOutput_.empty()) {
        if (outputIsTerminal_) NoteTerminalText(pendingOutput_);
        // The buffer is cleared whether or not the write succeeds.
        WriteOrLose(outputFd_, pendingOutput_);
        pendingOutput_.clear();
    }
}

void TerminalConsole::ShowNote(std::string_view text) {
    if (!outputIsTerminal_) {
        return;
    }
    HideNote();
    Flush();
    const TerminalSize size = Size();
    if (lastPicture_) {
        pendingOutput_ += terminal_note::ShowOnRow(text, size.rows - 1, size.columns);
        note_ = Note::OverPicture;
    } else if (lastImage_) {
        // Over a text page the note uses the last row the page occupies: on a 50-row terminal that
        // is row 24.
        const int row = std::min(size.rows, int{TextScreen::kRows}) - 1;
        pendingOutput_ += terminal_note::ShowOnRow(text, row, std::min(size.columns, int{TextScreen::kColumns}));
        note_ = Note::OverPicture;
    } else {
        // Before any page or picture, the note goes below the cursor in streamed text and is later
        // erased there.
        pendingOutput_ += terminal_note::ShowBelowCursor(text, size.columns);
        note_ = Note::BelowCursor;
    }
    Flush();
}

void TerminalConsole::HideNote() {
    switch (note_) {
    case Note::None: return;
    case Note::BelowCursor: pendingOutput_ += terminal_note::HideBelowCursor(); break;
    // A note over the display is removed by redrawing the picture or page whole.
    case Note::OverPicture:
        if (lastPicture_) {
            InvalidatePicture();
            DrawPicture();
        } else {
            renderer_.Invalidate();
            renderer_.Render(*lastImage_, Size(), pendingOutput_);
        }
        break;
    }
    note_ = Note::None;
}

void TerminalConsole::Close() {
    // Reports go off first so the shell receives no mouse bytes, and the note is removed before
    // the renderers leave.
    ReportPointer(false);
    HideNote();
    if (outputIsTerminal_) {
        if (lastPicture_) {
            picture_.Leave(pendingOutput_);
        } else if (lastImage_) {
            renderer_.Leave(Size(), pendingOutput_);
        } else {
            // Flushing first lets outputAtLineStart_ reflect all buffered text before the line end
            // is decided.
            Flush();
            // A last line without a line end would have the next text run on.
            if (!outputAtLineStart_) pendingOutput_ += "\r\n";
        }
    }
    Flush();
}

} // namespace kestrel::dos
