#pragma once
// Static text: words wrapped to the view's width; the character 3 at the
// start of a line centres it; a carriage return (optionally followed by a
// line feed) ends a line.

#include <string>
#include <vector>

#include "tv/views/view.hpp"

namespace tv {

struct TTextLine {
    int column = 0; // where the line starts in the view
    std::string text;
};

// Lays text out as static text does, for a view of the given size.
std::vector<TTextLine> LayoutStaticText(std::string_view text, TPoint size);

class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, std::string text);

    void Draw() override;
    TPalette GetPalette() const override;
    virtual std::string GetText() const { return Text; }

    std::string Text;

protected:
    // Draws the laid-out text in one attribute.
    void DrawText(uint8_t attr);
};

} // namespace tv
