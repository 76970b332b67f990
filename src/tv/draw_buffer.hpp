#pragma once
// One line of cells that a view composes before writing it to the screen.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tv/screen_buffer.hpp"

namespace tv {

class TDrawBuffer {
public:
    static constexpr int kMaxWidth = 1024;

    TDrawBuffer() : cells_(kMaxWidth) {}

    // Fills count cells from indent with a character (0: keep) and attribute (0: keep).
    void MoveChar(int indent, char c, uint8_t attr, int count);
    // Copies a string; returns the number of cells written.
    int MoveStr(int indent, std::string_view str, uint8_t attr);
    // Copies a string in which '~' toggles between the low and the high byte
    // of attrs (normal and highlight colours) and "~~" shows one '~';
    // returns the cells written.
    int MoveCStr(int indent, std::string_view str, uint16_t attrs);
    // Copies raw character bytes with one attribute (0: keep).
    void MoveBuf(int indent, std::string_view chars, uint8_t attr, int count);
    void PutAttribute(int indent, uint8_t attr);
    void PutChar(int indent, char c);

    std::span<const TScreenCell> Cells() const { return cells_; }
    std::span<TScreenCell> Cells() { return cells_; }
    TScreenCell& operator[](int i) { return cells_[static_cast<size_t>(i)]; }
    const TScreenCell& operator[](int i) const { return cells_[static_cast<size_t>(i)]; }

private:
    bool InRange(int i) const { return i >= 0 && i < kMaxWidth; }
    std::vector<TScreenCell> cells_;
};

// Width of a '~'-marked string without its markers.
int CStrLen(std::string_view str);

// A text from the user's data (a file name) made fit for a '~'-marked
// string: each '~' is doubled, so it shows as itself and marks nothing.
std::string LiteralCStr(std::string_view text);

// Calls visit(c, marker) for each character of a '~'-marked string:
// marker is true for a '~' that toggles the highlight.
template <class Visit> void ForEachCStrChar(std::string_view str, Visit visit) {
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] == '~' && i + 1 < str.size() && str[i + 1] == '~') {
            visit('~', false);
            ++i;
        } else {
            visit(str[i], str[i] == '~');
        }
    }
}

} // namespace tv
