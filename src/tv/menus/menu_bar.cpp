/*
 * Draws the top menu's items on a one-row bar and gives each item's cell span. GetItemRect uses
 * the same spacing as Draw, so the spans line up with the drawn names. Submenus open as TMenuBox
 * views. The bar owns the menu it was built with, while TMenuView keeps only the raw pointer.
 */
#include "tv/menus/menu_bar.hpp"

#include "tv/menus/menu_box.hpp"

namespace tv {

TMenuBar::TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu)
    : TMenuView(bounds, menu.get()), ownedMenu_(std::move(menu)) {
    GrowMode = gfGrowHiX;
    Options |= ofPreProcess;
}

TMenuBar::~TMenuBar() = default;

void TMenuBar::Draw() {
    const Colors c = MenuColors();
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(c.normal), Size.x);
    if (Menu != nullptr) {
        int x = 1;
        for (TMenuItem* p = Menu->Items.get(); p != nullptr; p = p->Next.get()) {
            if (p->Name.empty()) continue;
            const int l = CStrLen(p->Name);
            // Each name takes its width without markers plus a space on each side. A name that
            // would reach the right edge is not drawn, but x still moves past it; "~F~ile" at x=1
            // fills cells 1 to 6, and the next name starts at 7.
            if (x + l < Size.x) {
                uint16_t color;
                if (p->Disabled)
                    color = p == Current ? c.selDisabled : c.normDisabled;
                else
                    color = p == Current ? c.select : c.normal;
                b.MoveChar(x, ' ', static_cast<uint8_t>(color), 1);
                b.MoveCStr(x + 1, p->Name, color);
                b.MoveChar(x + l + 1, ' ', static_cast<uint8_t>(color), 1);
            }
            x += l + 2;
        }
    }
    WriteBuf(0, 0, Size.x, 1, b);
}

TRect TMenuBar::GetItemRect(TMenuItem* item) {
    TRect r{1, 0, 1, 1};
    for (TMenuItem* p = Menu ? Menu->Items.get() : nullptr; p != nullptr; p = p->Next.get()) {
        r.a.x = r.b.x;
        if (!p->Name.empty()) r.b.x += CStrLen(p->Name) + 2;
        if (p == item) return r;
    }
    return r;
}

std::unique_ptr<TMenuView> TMenuBar::NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parent) {
    return std::make_unique<TMenuBox>(TMenuBox::GetRect(bounds, menu), menu, parent);
}

} // namespace tv
