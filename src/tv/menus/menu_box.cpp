/*
 * Sizes, draws and locates the rows of a drop-down menu: a frame row above and below, and one row
 * for each item or separator, each row built from five-character pieces of kFrameChars. NewSubView
 * sizes nested boxes through GetRect in the same way.
 */
#include "tv/menus/menu_box.hpp"

#include <algorithm>

namespace tv {
namespace {

// Border pieces of a box row: left margin, left border, fill, right border,
// right margin, for the top, bottom, item and separator rows.
constexpr char kFrameChars[] = " \xDA\xC4\xBF  \xC0\xC4\xD9  \xB3 \xB3  \xC3\xC4\xB4 ";
// Offsets of each row kind's five pieces in kFrameChars.
constexpr int kTop = 0, kBottom = 5, kItem = 10, kSeparator = 15;

} // namespace

TMenuBox::TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parent) : TMenuView(bounds, menu, parent) {
    State |= sfShadow;
    Options |= ofPreProcess;
}

// The width is the widest name plus 6, plus 3 for a submenu or the Param length plus 2, and is at
// least 10. The height counts every item, separators included, plus the two frame rows. The box
// keeps the top-left corner of bounds when it fits, otherwise it is pushed against the far edge: a
// box 20 wide in x 70..80 gets x 60..80.
TRect TMenuBox::GetRect(const TRect& bounds, const TMenu* menu) {
    int w = 10;
    int h = 2;
    if (menu != nullptr) {
        for (const TMenuItem* p = menu->Items.get(); p != nullptr; p = p->Next.get()) {
            if (!p->Name.empty()) {
                int l = CStrLen(p->Name) + 6;
                if (p->Command == 0)
                    l += 3;
                else if (!p->Param.empty())
                    l += static_cast<int>(p->Param.size()) + 2; // drawn as plain text
                w = std::max(l, w);
            }
            ++h;
        }
    }
    TRect r = bounds;
    if (r.a.x + w < r.b.x)
        r.b.x = r.a.x + w;
    else
        r.a.x = r.b.x - w;
    if (r.a.y + h < r.b.y)
        r.b.y = r.a.y + h;
    else
        r.a.y = r.b.y - h;
    return r;
}

void TMenuBox::Draw() {
    const Colors c = MenuColors();
    const uint8_t cNormal = static_cast<uint8_t>(c.normal);
    TDrawBuffer b;
    auto frameLine = [&](int n, uint8_t fillColor) {
        // The two cells at each end are drawn in the normal colour and the middle is filled with
        // the row's colour, so a selected item is highlighted only between its borders.
        b.MoveBuf(0, std::string_view(kFrameChars + n, 2), cNormal, 2);
        b.MoveChar(2, kFrameChars[n + 2], fillColor, Size.x - 4);
        b.MoveBuf(Size.x - 2, std::string_view(kFrameChars + n + 3, 2), cNormal, 2);
    };
    int y = 0;
    frameLine(kTop, cNormal);
    WriteBuf(0, y++, Size.x, 1, b);
    if (Menu != nullptr) {
        for (TMenuItem* p = Menu->Items.get(); p != nullptr; p = p->Next.get()) {
            uint16_t color = c.normal;
            if (p->Name.empty()) {
                frameLine(kSeparator, cNormal);
            } else {
                if (p->Disabled)
                    color = p == Current ? c.selDisabled : c.normDisabled;
                else if (p == Current)
                    color = c.select;
                frameLine(kItem, static_cast<uint8_t>(color));
                b.MoveCStr(3, p->Name, color);
                if (p->Command == 0)
                    b.PutChar(Size.x - 4, '\x10');
                else if (!p->Param.empty())
                    b.MoveStr(Size.x - 3 - static_cast<int>(p->Param.size()), p->Param, static_cast<uint8_t>(color));
            }
            WriteBuf(0, y++, Size.x, 1, b);
        }
    }
    frameLine(kBottom, cNormal);
    WriteBuf(0, y, Size.x, 1, b);
}

// Rows are counted from 1, below the top frame; an item that is not in the menu gives the row
// after the last item.
TRect TMenuBox::GetItemRect(TMenuItem* item) {
    int y = 1;
    for (TMenuItem* p = Menu ? Menu->Items.get() : nullptr; p != nullptr && p != item; p = p->Next.get()) ++y;
    return {2, y, Size.x - 2, y + 1};
}

std::unique_ptr<TMenuView> TMenuBox::NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parent) {
    return std::make_unique<TMenuBox>(GetRect(bounds, menu), menu, parent);
}

} // namespace tv
