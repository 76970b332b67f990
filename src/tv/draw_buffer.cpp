/*
 * Writes text and colours into a fixed row of kMaxWidth cells, and every writer checks each index
 * with InRange, so text starting left of 0 or running past the end is cut off instead of written
 * out of bounds. In MoveChar, MoveStr and MoveBuf a zero attribute keeps the cell's colour, so a
 * view can lay text over colours it drew earlier.
 */
#include "tv/draw_buffer.hpp"

namespace tv {

void TDrawBuffer::MoveChar(int indent, char c, uint8_t attr, int count) {
    for (int i = indent; i < indent + count; ++i) {
        if (!InRange(i)) continue;
        if (c != 0) cells_[i].ch = static_cast<uint8_t>(c);
        if (attr != 0) cells_[i].attr = attr;
    }
}

// The count is the full string length even when some cells fell outside the buffer, so a caller
// can step past the text.
int TDrawBuffer::MoveStr(int indent, std::string_view str, uint8_t attr) {
    int i = indent;
    for (char c : str) {
        if (InRange(i)) {
            cells_[i].ch = static_cast<uint8_t>(c);
            if (attr != 0) cells_[i].attr = attr;
        }
        ++i;
    }
    return i - indent;
}

// Every cell written gets one of the two attribute bytes, and a zero byte is written as it is; for
// example "~F~ile" with attrs 0x7F70 puts F in 0x7F and "ile" in 0x70, and returns 4.
int TDrawBuffer::MoveCStr(int indent, std::string_view str, uint16_t attrs) {
    const uint8_t normal = static_cast<uint8_t>(attrs & 0xFF);
    const uint8_t high = static_cast<uint8_t>(attrs >> 8);
    bool highlighted = false;
    int i = indent;
    ForEachCStrChar(str, [&](char c, bool marker) {
        if (marker) {
            highlighted = !highlighted;
            return;
        }
        if (InRange(i)) {
            cells_[i].ch = static_cast<uint8_t>(c);
            cells_[i].attr = highlighted ? high : normal;
        }
        ++i;
    });
    return i - indent;
}

void TDrawBuffer::MoveBuf(int indent, std::string_view chars, uint8_t attr, int count) {
    for (int k = 0; k < count && k < static_cast<int>(chars.size()); ++k) {
        int i = indent + k;
        if (!InRange(i)) continue;
        cells_[i].ch = static_cast<uint8_t>(chars[static_cast<size_t>(k)]);
        if (attr != 0) cells_[i].attr = attr;
    }
}

void TDrawBuffer::PutAttribute(int indent, uint8_t attr) {
    if (InRange(indent)) cells_[indent].attr = attr;
}

void TDrawBuffer::PutChar(int indent, char c) {
    if (InRange(indent)) cells_[indent].ch = static_cast<uint8_t>(c);
}

int CStrLen(std::string_view str) {
    int n = 0;
    ForEachCStrChar(str, [&](char, bool marker) { n += marker ? 0 : 1; });
    return n;
}

// CStrLen of the result equals the text's length, since each doubled '~' counts as one cell.
std::string LiteralCStr(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '~') out += '~';
    }
    return out;
}

} // namespace tv
