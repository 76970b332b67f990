#include "editor/syntax/colouring.hpp"

#include <optional>
#include <string>

#include "editor/syntax/keyword_tables.hpp"

namespace kestrel {
namespace {

constexpr int kLastCell = static_cast<int>(kColouredCells) - 1;

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsLetterOrDigit(uint8_t c) { return IsLetter(c) || (c >= '0' && c <= '9'); }

// One formatted line and the painting and searching the passes share.
class Line {
public:
    explicit Line(std::span<tv::TScreenCell, kColouredCells> cells) : cells_(cells) {}

    uint8_t Char(int i) const { return cells_[static_cast<std::size_t>(i)].ch; }
    uint8_t Attr(int i) const { return cells_[static_cast<std::size_t>(i)].attr; }

    // Sets the attribute of cells a through b (nothing when b < a).
    void Paint(int a, int b, uint8_t attr) {
        for (int i = a; i <= b && i <= kLastCell; ++i) cells_[static_cast<std::size_t>(i)].attr = attr;
    }

    // The first cell in [from, to] that satisfies the test.
    template <class Test> std::optional<int> Find(int from, int to, Test test) const {
        for (int i = from; i <= to && i <= kLastCell; ++i)
            if (test(Char(i))) return i;
        return std::nullopt;
    }

    // Characters a .. b - 1.
    std::string Word(int a, int b) const {
        std::string w;
        for (int i = a; i < b; ++i) w.push_back(static_cast<char>(Char(i)));
        return w;
    }

private:
    std::span<tv::TScreenCell, kColouredCells> cells_;
};

bool IsBlank(uint8_t c) { return c == ' '; }
bool IsNonBlank(uint8_t c) { return c != ' '; }
auto Is(uint8_t wanted) {
    return [wanted](uint8_t c) { return c == wanted; };
}

// Text after an opening mark up to (not including) the first blank or q.
std::string WordAfterMark(const Line& line, int p, int q) {
    int end = p + 1;
    while (end < q && !IsBlank(line.Char(end))) ++end;
    return line.Word(p + 1, end);
}

// Pass 1: "[" directive ... "]".
void PaintDirectives(Line& line, int commentStart) {
    int i = 0;
    int q = 0;
    do {
        const auto p = line.Find(i, commentStart, Is('['));
        if (!p) return;
        q = line.Find(*p + 1, kLastCell, Is(']')).value_or(commentStart);
        if (IsDirective(WordAfterMark(line, *p, q))) line.Paint(*p, q, kDirectiveAttr);
        i = q;
    } while (q < commentStart);
}

// Passes 2 and 3: runs of non-blank characters, painted with the blank after them.
template <class Test> void PaintBlankSeparatedWords(Line& line, int commentStart, Test isKeyword, uint8_t attr) {
    int i = 0;
    int q = 0;
    do {
        const auto p = line.Find(i, commentStart, IsNonBlank);
        if (!p) return;
        q = line.Find(*p + 1, kLastCell, IsBlank).value_or(commentStart);
        if (isKeyword(line.Word(*p, q))) line.Paint(*p, q, attr);
        i = q;
    } while (q < commentStart);
}

// Pass 4: runs of letters and digits that begin with a letter, wherever they are.
void PaintRegisters(Line& line, int commentStart, uint8_t attr) {
    int i = 0;
    int q = 0;
    do {
        const auto p = line.Find(i, commentStart, IsLetter);
        if (!p) return;
        int paintEnd = kLastCell;
        if (const auto end = line.Find(*p + 1, kLastCell, [](uint8_t c) { return !IsLetterOrDigit(c); })) {
            q = *end;
            paintEnd = IsBlank(line.Char(q)) ? q : q - 1;
        } else {
            q = commentStart;
        }
        if (IsRegister(line.Word(*p, q))) line.Paint(*p, paintEnd, attr);
        i = q;
    } while (q < commentStart);
}

// Pass 5: single-quoted strings.
void PaintStrings(Line& line, int commentStart) {
    int i = 0;
    int q = 0;
    do {
        const auto p = line.Find(i, commentStart, Is('\''));
        if (!p) return;
        q = line.Find(*p + 1, kLastCell, Is('\'')).value_or(commentStart);
        line.Paint(*p, q, kStringAttr);
        i = q + 1;
    } while (q + 1 < commentStart);
}

// Pass 6: "%" preprocessor words, painted with the blank after them.
void PaintPreprocessorWords(Line& line, int commentStart) {
    int i = 0;
    int q = 0;
    do {
        const auto p = line.Find(i, commentStart, Is('%'));
        if (!p) return;
        q = line.Find(*p + 1, kLastCell, IsBlank).value_or(commentStart);
        if (IsPreprocessorWord(WordAfterMark(line, *p, q))) line.Paint(*p, q, kPreprocessorAttr);
        i = q;
    } while (q < commentStart);
}

} // namespace

void ColourSourceLine(std::span<tv::TScreenCell, kColouredCells> cells, const SourceColours& colours) {
    Line line(cells);

    // The selection is found again from the attributes the formatting gave it.
    std::optional<int> selBegin;
    int selEnd = kLastCell;
    for (int k = 0; k <= kLastCell; ++k)
        if (line.Attr(k) == kColourSelectedAttr) {
            selBegin = k;
            break;
        }
    if (selBegin)
        for (int k = *selBegin + 1; k <= kLastCell; ++k)
            if (line.Attr(k) == kColourNormalAttr) {
                selEnd = k - 1;
                break;
            }

    const std::optional<int> semicolon = line.Find(0, kLastCell, Is(';'));
    const int commentStart = semicolon.value_or(kLastCell);

    PaintDirectives(line, commentStart);
    PaintBlankSeparatedWords(line, commentStart, IsInstruction, colours.instruction);
    PaintBlankSeparatedWords(line, commentStart, IsConditionalForm, kConditionalAttr);
    PaintRegisters(line, commentStart, colours.reg);
    PaintStrings(line, commentStart);
    PaintPreprocessorWords(line, commentStart);
    if (semicolon) line.Paint(*semicolon, kLastCell, colours.comment);
    if (selBegin) line.Paint(*selBegin, selEnd, colours.selected);
}

} // namespace kestrel
