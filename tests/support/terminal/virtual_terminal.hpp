#pragma once
// A terminal emulator in memory (libvterm): bytes a program writes go in, the
// screen a user would see comes out, with colours, cursor and modes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "term/terminal_colors.hpp"

struct VTerm;
struct VTermScreen;

namespace harness {

struct CellColor {
    bool isDefault = false; // the terminal's default colour (no SGR colour set)
    int index = -1;         // palette index when set as one, else -1
    term::Rgb rgb;          // the colour as shown
};

struct Cell {
    std::string utf8; // the character, " " for an empty cell
    char32_t codePoint = ' ';
    CellColor foreground;
    CellColor background;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    bool blink = false;
};

// How the terminal takes palette questions and colours (OSC 4): libvterm
// alone ignores both; most terminal emulators answer and take them; some
// answer but keep their colours.
enum class PaletteEmulation { None, Full, AnswerOnly };

class VirtualTerminal {
public:
    VirtualTerminal(int columns, int rows);
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    // Bytes from the program.
    void Write(std::string_view bytes);
    void Resize(int columns, int rows);
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }

    // Where the terminal's answers to queries go (to the program).
    void OnAnswer(std::function<void(std::string_view)> sink) { answer_ = std::move(sink); }
    // Called when the program asks for a new size (xterm's ESC [ 8 ; rows ; columns t).
    void OnResizeRequest(std::function<void(int columns, int rows)> handler) { resizeRequest_ = std::move(handler); }

    void EmulatePalette(PaletteEmulation emulation) { palette_ = emulation; }
    // The colour palette entry `index` shows now.
    term::Rgb PaletteColor(int index) const;

    Cell CellAt(int column, int row) const;
    // One row as UTF-8, one character per cell.
    std::string RowText(int row) const;
    // The same without the blanks at its end.
    std::string RowTrimmed(int row) const;
    // One row mapped back to code page 437 bytes ('?' for characters without one).
    std::string RowCp437(int row) const;
    // All rows, each ended by '\n'.
    std::string ScreenText() const;
    bool Contains(std::string_view utf8) const;

    int CursorColumn() const;
    int CursorRow() const;
    bool CursorVisible() const { return cursorVisible_; }
    bool CursorBlinking() const { return cursorBlink_; }
    // 1 block, 2 underline, 3 bar (libvterm's numbering).
    int CursorShape() const { return cursorShape_; }
    bool AltScreen() const { return altScreen_; }
    // 0 off, 1 clicks, 2 drags, 3 all motion.
    int MouseMode() const { return mouseMode_; }

private:
    static int OnTermProp(int prop, const void* value, void* self);
    static int OnUnrecognisedOsc(const char* command, size_t length, void* self);
    void PaletteCommand(std::string_view arguments);
    static int OnUnrecognisedCsi(const char* leader, const long args[], int argcount, const char* intermed,
                                 char command, void* self);
    CellColor Convert(const void* color, bool foreground) const;

    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int columns_;
    int rows_;
    bool cursorVisible_ = true;
    bool cursorBlink_ = false;
    int cursorShape_ = 1;
    bool altScreen_ = false;
    int mouseMode_ = 0;
    PaletteEmulation palette_ = PaletteEmulation::None;
    int requestedColumns_ = 0;
    int requestedRows_ = 0;
    std::function<void(std::string_view)> answer_;
    std::function<void(int, int)> resizeRequest_;
};

} // namespace harness
