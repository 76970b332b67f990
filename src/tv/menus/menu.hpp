#pragma once
// Menu trees: items chained in lists, a submenu owning its list. Built with
// the nested builder calls NewItem, NewSubMenu, NewLine and NewMenu.

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

struct TMenu;

struct TMenuItem {
    std::string Name;     // empty for a separator line
    uint16_t Command = 0; // 0 for a submenu
    bool Disabled = false;
    uint16_t KeyCode = 0;
    uint16_t HelpCtx = 0;
    std::string Param; // key label shown at the right
    std::unique_ptr<TMenu> SubMenu;
    std::unique_ptr<TMenuItem> Next;

    bool IsSubMenu() const { return !Name.empty() && Command == 0; }
    bool IsLine() const { return Name.empty(); }
};

struct TMenu {
    std::unique_ptr<TMenuItem> Items;
    TMenuItem* Default = nullptr; // the item highlighted when the menu opens
};

std::unique_ptr<TMenuItem> NewItem(std::string name, std::string param, uint16_t keyCode, uint16_t command,
                                   uint16_t helpCtx, std::unique_ptr<TMenuItem> next);
std::unique_ptr<TMenuItem> NewSubMenu(std::string name, uint16_t helpCtx, std::unique_ptr<TMenu> subMenu,
                                      std::unique_ptr<TMenuItem> next);
std::unique_ptr<TMenuItem> NewLine(std::unique_ptr<TMenuItem> next);
std::unique_ptr<TMenu> NewMenu(std::unique_ptr<TMenuItem> items);

} // namespace tv
