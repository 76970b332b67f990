/*
 * Wraps a libvterm instance: bytes written pass through its parser into a screen that can be read
 * back cell by cell. libvterm's output callback forwards replies to answer_. Screen property
 * callbacks record cursor, alternate-screen and mouse state. The fallbacks for unrecognised
 * sequences handle the xterm resize request and palette queries or settings. A resize request is
 * only recorded during parsing; Write delivers it to resizeRequest_ once the parse is done.
 * Readers turn cells into code points, UTF-8 and RGB colours.
 */
#include "support/terminal/virtual_terminal.hpp"

#include <vterm.h>

#include <charconv>
#include <cstdio>

#include "term/cp437.hpp"
#include "term/terminal_replies.hpp"

namespace harness {
namespace {

// xterm's window operation "resize the text area".
constexpr long kResizeTextArea = 8;

} // namespace

VirtualTerminal::VirtualTerminal(int columns, int rows) : columns_(columns), rows_(rows) {
    // libvterm takes the number of rows first.
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(
        vt_,
        [](const char* bytes, size_t length, void* self) {
            auto* terminal = static_cast<VirtualTerminal*>(self);
            if (terminal->answer_) terminal->answer_(std::string_view(bytes, length));
        },
        this);
    screen_ = vterm_obtain_screen(vt_);

    // The callback tables are static so the pointers libvterm keeps stay valid. They hold no state
    // of their own; each instance arrives through the this pointer given as user data.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = [](VTermProp prop, VTermValue* value, void* self) { return OnTermProp(prop, value, self); };
        return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    static const VTermParserCallbacks fallbacks = [] {
        VTermParserCallbacks c{};
        c.csi = OnUnrecognisedCsi;
        c.osc = OnUnrecognisedOsc;
        return c;
    }();
    vterm_screen_set_unrecognised_fallbacks(screen_, &fallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    // The reset comes after the callbacks are installed, so that state set by the reset is seen
    // through them.
    vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() { vterm_free(vt_); }

int VirtualTerminal::OnTermProp(int prop, const void* value, void* self) {
    auto* terminal = static_cast<VirtualTerminal*>(self);
    const auto* v = static_cast<const VTermValue*>(value);
    switch (prop) {
    case VTERM_PROP_CURSORVISIBLE: terminal->cursorVisible_ = v->boolean != 0; break;
    case VTERM_PROP_CURSORBLINK: terminal->cursorBlink_ = v->boolean != 0; break;
    case VTERM_PROP_CURSORSHAPE: terminal->cursorShape_ = v->number; break;
    case VTERM_PROP_ALTSCREEN: terminal->altScreen_ = v->boolean != 0; break;
    case VTERM_PROP_MOUSE: terminal->mouseMode_ = v->number; break;
    default: break;
    }
    // 1 is returned for every property, including the ones that are ignored.
    return 1;
}

term::Rgb VirtualTerminal::PaletteColor(int index) const {
    VTermColor color{};
    vterm_state_get_palette_color(vterm_obtain_state(vt_), index, &color);
    return {color.rgb.red, color.rgb.green, color.rgb.blue};
}

int VirtualTerminal::OnUnrecognisedOsc(const char* command, size_t length, void* self) {
    auto* terminal = static_cast<VirtualTerminal*>(self);
    const std::string_view text(command, length);
    // Returning 0 leaves the sequence unhandled. With emulation off, every OSC is declined;
    // otherwise only OSC 4 (the palette) is taken.
    if (terminal->palette_ == PaletteEmulation::None || !text.starts_with("4;")) return 0;
    terminal->PaletteCommand(text.substr(2));
    return 1;
}

// "index;colour" pairs, a colour of "?" asking for the colour, as xterm does.
void VirtualTerminal::PaletteCommand(std::string_view arguments) {
    while (!arguments.empty()) {
        const size_t first = arguments.find(';');
        // A trailing index with no colour after it ends the parsing.
        if (first == std::string_view::npos) return;
        const size_t second = arguments.find(';', first + 1);
        const std::string_view number = arguments.substr(0, first);
        const std::string_view colorText =
            arguments.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
        arguments = second == std::string_view::npos ? std::string_view{} : arguments.substr(second + 1);
        int index = -1;
        // A bad or out-of-range index also abandons every pair after it.
        if (std::from_chars(number.data(), number.data() + number.size(), index).ec != std::errc{} || index < 0 ||
            index > 255)
            return;
        if (colorText == "?") {
            const term::Rgb rgb = PaletteColor(index);
            char answer[64];
            // Multiplying an 8-bit channel by 257 gives its 16-bit form: 0xff becomes ffff and
            // 0x80 becomes 8080.
            std::snprintf(answer, sizeof answer, "\x1b]4;%d;rgb:%04x/%04x/%04x\x1b\\", index, rgb.r * 257, rgb.g * 257,
                          rgb.b * 257);
            if (answer_) answer_(answer);
            continue;
        }
        term::Rgb rgb;
        // When emulation is not Full, queries are still answered but colour settings are ignored.
        // Colours that cannot be parsed are skipped.
        if (palette_ != PaletteEmulation::Full || !term::ParseRgbColor(colorText, rgb)) continue;
        VTermColor color{};
        vterm_color_rgb(&color, rgb.r, rgb.g, rgb.b);
        vterm_state_set_palette_color(vterm_obtain_state(vt_), index, &color);
    }
}

int VirtualTerminal::OnUnrecognisedCsi(const char* leader, const long args[], int argcount, const char*, char command,
                                       void* self) {
    // Only CSI 8 ; rows ; columns t with no leader is taken, and it needs all three arguments
    // present.
    if (command != 't' || (leader && leader[0]) || argcount < 3 || CSI_ARG(args[0]) != kResizeTextArea) return 0;
    auto* terminal = static_cast<VirtualTerminal*>(self);
    // Applied after the write that carried it: libvterm is mid-parse here.
    terminal->requestedRows_ = static_cast<int>(CSI_ARG_OR(args[1], 0));
    // A missing argument becomes 0, which Write reads as keeping the current size.
    terminal->requestedColumns_ = static_cast<int>(CSI_ARG_OR(args[2], 0));
    return 1;
}

void VirtualTerminal::Write(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
    // For example, CSI 8;;100 t records rows 0 and columns 100, so the callback gets 100 columns
    // and the current number of rows.
    if (requestedRows_ > 0 || requestedColumns_ > 0) {
        const int columns = requestedColumns_ > 0 ? requestedColumns_ : columns_;
        const int rows = requestedRows_ > 0 ? requestedRows_ : rows_;
        // The request is cleared before the callback, because the callback usually calls Resize
        // and writes to the terminal again.
        requestedColumns_ = requestedRows_ = 0;
        if (resizeRequest_) resizeRequest_(columns, rows);
    }
}

void VirtualTerminal::Resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    vterm_set_size(vt_, rows, columns);
    vterm_screen_flush_damage(screen_);
}

CellColor VirtualTerminal::Convert(const void* color, bool foreground) const {
    // isDefault and the index are read before the conversion, since
    // vterm_screen_convert_color_to_rgb overwrites the colour in place.
    VTermColor c = *static_cast<const VTermColor*>(color);
    CellColor result;
    result.isDefault = foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c);
    if (VTERM_COLOR_IS_INDEXED(&c)) result.index = c.indexed.idx;
    vterm_screen_convert_color_to_rgb(screen_, &c);
    result.rgb = {c.rgb.red, c.rgb.green, c.rgb.blue};
    return result;
}

Cell VirtualTerminal::CellAt(int column, int row) const {
    VTermScreenCell raw{};
    Cell cell;
    // A position libvterm rejects yields a default Cell.
    if (!vterm_screen_get_cell(screen_, VTermPos{row, column}, &raw)) return cell;
    // An empty cell reads as a space. Only the first code point is kept, so combining characters
    // are dropped.
    cell.codePoint = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
    cell.utf8.clear();
    term::AppendUtf8(cell.utf8, cell.codePoint);
    cell.foreground = Convert(&raw.fg, true);
    cell.background = Convert(&raw.bg, false);
    cell.bold = raw.attrs.bold != 0;
    cell.underline = raw.attrs.underline != 0;
    cell.reverse = raw.attrs.reverse != 0;
    cell.blink = raw.attrs.blink != 0;
    return cell;
}

std::string VirtualTerminal::RowText(int row) const {
    std::string text;
    for (int column = 0; column < columns_; ++column) text += CellAt(column, row).utf8;
    return text;
}

std::string VirtualTerminal::RowTrimmed(int row) const {
    std::string text = RowText(row);
    // For a row of all spaces, find_last_not_of returns npos, and npos + 1 is 0, so the whole row
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string VirtualTerminal::RowCp437(int row) const {
    std::string text;
    for (int column = 0; column < columns_; ++column) {
        const auto glyph = term::UnicodeToCp437(CellAt(column, row).codePoint);
        // A code point with no CP437 glyph becomes '?'.
        text += glyph ? static_cast<char>(*glyph) : '?';
    }
    return text;
}

std::string VirtualTerminal::ScreenText() const {
    std::string text;
    for (int row = 0; row < rows_; ++row) {
        text += RowText(row);
        text += '\n';
    }
    return text;
}

// Each row is searched on its own, so text that wraps across two rows is not found.
bool VirtualTerminal::Contains(std::string_view utf8) const {
    for (int row = 0; row < rows_; ++row)
        if (RowText(row).find(utf8) != std::string::npos) return true;
    return false;
}

int VirtualTerminal::CursorColumn() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col;
}

int VirtualTerminal::CursorRow() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row;
}

} // namespace harness
