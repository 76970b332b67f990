#include "tv/menus/menu_view.hpp"

#include "tv/controls/control_keys.hpp"
#include "tv/keys.hpp"
#include "tv/views/group.hpp"
#include "util/letter_case.hpp"

namespace tv {

TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parent)
    : TView(bounds), ParentMenu(parent), Menu(menu) {
    EventMask |= evBroadcast;
}

TPalette TMenuView::GetPalette() const { return TPalette("\x02\x03\x04\x05\x06\x07"); }

TMenuView::Colors TMenuView::MenuColors() const {
    return {GetColor(0x0301), GetColor(0x0604), GetColor(0x0202), GetColor(0x0505)};
}

void TMenuView::nextItem() { Current = Current->Next ? Current->Next.get() : Menu->Items.get(); }

void TMenuView::prevItem() {
    TMenuItem* p = Current == Menu->Items.get() ? nullptr : Current;
    TMenuItem* q = Menu->Items.get();
    while (q->Next.get() != p) q = q->Next.get();
    Current = q;
}

void TMenuView::trackKey(bool findNext) {
    if (Current == nullptr) return;
    do {
        if (findNext)
            nextItem();
        else
            prevItem();
    } while (Current->IsLine());
}

bool TMenuView::mouseInOwner(const TEvent& e) {
    if (ParentMenu == nullptr || ParentMenu->Size.y != 1) return false;
    const TPoint mouse = ParentMenu->MakeLocal(e.mouse.where);
    return ParentMenu->GetItemRect(ParentMenu->Current).contains(mouse);
}

bool TMenuView::mouseInMenus(const TEvent& e) {
    TMenuView* p = ParentMenu;
    while (p != nullptr && !p->MouseInView(e.mouse.where)) p = p->ParentMenu;
    return p != nullptr;
}

void TMenuView::trackMouse(const TEvent& e, bool& mouseActive) {
    const TPoint mouse = MakeLocal(e.mouse.where);
    for (Current = Menu->Items.get(); Current != nullptr; Current = Current->Next.get()) {
        if (GetItemRect(Current).contains(mouse)) {
            mouseActive = true;
            return;
        }
    }
}

TMenuView* TMenuView::topMenu() {
    TMenuView* p = this;
    while (p->ParentMenu != nullptr) p = p->ParentMenu;
    return p;
}

uint16_t TMenuView::Execute() {
    enum class Action { doNothing, doSelect, doReturn };
    bool autoSelect = false;
    Action action;
    uint16_t result = 0;
    TMenuItem* itemShown = nullptr;
    TEvent e;
    bool mouseActive = false;

    Current = Menu->Default;
    do {
        action = Action::doNothing;
        GetEvent(e);
        switch (e.what) {
        case evMouseDown:
            if (MouseInView(e.mouse.where) || mouseInOwner(e)) {
                trackMouse(e, mouseActive);
                if (Size.y == 1) autoSelect = true;
            } else {
                action = Action::doReturn;
            }
            break;
        case evMouseUp:
            trackMouse(e, mouseActive);
            if (mouseInOwner(e)) {
                Current = Menu->Default;
            } else if (Current != nullptr && !Current->IsLine()) {
                action = Action::doSelect;
            } else if (mouseActive || MouseInView(e.mouse.where)) {
                action = Action::doReturn;
            } else {
                Current = Menu->Default;
                if (Current == nullptr) Current = Menu->Items.get();
                action = Action::doNothing;
            }
            break;
        case evMouseMove:
            if (e.mouse.buttons != 0) {
                trackMouse(e, mouseActive);
                if (!(MouseInView(e.mouse.where) || mouseInOwner(e)) && mouseInMenus(e)) action = Action::doReturn;
            }
            break;
        case evKeyDown:
            switch (CtrlToArrow(e.keyDown.keyCode)) {
            case kbUp:
            case kbDown:
                if (Size.y != 1)
                    trackKey(CtrlToArrow(e.keyDown.keyCode) == kbDown);
                else if (e.keyDown.keyCode == kbDown)
                    autoSelect = true;
                break;
            case kbLeft:
            case kbRight:
                if (ParentMenu == nullptr)
                    trackKey(CtrlToArrow(e.keyDown.keyCode) == kbRight);
                else
                    action = Action::doReturn;
                break;
            case kbHome:
            case kbEnd:
                if (Size.y != 1) {
                    Current = Menu->Items.get();
                    if (e.keyDown.keyCode == kbEnd) trackKey(false);
                }
                break;
            case kbEnter:
                if (Size.y == 1) autoSelect = true;
                action = Action::doSelect;
                break;
            case kbEsc:
                action = Action::doReturn;
                if (ParentMenu == nullptr || ParentMenu->Size.y != 1) ClearEvent(e);
                break;
            default: {
                TMenuView* target = this;
                char ch = GetAltChar(e.keyDown.keyCode);
                if (ch == 0)
                    ch = static_cast<char>(e.keyDown.charCode());
                else
                    target = topMenu();
                TMenuItem* p = target->FindItem(ch);
                if (p == nullptr) {
                    p = topMenu()->HotKey(e.keyDown.keyCode);
                    if (p != nullptr && CommandEnabled(p->Command)) {
                        result = p->Command;
                        action = Action::doReturn;
                    }
                } else if (target == this) {
                    if (Size.y == 1) autoSelect = true;
                    action = Action::doSelect;
                    Current = p;
                } else if (ParentMenu != target || ParentMenu->Current != p) {
                    action = Action::doReturn;
                }
                break;
            }
            }
            break;
        case evCommand:
            if (e.message.command == cmMenu) {
                autoSelect = false;
                if (ParentMenu != nullptr) action = Action::doReturn;
            } else {
                action = Action::doReturn;
            }
            break;
        default: break;
        }

        if (itemShown != Current) {
            itemShown = Current;
            DrawView();
        }

        if ((action == Action::doSelect || (action == Action::doNothing && autoSelect)) && Current != nullptr &&
            !Current->IsLine()) {
            if (Current->Command == 0) {
                if (e.what & (evMouseDown | evMouseMove)) PutEvent(e);
                TRect r = GetItemRect(Current);
                r.a.x += Origin.x;
                r.a.y = r.b.y + Origin.y;
                r.b = Owner->Size;
                if (Size.y == 1) r.a.x--;
                auto sub = topMenu()->NewSubView(r, Current->SubMenu.get(), this);
                result = Owner->ExecView(sub.get());
            } else if (action == Action::doSelect) {
                result = Current->Command;
            }
        }

        if (result != 0 && CommandEnabled(result)) {
            action = Action::doReturn;
            ClearEvent(e);
        } else {
            result = 0;
        }
    } while (action != Action::doReturn);

    if (e.what != evNothing && (ParentMenu != nullptr || e.what == evCommand)) PutEvent(e);
    if (Current != nullptr) {
        Menu->Default = Current;
        Current = nullptr;
        DrawView();
    }
    return result;
}

TMenuItem* TMenuView::FindItem(char ch) {
    ch = kestrel::UpCase(ch);
    if (ch == 0) return nullptr;
    for (TMenuItem* p = Menu->Items.get(); p != nullptr; p = p->Next.get()) {
        if (p->Name.empty() || p->Disabled) continue;
        if (tv::HotKey(p->Name) == ch) return p;
    }
    return nullptr;
}

TRect TMenuView::GetItemRect(TMenuItem*) { return {}; }

uint16_t TMenuView::GetHelpCtx() {
    TMenuView* c = this;
    while (c != nullptr && (c->Current == nullptr || c->Current->HelpCtx == hcNoContext || c->Current->IsLine()))
        c = c->ParentMenu;
    return c != nullptr ? c->Current->HelpCtx : HelpCtx;
}

TMenuItem* TMenuView::findHotKey(TMenuItem* p, uint16_t keyCode) {
    for (; p != nullptr; p = p->Next.get()) {
        if (p->Name.empty()) continue;
        if (p->Command == 0) {
            if (p->SubMenu)
                if (TMenuItem* t = findHotKey(p->SubMenu->Items.get(), keyCode)) return t;
        } else if (p->KeyCode != kbNoKey && p->KeyCode == keyCode && CommandEnabled(p->Command)) {
            // The live command set decides, not the item's mark, which is only
            // brought up to date when the menus hear of the change.
            return p;
        }
    }
    return nullptr;
}

TMenuItem* TMenuView::HotKey(uint16_t keyCode) { return Menu ? findHotKey(Menu->Items.get(), keyCode) : nullptr; }

std::unique_ptr<TMenuView> TMenuView::NewSubView(const TRect&, TMenu*, TMenuView*) { return nullptr; }

bool TMenuView::updateMenu(TMenu* menu) {
    bool changed = false;
    if (menu == nullptr) return false;
    for (TMenuItem* p = menu->Items.get(); p != nullptr; p = p->Next.get()) {
        if (p->Name.empty()) continue;
        if (p->Command == 0) {
            if (p->SubMenu && updateMenu(p->SubMenu.get())) changed = true;
        } else {
            const bool enabled = CommandEnabled(p->Command);
            if (p->Disabled == enabled) {
                p->Disabled = !enabled;
                changed = true;
            }
        }
    }
    return changed;
}

void TMenuView::doSelect(TEvent& event) {
    PutEvent(event);
    event.message.command = Owner->ExecView(this);
    if (event.message.command != 0 && CommandEnabled(event.message.command)) {
        event.what = evCommand;
        event.message.infoPtr = nullptr;
        PutEvent(event);
    }
    ClearEvent(event);
}

void TMenuView::HandleEvent(TEvent& event) {
    if (Menu == nullptr) return;
    switch (event.what) {
    case evMouseDown: doSelect(event); break;
    case evKeyDown:
        if (FindItem(GetAltChar(event.keyDown.keyCode)) != nullptr) {
            doSelect(event);
        } else if (TMenuItem* p = HotKey(event.keyDown.keyCode); p != nullptr && CommandEnabled(p->Command)) {
            event.what = evCommand;
            event.message = {p->Command, nullptr};
            PutEvent(event);
            ClearEvent(event);
        }
        break;
    case evCommand:
        if (event.message.command == cmMenu) doSelect(event);
        break;
    case evBroadcast:
        if (event.message.command == cmCommandSetChanged && updateMenu(Menu)) DrawView();
        break;
    default: break;
    }
}

} // namespace tv
