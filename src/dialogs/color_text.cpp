/*
 * Static text that Draws in its own attribute when the application uses the colour palette, and
 * otherwise in its palette's first colour.
 */
#include "dialogs/color_text.hpp"

#include "tv/app/app_palettes.hpp"
#include "tv/app/program.hpp"

namespace kestrel {

TColorText::TColorText(const tv::TRect& bounds, std::string text, uint8_t attribute)
    : tv::TStaticText(bounds, std::move(text)), TextAttr(attribute) {}

uint8_t TColorText::GetTextAttr() const {
    // Under any other palette, TextAttr is ignored.
    if (tv::TProgram::AppPalette == tv::apColor) return TextAttr;
    return static_cast<uint8_t>(GetColor(1));
}

void TColorText::Draw() { DrawText(GetTextAttr()); }

} // namespace kestrel
