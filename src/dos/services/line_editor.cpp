/*
 * Keeps the typed text and, for each character, how many screen columns its echo took, so that
 * Backspace can erase exactly that many. Start must come before Feed. Feed returns Done only on
 * Enter, after which Text holds the line without the carriage return.
 */
#include "dos/services/line_editor.hpp"

namespace kestrel::dos {

void LineEditor::Start(uint8_t capacity, uint8_t column) {
    text_.clear();
    widths_.clear();
    capacity_ = capacity;
    startColumn_ = column;
    column_ = column;
    active_ = true;
}

void LineEditor::EchoCharacter(uint8_t character, std::string& echo) {
    uint8_t width = 1;
    if (character == '\t') {
        // A tab pads to the next multiple of eight: at column 13 it echoes 8 - 13 % 8 = 3 spaces
        // and reaches column 16.
        width = static_cast<uint8_t>(8 - column_ % 8);
        echo.append(width, ' ');
    } else if (character < 0x20) {
        width = 2;
        echo.push_back('^');
        echo.push_back(static_cast<char>(character + 0x40));
    } else {
        echo.push_back(static_cast<char>(character));
    }
    column_ = static_cast<uint8_t>(column_ + width);
    widths_.push_back(width);
}

LineEditor::Step LineEditor::Feed(uint8_t character, std::string& echo) {
    switch (character) {
    case '\r':
        echo.push_back('\r');
        active_ = false;
        return Step::Done;
    case 0x08:
    case 0x7F:
        if (!text_.empty()) {
            // Each "\b \b" steps back, blanks one column and steps back again, so a tab that took
            // three columns is erased with three of them.
            for (uint8_t i = 0; i < widths_.back(); ++i) {
                echo += "\b \b";
            }
            column_ = static_cast<uint8_t>(column_ - widths_.back());
            text_.pop_back();
            widths_.pop_back();
        }
        return Step::Continue;
    case 0x1B:
        // Escape abandons the line: DOS marks it with a backslash and starts
        // a fresh one below, at the same column.
        echo += "\\\r\n";
        echo.append(startColumn_, ' ');
        text_.clear();
        widths_.clear();
        column_ = startColumn_;
        return Step::Continue;
    case 0x00:
    case '\n': return Step::Continue;
    default:
        // On a full line the character is dropped and only the bell is echoed; a capacity of 0
        // accepts nothing.
        if (text_.size() >= capacity_) {
            echo.push_back('\a');
            return Step::Continue;
        }
        text_.push_back(static_cast<char>(character));
        EchoCharacter(character, echo);
        return Step::Continue;
    }
}

} // namespace kestrel::dos
