#pragma once
// The menu bar along the top of the screen.

#include <memory>

#include "tv/menus/menu_view.hpp"

namespace tv {

class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu);
    ~TMenuBar() override;

    void Draw() override;
    TRect GetItemRect(TMenuItem* item) override;
    std::unique_ptr<TMenuView> NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parent) override;

private:
    std::unique_ptr<TMenu> ownedMenu_;
};

} // namespace tv
