#pragma once
// The machine's console on the process's own standard streams: the terminal
// for keys and display where they are terminals, plain bytes where they are
// redirected.

#include <chrono>
#include <optional>
#include <string>

#include "dos/console/code_page.hpp"
#include "dos/console/host_console.hpp"
#include "dos/console/key_stream.hpp"
#include "dos/console/screen_renderer.hpp"
#include "term/half_block_picture.hpp"
#include "term/picture_layout.hpp"

namespace kestrel::dos {

class TerminalConsole final : public HostConsole {
public:
    TerminalConsole(const CodePage& codePage, ColorDepth depth, int inputFd = 0, int outputFd = 1, int errorFd = 2);

    bool IsTerminal(StandardStream stream) const override;
    InputRead ReadInput(std::span<uint8_t> buffer) override;
    void WriteStream(StandardStream stream, std::span<const uint8_t> bytes) override;
    void TakeKeys(std::vector<KeyStroke>& keys) override;
    void TakePointer(std::vector<PointerEvent>& events) override;
    void ReportPointer(bool on) override;
    void WaitForInput(std::chrono::milliseconds timeout) override;
    void ShowText(std::span<const uint8_t> text) override;
    void ShowScreen(const ScreenImage& image) override;
    void ShowPicture(const PictureImage& picture) override;
    void Flush() override;
    void ShowNote(std::string_view text) override;

    // Hands the terminal back to the shell, below the program's picture,
    // with the mouse reports off.
    void Close();

    // The colour depth a terminal announces through COLORTERM.
    static ColorDepth DetectColorDepth();
    // The colours for mode 13h's picture: everything the terminal is known
    // to show, 256 colours from its name or terminfo included, since a
    // picture of 256 colours needs them more than the sixteen text colours do.
    static ColorDepth DetectPictureDepth(int outputFd);
    void SetPictureDepth(ColorDepth depth) { pictureDepth_ = depth; }

private:
    TerminalSize Size() const;
    // Appends the last picture (what changed, or all after an Invalidate),
    // or a note where the terminal has too few colours for it.
    void DrawPicture();
    // Fills in the picture's pixel under a pointer event.
    static void LocateOnPicture(const term::PictureLayout& layout, PointerEvent& event);
    void InvalidatePicture();
    bool InputReadable(int timeoutMilliseconds) const;

    const CodePage& codePage_;
    ScreenRenderer renderer_;
    int inputFd_;
    int outputFd_;
    int errorFd_;
    bool inputIsTerminal_;
    bool outputIsTerminal_;
    bool errorIsTerminal_;
    bool inputEnded_ = false;
    KeyStream keys_; // the terminal's keys, when the input is the terminal
    bool pointerReports_ = false;
    std::vector<PointerEvent> pointerEvents_; // decoded with the keys, not yet taken
    std::string pendingOutput_;
    // Whether the text written to the terminal ends a line, so that whatever
    // follows the program there starts on a line of its own.
    bool outputAtLineStart_ = true;
    void NoteTerminalText(std::string_view bytes);
    std::optional<ScreenImage> lastImage_; // the page on the terminal, in full-screen mode
    ColorDepth pictureDepth_ = ColorDepth::Color16;
    term::HalfBlockPicture picture_;
    std::optional<PictureImage> lastPicture_; // set while mode 13h's picture is shown
    bool pictureNoteShown_ = false;           // the terminal says why there is no picture
    enum class Note : uint8_t { None, BelowCursor, OverPicture };
    Note note_ = Note::None; // where a note is on the terminal
    void HideNote();
};

} // namespace kestrel::dos
