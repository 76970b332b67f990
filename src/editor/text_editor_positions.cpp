// Position arithmetic over the gap buffer: line starts and ends, character
// and line steps (a CR LF pair is one step), columns with tab expansion,
// words.

#include <cstring>

#include "editor/editor_globals.hpp"
#include "editor/text_editor.hpp"

namespace kestrel {
namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr uint8_t kTab = 9;

// The column after a character: a tab advances to the next multiple of 8.
int NextColumn(int column, uint8_t c) { return c == kTab ? (column | 7) + 1 : column + 1; }

} // namespace

uint16_t TTextEditor::LineEndOf(uint16_t p) const {
    if (p < CaretOfs) {
        const void* cr = std::memchr(TextBuf.data() + p, kCR, CaretOfs - p);
        if (cr != nullptr) return static_cast<uint16_t>(static_cast<const char*>(cr) - TextBuf.data());
        p = CaretOfs;
    }
    if (p >= TextLen) return TextLen;
    const char* after = TextBuf.data() + GapLen; // after[q] is the byte at offset q >= CaretOfs
    const void* cr = std::memchr(after + p, kCR, TextLen - p);
    return cr != nullptr ? static_cast<uint16_t>(static_cast<const char*>(cr) - after) : TextLen;
}

uint16_t TTextEditor::LineStartOf(uint16_t p) const {
    uint16_t start = 0;
    // The search runs backwards over the text after the gap, then before it.
    const char* after = TextBuf.data() + GapLen;
    for (uint16_t q = p; q > CaretOfs; --q)
        if (after[q - 1] == kCR) {
            start = q;
            break;
        }
    if (start == 0) {
        const uint16_t top = p < CaretOfs ? p : CaretOfs;
        for (uint16_t q = top; q > 0; --q)
            if (TextBuf[q - 1] == kCR) {
                start = q;
                break;
            }
    }
    // The line starts after a CR LF pair. At the caret the byte lies behind
    // the gap, and at the end of the text there is none: both are taken as
    // they are.
    if (start != CaretOfs && start != TextLen && CharAt(start) == static_cast<uint8_t>(kLF)) ++start;
    return start;
}

uint16_t TTextEditor::NextCharOf(uint16_t p) const {
    if (p >= TextLen) return TextLen;
    if (p + 1 < TextLen && CharAt(p) == kCR && CharAt(static_cast<uint16_t>(p + 1)) == kLF)
        return static_cast<uint16_t>(p + 2);
    return static_cast<uint16_t>(p + 1);
}

uint16_t TTextEditor::PrevCharOf(uint16_t p) const {
    if (p <= 1) return 0;
    if (CharAt(static_cast<uint16_t>(p - 2)) == kCR && CharAt(static_cast<uint16_t>(p - 1)) == kLF)
        return static_cast<uint16_t>(p - 2);
    return static_cast<uint16_t>(p - 1);
}

uint16_t TTextEditor::NextLineOf(uint16_t p) const { return NextCharOf(LineEndOf(p)); }

uint16_t TTextEditor::PrevLineOf(uint16_t p) const { return LineStartOf(PrevCharOf(p)); }

int TTextEditor::ColumnAt(uint16_t lineOfs, uint16_t p) const {
    int column = 0;
    for (uint16_t q = lineOfs; q < p; ++q) column = NextColumn(column, CharAt(q));
    return column;
}

uint16_t TTextEditor::OffsetAtColumn(uint16_t lineOfs, int column) const {
    uint16_t q = lineOfs;
    int c = 0;
    while (c < column && q < TextLen && CharAt(q) != kCR) {
        c = NextColumn(c, CharAt(q));
        ++q;
    }
    // A column inside a tab's span maps to the tab itself.
    if (c > column) --q;
    return q;
}

uint16_t TTextEditor::MoveLines(uint16_t p, int count) const {
    const uint16_t lineStart = LineStartOf(p);
    const int column = ColumnAt(lineStart, p);
    uint16_t q = lineStart;
    bool moved = false;
    for (int i = 0; i < (count < 0 ? -count : count); ++i) {
        const uint16_t before = q;
        q = count < 0 ? PrevLineOf(q) : NextLineOf(q);
        moved = q != before;
    }
    if (count == 0 || moved) return OffsetAtColumn(q, column);
    return q;
}

uint16_t TTextEditor::WordRightOf(uint16_t p) const {
    while (p < TextLen && IsWordChar(CharAt(p))) p = NextCharOf(p);
    while (p < TextLen && !IsWordChar(CharAt(p))) p = NextCharOf(p);
    return p;
}

uint16_t TTextEditor::WordLeftOf(uint16_t p) const {
    while (p > 0 && !IsWordChar(CharAt(static_cast<uint16_t>(p - 1)))) p = PrevCharOf(p);
    while (p > 0 && IsWordChar(CharAt(static_cast<uint16_t>(p - 1)))) p = PrevCharOf(p);
    return p;
}

} // namespace kestrel
