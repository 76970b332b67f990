#pragma once
// The behaviour shared by the menu bar and menu boxes: tracking the
// highlighted item by keys and mouse, hot keys, and opening submenus.

#include "tv/menus/menu.hpp"
#include "tv/views/view.hpp"

namespace tv {

class TMenuView : public TView {
public:
    TMenuView(const TRect& bounds, TMenu* menu = nullptr, TMenuView* parent = nullptr);

    uint16_t Execute() override;
    TMenuItem* FindItem(char ch);
    virtual TRect GetItemRect(TMenuItem* item);
    uint16_t GetHelpCtx() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    TMenuItem* HotKey(uint16_t keyCode);
    virtual std::unique_ptr<TMenuView> NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parent);

    TMenuView* ParentMenu = nullptr;
    TMenu* Menu = nullptr;
    TMenuItem* Current = nullptr;

protected:
    // Draws the item colours: normal, selected, disabled, selected+disabled.
    struct Colors {
        uint16_t normal, select, normDisabled, selDisabled;
    };
    Colors MenuColors() const;

private:
    void NextItem();
    void PrevItem();
    void TrackKey(bool findNext);
    bool MouseInOwner(const TEvent& e);
    bool MouseInMenus(const TEvent& e);
    void TrackMouse(const TEvent& e, bool& mouseActive);
    TMenuView* TopMenu();
    bool UpdateMenu(TMenu* menu);
    void DoSelect(TEvent& event);
    TMenuItem* FindHotKey(TMenuItem* p, uint16_t keyCode);
};

} // namespace tv
