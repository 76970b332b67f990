#pragma once
// A terminal emulator in memory (libvterm) to read what a program drew.

#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace kestrel::dos::test {

// A colour as the terminal holds it: an index into its palette (the sixteen
// ANSI colours and the rest) or an RGB value.
struct TerminalColor {
    bool indexed = false;
    int index = -1;
    uint32_t rgb = 0;
    bool isDefault = false;
};

class VirtualTerminal {
public:
    VirtualTerminal(int rows, int columns);
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    void Write(std::string_view bytes);

    // A row's text as UTF-8, trailing blanks removed.
    std::string Row(int row) const;
    char32_t Character(int row, int column) const;
    TerminalColor Foreground(int row, int column) const;
    TerminalColor Background(int row, int column) const;
    bool Blinking(int row, int column) const;
    int CursorRow() const;
    int CursorColumn() const;
    bool CursorVisible() const { return cursorVisible_; }
    // Everything on the screen, for failure messages.
    std::string Dump() const;

private:
    VTerm* vterm_;
    VTermScreen* screen_;
    int rows_;
    int columns_;
    bool cursorVisible_ = true;
};

} // namespace kestrel::dos::test
