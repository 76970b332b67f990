/*
 * Wraps static text into rows. LayoutStaticText does the word breaking and centring, producing one
 * line per row. DrawText paints each row blank and then copies that row's line at its column.
 */
#include "tv/controls/static_text.hpp"

namespace tv {

std::vector<TTextLine> LayoutStaticText(std::string_view s, TPoint size) {
    std::vector<TTextLine> lines;
    const int l = static_cast<int>(s.size());
    int p = 0;
    bool center = false;
    // Exactly size.y lines are returned, with empty ones past the end of the text, so DrawText can
    // index every row.
    for (int y = 0; y < size.y; ++y) {
        TTextLine line;
        if (p < l) {
            // Centring lasts across wrapped lines until a carriage return ends the paragraph.
            if (s[p] == 3) {
                center = true;
                ++p;
            }
            const int i = p;
            int j;
            // Each pass takes spaces and then one word, and j remembers where that pass began.
            // Passes stop at the width or at a carriage return.
            do {
                j = p;
                while (p < l && s[p] == ' ') ++p;
                while (p < l && s[p] != ' ' && s[p] != '\r') ++p;
            } while (p < l && p < i + size.x && s[p] != '\r');
            // A line that ran over is cut back before its last word; one word wider than the view
            // is cut at the width. With width 10 and "hello world", p reaches 11 and j is 5, so
            // the line is "hello".
            if (p > i + size.x) p = (j > i) ? j : i + size.x;
            // Centring halves the spare width: 5 characters in 10 columns start at column 2.
            line.column = center ? (size.x - p + i) / 2 : 0;
            line.text = std::string(s.substr(static_cast<size_t>(i), static_cast<size_t>(p - i)));
            while (p < l && s[p] == ' ') ++p;
            if (p < l && s[p] == '\r') {
                center = false;
                ++p;
                if (p < l && s[p] == '\n') ++p;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

TStaticText::TStaticText(const TRect& bounds, std::string text) : TView(bounds), Text(std::move(text)) { GrowMode = 0; }

TPalette TStaticText::GetPalette() const { return TPalette("\x06"); }

void TStaticText::DrawText(uint8_t attr) {
    const auto lines = LayoutStaticText(GetText(), Size);
    for (int y = 0; y < Size.y; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, ' ', attr, Size.x);
        const TTextLine& line = lines[static_cast<size_t>(y)];
        b.MoveBuf(line.column, line.text, attr, static_cast<int>(line.text.size()));
        WriteLine(0, y, Size.x, 1, b);
    }
}

void TStaticText::Draw() { DrawText(static_cast<uint8_t>(GetColor(1))); }

} // namespace tv
