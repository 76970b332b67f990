/*
 * Wraps a libvterm terminal and screen of a fixed size, so a test can feed raw output bytes and
 * read back characters, colours, blinking and the cursor. Write passes bytes to libvterm's parser,
 * and the queries read single cells from its screen or the cursor from its state. Cursor
 * visibility is the only value kept outside libvterm: a settermprop callback writes it into
 * cursorVisible_ through the user pointer passed at construction.
 */
#include "unit/dos/support/virtual_terminal.hpp"

#include <vterm.h>

namespace kestrel::dos::test {

namespace {

// Picks 1 to 4 bytes by code-point range. Example: U+00E9 is below 0x800, so it becomes 0xC0|0x03
// = 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

int SetTermProp(VTermProp prop, VTermValue* value, void* user)
{
    // `user` is the pointer to cursorVisible_ given to vterm_screen_set_callbacks; every other
    // property is ignored.
    if (prop == VTERM_PROP_CURSORVISIBLE) {
        *static_cast<bool*>(user) = value->boolean != 0;
    }
    return 1;
}

TerminalColor Convert(const VTermColor& color, bool background)
{
    TerminalColor out;
    // Whether the colour is the default is tested against the foreground or background default,
    // according to which colour this is.
    out.isDefault = background ? VTERM_COLOR_IS_DEFAULT_BG(&color) : VTERM_COLOR_IS_DEFAULT_FG(&color);
    if (VTERM_COLOR_IS_INDEXED(&color)) {
        out.indexed = true;
        out.index = color.indexed.idx;
    } else {
        // Packs the channels as 0xRRGGBB; `index` keeps -1 for an RGB colour.
        out.rgb = (uint32_t{color.rgb.red} << 16) | (uint32_t{color.rgb.green} << 8) | color.rgb.blue;
    }
    return out;
}

} // namespace

VirtualTerminal::VirtualTerminal(int rows, int columns) : rows_(rows), columns_(columns)
{
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    // One static callback table is shared by every instance and outlives them all; per-instance
    // state reaches the callback only through the user pointer.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = SetTermProp;
        return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, &cursorVisible_);
    // The reset comes after the callbacks are registered, so property changes it makes also reach
    // cursorVisible_.
    vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal()
{
    vterm_free(vterm_);
}

void VirtualTerminal::Write(std::string_view bytes)
{
    vterm_input_write(vterm_, bytes.data(), bytes.size());
}

char32_t VirtualTerminal::Character(int row, int column) const
{
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    // An unwritten cell (chars[0] == 0) reads as a space. Only the cell's first code point is
    // returned; any later ones are dropped.
    return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

std::string VirtualTerminal::Row(int row) const
{
    std::string text;
    for (int column = 0; column < columns_; ++column) {
        AppendUtf8(text, Character(row, column));
    }
    // Trailing blanks are removed, including cells never written. Example: "ab" on a 20-column
    // screen gives "ab".
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

TerminalColor VirtualTerminal::Foreground(int row, int column) const
{
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    return Convert(cell.fg, false);
}

TerminalColor VirtualTerminal::Background(int row, int column) const
{
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    return Convert(cell.bg, true);
}

bool VirtualTerminal::Blinking(int row, int column) const
{
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    return cell.attrs.blink != 0;
}

int VirtualTerminal::CursorRow() const
{
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    return pos.row;
}

int VirtualTerminal::CursorColumn() const
{
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    return pos.col;
}

std::string VirtualTerminal::Dump() const
{
    std::string text;
    for (int row = 0; row < rows_; ++row) {
        // Every row ends in a newline, even an empty one, so the dump always has one line per
        // screen row.
        text += Row(row) + "\n";
    }
    return text;
}

} // namespace kestrel::dos::test
