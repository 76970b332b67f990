/*
 * Keeps the fields from RegisterFields and repaints them row by row; Show replaces the fields and
 * redraws.
 */
#include "debug/views/registers_view.hpp"

namespace kestrel {

namespace {
constexpr uint16_t kNormalColor = 1;
constexpr uint16_t kChangedColor = 2;
} // namespace

TRegistersView::TRegistersView(const tv::TRect& bounds) : tv::TView(bounds) {
    GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;
    // Some fields are made at once, in narrow layout, so the view draws its layout before any
    // stop.
    Show({}, {}, false);
}

// Entry 1 is normal text and entry 2 is the highlight for changed fields.
tv::TPalette TRegistersView::GetPalette() const { return tv::TPalette("\x06\x07"); }

void TRegistersView::Show(const I386Registers& now, const I386Registers& before, bool wide) {
    fields_ = RegisterFields(now, before, wide);
    DrawView();
}

void TRegistersView::Draw() {
    const uint8_t normal = static_cast<uint8_t>(GetColor(kNormalColor));
    const uint8_t changed = static_cast<uint8_t>(GetColor(kChangedColor));
    // Each row is blanked, then every field on that row is drawn. A later field overwrites an
    // earlier one where the two overlap.
    for (int y = 0; y < Size.y; ++y) {
        tv::TDrawBuffer b;
        b.MoveChar(0, ' ', normal, Size.x);
        for (const RegisterField& field : fields_)
            if (field.where.y == y) b.MoveStr(field.where.x, field.text, field.changed ? changed : normal);
        WriteLine(0, y, Size.x, 1, b);
    }
}

} // namespace kestrel
