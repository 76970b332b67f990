#pragma once
// A framed drop-down list of menu items, with a shadow.

#include "tv/menus/menu_view.hpp"

namespace tv {

class TMenuBox : public TMenuView {
public:
    TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parent);

    void Draw() override;
    TRect GetItemRect(TMenuItem* item) override;
    std::unique_ptr<TMenuView> NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parent) override;

    // The box's bounds for a menu: as wide as its widest item and placed
    // inside bounds, starting at its top-left corner when it fits.
    static TRect GetRect(const TRect& bounds, const TMenu* menu);
};

} // namespace tv
