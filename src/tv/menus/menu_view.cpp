/*
 * Runs a modal menu session and the events that start it. Execute reads events, moves Current by
 * keys and mouse, opens submenus through the top menu's NewSubView, and returns the chosen
 * command. Menus chain upward through ParentMenu, so mouse tests, help context and hot-key search
 * walk that chain, and a submenu runs as a nested Execute through Owner->ExecView. HandleEvent
 * starts a session through DoSelect while no menu is open, or turns a hot key straight into a
 * command. Current is set during Execute and reset to nullptr when it returns, with its last value
 * kept as Menu->Default.
 */
#include "tv/menus/menu_view.hpp"

#include "tv/controls/control_keys.hpp"
#include "tv/keys.hpp"
#include "tv/views/group.hpp"
#include "util/letter_case.hpp"

namespace tv {

TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parent)
    : TView(bounds), ParentMenu(parent), Menu(menu) {
    // Broadcasts must reach HandleEvent too, or cmCommandSetChanged could not refresh the items'
    // Disabled marks.
    EventMask |= evBroadcast;
}

TPalette TMenuView::GetPalette() const { return TPalette("\x02\x03\x04\x05\x06\x07"); }

TMenuView::Colors TMenuView::MenuColors() const {
    return {GetColor(0x0301), GetColor(0x0604), GetColor(0x0202), GetColor(0x0505)};
}

// Wraps from the last item back to the first.
void TMenuView::NextItem() { Current = Current->Next ? Current->Next.get() : Menu->Items.get(); }

void TMenuView::PrevItem() {
    // The list is singly linked, so the predecessor is found by walking from the head. When
    // Current is the first item, p is nullptr and the walk stops at the last item, which wraps
    // around. Current must be an item of Menu.
    TMenuItem* p = Current == Menu->Items.get() ? nullptr : Current;
    TMenuItem* q = Menu->Items.get();
    while (q->Next.get() != p) q = q->Next.get();
    Current = q;
}

void TMenuView::TrackKey(bool findNext) {
    if (Current == nullptr) return;
    // Steps at least once and keeps stepping past separator lines. The menu needs at least one
    // item that is not a line for this loop to end.
    do {
        if (findNext)
            NextItem();
        else
            PrevItem();
    } while (Current->IsLine());
}

bool TMenuView::MouseInOwner(const TEvent& e) {
    // True only when the parent is a one-row bar and the mouse is on the bar item that opened this
    // box. A press or drag on that title then counts as being inside this menu.
    if (ParentMenu == nullptr || ParentMenu->Size.y != 1) return false;
    const TPoint mouse = ParentMenu->MakeLocal(e.mouse.where);
    return ParentMenu->GetItemRect(ParentMenu->Current).Contains(mouse);
}

bool TMenuView::MouseInMenus(const TEvent& e) {
    // Tests the ancestors only, not this view: true when any menu up the ParentMenu chain contains
    // the mouse.
    TMenuView* p = ParentMenu;
    while (p != nullptr && !p->MouseInView(e.mouse.where)) p = p->ParentMenu;
    return p != nullptr;
}

void TMenuView::TrackMouse(const TEvent& e, bool& mouseActive) {
    const TPoint mouse = MakeLocal(e.mouse.where);
    // Leaves Current on the first item whose rectangle holds the mouse and sets mouseActive. When
    // no item matches, the loop ends with Current nullptr and mouseActive keeps its old value.
    for (Current = Menu->Items.get(); Current != nullptr; Current = Current->Next.get()) {
        if (GetItemRect(Current).Contains(mouse)) {
            mouseActive = true;
            return;
        }
    }
}

// The root of the chain, whose NewSubView and hot-key search serve every level.
TMenuView* TMenuView::TopMenu() {
    TMenuView* p = this;
    while (p->ParentMenu != nullptr) p = p->ParentMenu;
    return p;
}

uint16_t TMenuView::Execute() {
    // DoSelect runs the current item: a command item yields its command, and an item with Command
    // 0 opens its SubMenu. While autoSelect is set, each round ending in DoNothing also opens the
    // current item, which keeps a bar's drop-down open as the highlight moves.
    enum class Action { DoNothing, DoSelect, DoReturn };
    bool autoSelect = false;
    Action action;
    uint16_t result = 0;
    TMenuItem* itemShown = nullptr;
    TEvent e;
    bool mouseActive = false;

    // Starts on the item remembered from the last session. Default may be nullptr, which leaves
    // nothing highlighted.
    Current = Menu->Default;
    do {
        action = Action::DoNothing;
        GetEvent(e);
        switch (e.what) {
        case evMouseDown:
            // A press outside this box and outside the bar title that opened it ends the session.
            // A press on the bar turns on autoSelect, so the pressed title drops down at once.
            if (MouseInView(e.mouse.where) || MouseInOwner(e)) {
                TrackMouse(e, mouseActive);
                if (Size.y == 1) autoSelect = true;
            } else {
                action = Action::DoReturn;
            }
            break;
        case evMouseUp:
            TrackMouse(e, mouseActive);
            // On the opening bar title, a release keeps the box open on its default item, and on a
            // real item it selects. If the mouse ever touched an item, or the release is inside
            // the box, the menu closes. Otherwise the highlight resets to Default or the first
            // item and the menu stays open.
            if (MouseInOwner(e)) {
                Current = Menu->Default;
            } else if (Current != nullptr && !Current->IsLine()) {
                action = Action::DoSelect;
            } else if (mouseActive || MouseInView(e.mouse.where)) {
                action = Action::DoReturn;
            } else {
                Current = Menu->Default;
                if (Current == nullptr) Current = Menu->Items.get();
                action = Action::DoNothing;
            }
            break;
        case evMouseMove:
            if (e.mouse.buttons != 0) {
                TrackMouse(e, mouseActive);
                // Dragging onto another open menu up the chain closes this one, so that menu's
                // loop can take over the drag.
                if (!(MouseInView(e.mouse.where) || MouseInOwner(e)) && MouseInMenus(e)) action = Action::DoReturn;
            }
            break;
        case evKeyDown:
            switch (CtrlToArrow(e.keyDown.keyCode)) {
            case kbUp:
            case kbDown:
                // In a vertical box Up and Down move the highlight; on the bar, Down opens the
                // current title's box.
                if (Size.y != 1)
                    TrackKey(CtrlToArrow(e.keyDown.keyCode) == kbDown);
                else if (e.keyDown.keyCode == kbDown)
                    autoSelect = true;
                break;
            case kbLeft:
            case kbRight:
                // Only the top menu moves sideways. A submenu returns, and the key is reposted
                // after the loop. The bar then moves to the next title, and because autoSelect is
                // still set it opens that title's box.
                if (ParentMenu == nullptr)
                    TrackKey(CtrlToArrow(e.keyDown.keyCode) == kbRight);
                else
                    action = Action::DoReturn;
                break;
            case kbHome:
            case kbEnd:
                if (Size.y != 1) {
                    Current = Menu->Items.get();
                    // End goes to the first item and steps back once, which wraps to the last item
                    // that is not a line.
                    if (e.keyDown.keyCode == kbEnd) TrackKey(false);
                }
                break;
            case kbEnter:
                if (Size.y == 1) autoSelect = true;
                action = Action::DoSelect;
                break;
            case kbEsc:
                action = Action::DoReturn;
                // Esc is cleared unless the parent is the bar. From a bar's drop-down the key is
                // reposted and closes the bar too; from a nested box only one level closes.
                if (ParentMenu == nullptr || ParentMenu->Size.y != 1) ClearEvent(e);
                break;
            default: {
                TMenuView* target = this;
                // An Alt letter is searched in the top menu and a plain letter in this menu. With
                // no match, the whole tree's hot keys are tried and the command runs directly. A
                // match here selects it. A match in the top menu closes this box, unless it is the
                // title already open, so the reposted key reaches the top menu.
                char ch = GetAltChar(e.keyDown.keyCode);
                if (ch == 0)
                    ch = static_cast<char>(e.keyDown.CharCode());
                else
                    target = TopMenu();
                TMenuItem* p = target->FindItem(ch);
                if (p == nullptr) {
                    p = TopMenu()->HotKey(e.keyDown.keyCode);
                    if (p != nullptr && CommandEnabled(p->Command)) {
                        result = p->Command;
                        action = Action::DoReturn;
                    }
                } else if (target == this) {
                    if (Size.y == 1) autoSelect = true;
                    action = Action::DoSelect;
                    Current = p;
                } else if (ParentMenu != target || ParentMenu->Current != p) {
                    action = Action::DoReturn;
                }
                break;
            }
            }
            break;
        case evCommand:
            // cmMenu closes submenus and leaves the top menu open without autoSelect. Any other
            // command closes the menu and is reposted after the loop.
            if (e.message.command == cmMenu) {
                autoSelect = false;
                if (ParentMenu != nullptr) action = Action::DoReturn;
            } else {
                action = Action::DoReturn;
            }
            break;
        default: break;
        }

        // Redraws only when the highlight moved.
        if (itemShown != Current) {
            itemShown = Current;
            DrawView();
        }

        if ((action == Action::DoSelect || (action == Action::DoNothing && autoSelect)) && Current != nullptr &&
            !Current->IsLine()) {
            if (Current->Command == 0) {
                // A mouse press or move is reposted so the new box sees it first and can go on
                // tracking the drag.
                if (e.what & (evMouseDown | evMouseMove)) PutEvent(e);
                TRect r = GetItemRect(Current);
                // The rectangle starts under the item, in owner coordinates, and reaches to the
                // owner's bottom-right corner. Example: an item at (5,0)-(12,1) with Origin (0,0)
                // gives a.x 5 and a.y 1, and on the bar a.x becomes 4.
                r.a.x += Origin.x;
                r.a.y = r.b.y + Origin.y;
                r.b = Owner->Size;
                if (Size.y == 1) r.a.x--;
                // Every level is built by the top menu's NewSubView, and the box is destroyed when
                // ExecView returns.
                auto sub = TopMenu()->NewSubView(r, Current->SubMenu.get(), this);
                result = Owner->ExecView(sub.get());
            } else if (action == Action::DoSelect) {
                result = Current->Command;
            }
        }

        // A disabled command is dropped and the loop goes on. An enabled one ends the loop and its
        // event is cleared so it is not reposted.
        if (result != 0 && CommandEnabled(result)) {
            action = Action::DoReturn;
            ClearEvent(e);
        } else {
            result = 0;
        }
    } while (action != Action::DoReturn);

    // The last event goes back to the parent menu (or, for the top menu, only a command), so a key
    // that closed this box can act in the parent.
    if (e.what != evNothing && (ParentMenu != nullptr || e.what == evCommand)) PutEvent(e);
    if (Current != nullptr) {
        // The highlight is saved for the next session, and Current is cleared before the final
        // redraw.
        Menu->Default = Current;
        Current = nullptr;
        DrawView();
    }
    return result;
}

TMenuItem* TMenuView::FindItem(char ch) {
    ch = kestrel::UpCase(ch);
    // Compares after upper-casing. A zero char, as GetAltChar gives for a key without a letter,
    // finds nothing. Nameless and disabled items are skipped.
    if (ch == 0) return nullptr;
    for (TMenuItem* p = Menu->Items.get(); p != nullptr; p = p->Next.get()) {
        if (p->Name.empty() || p->Disabled) continue;
        if (tv::HotKey(p->Name) == ch) return p;
    }
    return nullptr;
}

// The base view has no item geometry. This empty rectangle holds no point, so mouse tracking
// matches nothing unless a subclass overrides it.
TRect TMenuView::GetItemRect(TMenuItem*) { return {}; }

uint16_t TMenuView::GetHelpCtx() {
    TMenuView* c = this;
    // Walks up to the first menu whose highlighted item is not a line and has its own help
    // context. If there is none, the view's own HelpCtx is used.
    while (c != nullptr && (c->Current == nullptr || c->Current->HelpCtx == hcNoContext || c->Current->IsLine()))
        c = c->ParentMenu;
    return c != nullptr ? c->Current->HelpCtx : HelpCtx;
}

TMenuItem* TMenuView::FindHotKey(TMenuItem* p, uint16_t keyCode) {
    // Searches depth first: a submenu's items are searched before the items after it, so the first
    // match in menu order wins.
    for (; p != nullptr; p = p->Next.get()) {
        if (p->Name.empty()) continue;
        if (p->Command == 0) {
            if (p->SubMenu)
                if (TMenuItem* t = FindHotKey(p->SubMenu->Items.get(), keyCode)) return t;
        } else if (p->KeyCode != kbNoKey && p->KeyCode == keyCode && CommandEnabled(p->Command)) {
            // The live command set decides, not the item's mark, which is only
            // brought up to date when the menus hear of the change.
            return p;
        }
    }
    return nullptr;
}

TMenuItem* TMenuView::HotKey(uint16_t keyCode) { return Menu ? FindHotKey(Menu->Items.get(), keyCode) : nullptr; }

// The base creates no submenu; a drawing subclass supplies one.
std::unique_ptr<TMenuView> TMenuView::NewSubView(const TRect&, TMenu*, TMenuView*) { return nullptr; }

// Syncs each command item's Disabled mark with CommandEnabled, recursing into submenus, and
// reports whether any mark flipped so the caller redraws only on change.
bool TMenuView::UpdateMenu(TMenu* menu) {
    bool changed = false;
    if (menu == nullptr) return false;
    for (TMenuItem* p = menu->Items.get(); p != nullptr; p = p->Next.get()) {
        if (p->Name.empty()) continue;
        if (p->Command == 0) {
            if (p->SubMenu && UpdateMenu(p->SubMenu.get())) changed = true;
        } else {
            const bool enabled = CommandEnabled(p->Command);
            // Equal values mean the mark is stale: for example, Disabled is false while the
            // command is no longer enabled.
            if (p->Disabled == enabled) {
                p->Disabled = !enabled;
                changed = true;
            }
        }
    }
    return changed;
}

void TMenuView::DoSelect(TEvent& event) {
    // The triggering event is put back so the session's Execute reads it first: a press starts
    // tracking, and an Alt letter picks its title. An enabled result is posted as evCommand, and
    // the original event is cleared either way.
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
    case evMouseDown: DoSelect(event); break;
    case evKeyDown:
        // An Alt letter matching an item here opens the menu; otherwise a hot key anywhere in the
        // tree posts its command without opening it.
        if (FindItem(GetAltChar(event.keyDown.keyCode)) != nullptr) {
            DoSelect(event);
        } else if (TMenuItem* p = HotKey(event.keyDown.keyCode); p != nullptr && CommandEnabled(p->Command)) {
            event.what = evCommand;
            event.message = {p->Command, nullptr};
            PutEvent(event);
            ClearEvent(event);
        }
        break;
    case evCommand:
        if (event.message.command == cmMenu) DoSelect(event);
        break;
    case evBroadcast:
        if (event.message.command == cmCommandSetChanged && UpdateMenu(Menu)) DrawView();
        break;
    default: break;
    }
}

} // namespace tv
