// Painting the text: each line is formatted into a row of cells with tabs
// expanded and the selection marked, then coloured, then written from the
// first visible column.

#include "editor/text_editor.hpp"

namespace kestrel {
namespace {

// A line is formatted into this many cells before horizontal scrolling.
constexpr int kLineCells = 256;
constexpr uint8_t kCR = '\r';
constexpr uint8_t kTab = 9;

} // namespace

void TTextEditor::Draw() {
    if (CacheLine != ScrollOfs.y) {
        CacheLineOfs = MoveLines(CacheLineOfs, ScrollOfs.y - CacheLine);
        CacheLine = ScrollOfs.y;
    }
    DrawLines(0, Size.y, CacheLineOfs);
}

void TTextEditor::DrawLines(int y, int count, uint16_t lineOfs) {
    const uint16_t colors = GetColor(0x0201);
    const uint8_t normal = static_cast<uint8_t>(colors & 0xFF);
    tv::TDrawBuffer line;
    tv::TDrawBuffer row;
    for (int i = 0; i < count; ++i) {
        // Cells beyond the formatted width hold blanks, for the colouring passes.
        line.MoveChar(0, ' ', normal, kLineCells);
        FormatLine(line, lineOfs, ScrollOfs.x + Size.x, colors);
        ColourLine(line);
        MarkLine(line, ScrollOfs.y + y + i);
        for (int x = 0; x < Size.x; ++x) row[x] = line[ScrollOfs.x + x];
        WriteLine(0, y + i, Size.x, 1, row);
        lineOfs = NextLineOf(lineOfs);
    }
}

void TTextEditor::FormatLine(tv::TDrawBuffer& b, uint16_t lineOfs, int width, uint16_t colors) {
    const uint8_t normal = static_cast<uint8_t>(colors & 0xFF);
    const uint8_t selected = static_cast<uint8_t>(colors >> 8);
    // Up to four stretches; the caret is at one end of the selection.
    const struct {
        uint16_t end;
        uint8_t attr;
    } stretches[] = {{SelBegin, normal}, {CaretOfs, selected}, {SelEnd, selected}, {TextLen, normal}};

    int column = 0;
    uint16_t p = lineOfs;
    uint8_t attr = normal;
    bool lineDone = false;
    for (const auto& s : stretches) {
        // An empty stretch still sets the attribute: at the end of the text
        // the rest of the row takes the normal one.
        attr = s.attr;
        if (s.end <= p) continue;
        while (p < s.end) {
            const uint8_t c = CharAt(p);
            if (c == kCR) {
                lineDone = true;
                break;
            }
            if (c == kTab) {
                const int stop = (column | 7) + 1;
                while (column < stop && column < width) b[column++] = {' ', attr};
            } else {
                b[column++] = {c, attr};
            }
            ++p;
            if (column >= width) {
                lineDone = true;
                break;
            }
        }
        if (lineDone) break;
    }
    // When the line break itself is selected, the rest of the row shows as selected.
    while (column < width) b[column++] = {' ', attr};
}

void TTextEditor::ColourLine(tv::TDrawBuffer&) {}

void TTextEditor::MarkLine(tv::TDrawBuffer&, int) {}

} // namespace kestrel
