/*
 * Draws a one-row strip with the caret's 1-based line and column, an 'I' when auto-indent is on
 * and an 'M' when the text is modified. It uses palette entry 2 and the single-line fill while
 * being dragged, and entry 1 with the double-line fill otherwise. It redraws when a shown value
 * changes or when dragging starts or ends. A double click sends cmGotoLine to the application.
 */
#include "editor/line_col_indicator.hpp"

#include <string>

#include "core/commands.hpp"
#include "tv/app/program.hpp"

namespace kestrel {
namespace {

constexpr char kSingleLine = '\xC4';
constexpr char kDoubleLine = '\xCD';
// The position's colon always falls in this cell.
constexpr int kColonCell = 8;

} // namespace

TLineColIndicator::TLineColIndicator(const tv::TRect& bounds) : tv::TView(bounds) {
    // Both rows move with the owner's bottom edge when the owner is resized.
    GrowMode = tv::gfGrowLoY | tv::gfGrowHiY;
}

tv::TPalette TLineColIndicator::GetPalette() const { return tv::TPalette("\x02\x03"); }

void TLineColIndicator::Draw() {
    const bool dragging = (State & tv::sfDragging) != 0;
    const uint8_t color = static_cast<uint8_t>(GetColor(dragging ? 2 : 1));
    const char fill = dragging ? kSingleLine : kDoubleLine;
    tv::TDrawBuffer b;
    b.MoveChar(0, fill, color, Size.x);
    if (AutoIndent) b.PutChar(0, 'I');
    if (Modified) b.PutChar(1, 'M');
    const std::string text = " " + std::to_string(Location.y + 1) + ":" + std::to_string(Location.x + 1) + " ";
    b.MoveStr(kColonCell - static_cast<int>(text.find(':')), text, color);
    WriteLine(0, 0, Size.x, 1, b);
}

void TLineColIndicator::HandleEvent(tv::TEvent& event) {
    if (event.what == tv::evMouseDown && (event.mouse.eventFlags & tv::meDoubleClick))
        tv::Message(tv::TProgram::Application, tv::evCommand, cmGotoLine, nullptr);
    tv::TView::HandleEvent(event);
}

void TLineColIndicator::SetState(uint16_t aState, bool enable) {
    tv::TView::SetState(aState, enable);
    if (aState & tv::sfDragging) DrawView();
}

void TLineColIndicator::SetValue(tv::TPoint location, bool autoIndent, bool modified) {
    // Unchanged values skip the redraw.
    if (location == Location && autoIndent == AutoIndent && modified == Modified) return;
    Location = location;
    AutoIndent = autoIndent;
    Modified = modified;
    DrawView();
}

} // namespace kestrel
