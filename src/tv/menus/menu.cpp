/*
 * Builds menu trees from the bottom up: each builder takes ownership of the item that follows
 * through Next, so nested calls written in reading order give the list from front to back, and a
 * submenu item owns its TMenu.
 */
#include "tv/menus/menu.hpp"

#include "tv/views/view.hpp"

namespace tv {

std::unique_ptr<TMenuItem> NewItem(std::string name, std::string param, uint16_t keyCode, uint16_t command,
                                   uint16_t helpCtx, std::unique_ptr<TMenuItem> next) {
    auto item = std::make_unique<TMenuItem>();
    item->Name = std::move(name);
    item->Param = std::move(param);
    item->KeyCode = keyCode;
    item->Command = command;
    // The disabled mark follows the command set from the start.
    item->Disabled = !TView::CommandEnabled(command);
    item->HelpCtx = helpCtx;
    item->Next = std::move(next);
    return item;
}

std::unique_ptr<TMenuItem> NewSubMenu(std::string name, uint16_t helpCtx, std::unique_ptr<TMenu> subMenu,
                                      std::unique_ptr<TMenuItem> next) {
    auto item = std::make_unique<TMenuItem>();
    item->Name = std::move(name);
    item->HelpCtx = helpCtx;
    item->SubMenu = std::move(subMenu);
    item->Next = std::move(next);
    return item;
}

// A separator is an item with an empty Name, which IsLine and the drawing code check for.
std::unique_ptr<TMenuItem> NewLine(std::unique_ptr<TMenuItem> next) {
    auto item = std::make_unique<TMenuItem>();
    item->Next = std::move(next);
    return item;
}

std::unique_ptr<TMenu> NewMenu(std::unique_ptr<TMenuItem> items) {
    auto menu = std::make_unique<TMenu>();
    menu->Items = std::move(items);
    // Default starts at the first item, or null for an empty menu.
    menu->Default = menu->Items.get();
    return menu;
}

} // namespace tv
