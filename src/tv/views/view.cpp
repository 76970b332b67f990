/*
 * Implements the base view on which every screen element builds. Geometry is relative to the
 * owner, and MakeGlobal/MakeLocal walk the Owner chain to convert to screen coordinates. Drawing
 * writes cells into TPaintContext::target only during a paint pass; outside one, each write just
 * sets repaintRequested. Colours, state changes, events, z-order and closing all lean on the
 * owning TGroup: palettes are looked up along the owner chain, GetEvent/PutEvent are forwarded
 * upward, and z-order and removal go through the owner's subview list.
 */
#include "tv/views/view.hpp"

#include <algorithm>
#include <climits>

#include "tv/keys.hpp"
#include "tv/views/group.hpp"
#include "tv/views/paint_context.hpp"
#include "tv/views/view_graveyard.hpp"

namespace tv {

TScreenBuffer* TPaintContext::target = nullptr;
// Starts true so that the first paint pass draws the whole screen before anything has asked for
// it.
bool TPaintContext::repaintRequested = true;

TPoint TView::ShadowSize{2, 1};
uint8_t TView::ShadowAttr = 0x08;
uint8_t TView::ErrorAttr = 0xCF;
bool TView::ShowMarkers = false;
bool TView::CommandSetChanged = false;
TCommandSet TView::curCommandSet_ = TView::DefaultCommands();

TCommandSet TView::DefaultCommands() {
    TCommandSet s = TCommandSet::All();
    for (uint16_t c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) s.DisableCmd(c);
    return s;
}

TView::TView(const TRect& bounds) { SetBounds(bounds); }

TView::~TView() = default;

// ---- geometry -------------------------------------------------------------

void TView::SetBounds(const TRect& bounds) {
    Origin = bounds.a;
    Size = bounds.b - bounds.a;
}

void TView::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    DrawView();
}

// Starts from the current bounds and moves each edge named in GrowMode by the owner's change in
// size, delta. The owner's Size is taken to be the new size already, so s - d is the old size.
void TView::CalcBounds(TRect& bounds, TPoint delta) {
    bounds = GetBounds();
    auto grow = [this](int& i, int s, int d) {
        if (GrowMode & gfGrowRel) {
            // Proportional growth with rounding: owner grew from 80 to 100 (s = 100, d = 20), edge
            // at 40 gives (4000 + 40) / 80 = 50. A zero old size leaves the edge where it is.
            if (s - d != 0) i = (i * s + ((s - d) >> 1)) / (s - d);
        } else {
            i += d;
        }
    };
    const TPoint ownerSize = Owner ? Owner->Size : TPoint{0, 0};
    if (GrowMode & gfGrowLoX) grow(bounds.a.x, ownerSize.x, delta.x);
    if (GrowMode & gfGrowHiX) grow(bounds.b.x, ownerSize.x, delta.x);
    if (GrowMode & gfGrowLoY) grow(bounds.a.y, ownerSize.y, delta.y);
    if (GrowMode & gfGrowHiY) grow(bounds.b.y, ownerSize.y, delta.y);
    TPoint minLim, maxLim;
    SizeLimits(minLim, maxLim);
    // Taking the larger of min and max as the upper bound keeps std::clamp's lo <= hi precondition
    // when SizeLimits reports a max below the min.
    bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, minLim.x, std::max(minLim.x, maxLim.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, minLim.y, std::max(minLim.y, maxLim.y));
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    // Without an owner the size is effectively unbounded.
    max = Owner ? Owner->Size : TPoint{INT_MAX, INT_MAX};
}

void TView::Locate(TRect bounds) {
    TPoint min, max;
    SizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, min.y, std::max(min.y, max.y));
    // Unchanged bounds skip ChangeBounds, so overrides of it only run on a real move or resize.
    if (bounds != GetBounds()) {
        ChangeBounds(bounds);
        DrawView();
    }
}

void TView::MoveTo(int x, int y) { Locate({x, y, x + Size.x, y + Size.y}); }

void TView::GrowTo(int x, int y) { Locate({Origin.x, Origin.y, Origin.x + x, Origin.y + y}); }

// Adds this view's Origin and every ancestor's. Example: a view at (2,3) inside a group at (10,5)
// with no further owner maps local (1,1) to (13,9). MakeLocal is the exact inverse.
TPoint TView::MakeGlobal(TPoint p) const {
    for (const TView* v = this; v != nullptr; v = v->Owner) p += v->Origin;
    return p;
}

TPoint TView::MakeLocal(TPoint p) const {
    for (const TView* v = this; v != nullptr; v = v->Owner) p -= v->Origin;
    return p;
}

bool TView::MouseInView(TPoint mouse) const { return GetExtent().Contains(MakeLocal(mouse)); }

bool TView::ContainsMouse(const TEvent& event) const { return (State & sfVisible) && MouseInView(event.mouse.where); }

// ---- drawing --------------------------------------------------------------

void TView::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(GetColor(1)), Size.x);
    WriteLine(0, 0, Size.x, Size.y, b);
}

// Only raises the flag; the actual painting happens later, when the program runs a paint pass.
void TView::DrawView() { TPaintContext::repaintRequested = true; }

// True only when this view and every ancestor up to the root carry sfVisible. Overlap by sibling
// views is not considered.
bool TView::Exposed() const {
    const TView* v = this;
    for (; v->Owner != nullptr; v = v->Owner)
        if (!(v->State & sfVisible)) return false;
    return (v->State & sfVisible) != 0;
}

// Outside a paint pass the cell is dropped and a repaint is requested instead, so Draw code has
// the same effect whenever it runs.
void TView::WriteCell(int x, int y, TScreenCell cell) {
    TScreenBuffer* grid = TPaintContext::target;
    if (grid == nullptr) {
        DrawView();
        return;
    }
    const TPoint g = MakeGlobal({x, y});
    // Cells outside the clip set by the owner, or outside the grid on any side, are silently
    // discarded.
    if (!PaintClip.Contains(g) || g.x >= grid->Width() || g.y >= grid->Height() || g.x < 0 || g.y < 0) return;
    grid->At(g.x, g.y) = cell;
}

// Stops at the first cell index that reaches kMaxWidth, so a block whose w * h exceeds the buffer
// is cut off part way through a row.
void TView::WriteBuf(int x, int y, int w, int h, const TDrawBuffer& b) {
    // Rows follow each other in the buffer, as a block of w * h cells.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int k = j * w + i;
            if (k >= TDrawBuffer::kMaxWidth) return;
            WriteCell(x + i, y + j, b[k]);
        }
}

// Unlike WriteBuf, every row repeats the same first w cells of b. Draw relies on this to fill its
// whole area from one row.
void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& b) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w && i < TDrawBuffer::kMaxWidth; ++i) WriteCell(x + i, y + j, b[i]);
}

// color is a palette index, mapped once through the owner chain; every cell gets that attribute.
void TView::WriteChar(int x, int y, char c, uint8_t color, int count) {
    const uint8_t attr = static_cast<uint8_t>(MapColor(color));
    for (int i = 0; i < count; ++i) WriteCell(x + i, y, {static_cast<uint8_t>(c), attr});
}

void TView::WriteStr(int x, int y, std::string_view str, uint8_t color) {
    const uint8_t attr = static_cast<uint8_t>(MapColor(color));
    int i = 0;
    for (char c : str) WriteCell(x + i++, y, {static_cast<uint8_t>(c), attr});
}

// ---- colours --------------------------------------------------------------

TPalette TView::GetPalette() const { return {}; }

// Each view from this one up to the root that has a non-empty palette maps the index again; views
// with empty palettes pass it through. Index 0, an index past a palette's size, or an entry that
// maps to 0 all give ErrorAttr. Example: this view maps 1 to 5, its owner maps 5 to 0x1F, so the
// result is 0x1F.
uint8_t TView::MapColor(uint8_t color) const {
    if (color == 0) return ErrorAttr;
    for (const TView* v = this; v != nullptr; v = v->Owner) {
        const TPalette p = v->GetPalette();
        if (!p.empty()) {
            if (color > p.size()) return ErrorAttr;
            color = p[color];
            if (color == 0) return ErrorAttr;
        }
    }
    return color;
}

// Maps the low and high bytes independently. The high byte is mapped only when it is non-zero, so
// 0x0201 becomes (MapColor(2) << 8) | MapColor(1), while 0x0001 keeps a zero high byte.
uint16_t TView::GetColor(uint16_t color) const {
    uint16_t result = 0;
    if (color & 0xFF00) result = static_cast<uint16_t>(MapColor(static_cast<uint8_t>(color >> 8)) << 8);
    result |= MapColor(static_cast<uint8_t>(color & 0xFF));
    return result;
}

// ---- state ----------------------------------------------------------------

void TView::SetState(uint16_t aState, bool enable) {
    if (enable)
        State |= aState;
    else
        State &= static_cast<uint16_t>(~aState);
    if (Owner == nullptr) return;
    switch (aState) {
    case sfVisible:
        DrawView();
        if (Options & ofSelectable) Owner->ResetCurrent();
        break;
    case sfCursorVis:
    case sfCursorIns:
    case sfShadow: DrawView(); break;
    case sfFocused:
        DrawView();
        Message(Owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
        break;
    default: break;
    }
}

void TView::Show() {
    if (!(State & sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
    if (State & sfVisible) SetState(sfVisible, false);
}

// Views with ofTopSelect are moved to the front, and PutInFrontOf then lets the owner reset its
// current view. Other views are made current directly.
void TView::Select() {
    if (!(Options & ofSelectable)) return;
    if (Options & ofTopSelect)
        MakeFirst();
    else if (Owner)
        Owner->SetCurrent(this, SelectMode::NormalSelect);
}

// An already selected or modal view answers true at once. Otherwise the owner chain is focused
// first, from the root down. The owner's current view, if it has ofValidate, must accept
// cmReleasedFocus before this view can take the focus.
bool TView::Focus() {
    bool result = true;
    if ((State & (sfSelected | sfModal)) == 0) {
        if (Owner) {
            result = Owner->Focus();
            if (result) {
                if (Owner->Current == nullptr || (Owner->Current->Options & ofValidate) == 0 ||
                    Owner->Current->Valid(cmReleasedFocus))
                    Select();
                else
                    return false;
            }
        }
    }
    return result;
}

void TView::SetCursor(int x, int y) {
    Cursor = {x, y};
    if (State & sfCursorVis) DrawView();
}

// ---- events ---------------------------------------------------------------

void TView::HandleEvent(TEvent& event) {
    // A click on an unselected, enabled, selectable view focuses it. The click is consumed unless
    // focusing worked and ofFirstClick asks for the same click to act on the view too.
    if (event.what == evMouseDown) {
        if (!(State & (sfSelected | sfDisabled)) && (Options & ofSelectable)) {
            if (!Focus() || !(Options & ofFirstClick)) ClearEvent(event);
        }
    }
}

// Leaving this view in infoPtr is what lets Message report which view took the event.
void TView::ClearEvent(TEvent& event) {
    event.what = evNothing;
    event.message.infoPtr = this;
}

// Events come from the root of the owner chain; a root that does not override this yields
// evNothing.
void TView::GetEvent(TEvent& event) {
    if (Owner)
        Owner->GetEvent(event);
    else
        event.what = evNothing;
}

void TView::PutEvent(const TEvent& event) {
    if (Owner) Owner->PutEvent(event);
}

// Peeks by taking the next event and putting it back.
bool TView::EventAvail() {
    TEvent event;
    GetEvent(event);
    if (event.what != evNothing) PutEvent(event);
    return event.what != evNothing;
}

// evMouseUp always ends the wait, whatever the mask, so a drag loop cannot outlive the button
// press.
bool TView::MouseEvent(TEvent& event, uint16_t mask) {
    do {
        GetEvent(event);
    } while (!(event.what & (mask | evMouseUp)));
    return event.what != evMouseUp;
}

// Discards every event until a key press arrives.
void TView::KeyEvent(TEvent& event) {
    do {
        GetEvent(event);
    } while (event.what != evKeyDown);
}

// ---- modal execution ------------------------------------------------------

uint16_t TView::Execute() { return cmCancel; }

// Forwards to the modal top view. When this view is itself the top view, the base class does
// nothing.
void TView::EndModal(uint16_t command) {
    if (TView* top = TopView(); top != nullptr && top != this) top->EndModal(command);
}

bool TView::Valid(uint16_t) { return true; }

// TheTopView wins when set. Otherwise the answer is the nearest view, starting with this one, that
// carries sfModal, or null.
TView* TView::TopView() {
    if (TGroup::TheTopView != nullptr) return TGroup::TheTopView;
    TView* p = this;
    while (p != nullptr && !(p->State & sfModal)) p = p->Owner;
    return p;
}

uint16_t TView::GetHelpCtx() {
    if (State & sfDragging) return hcDragging;
    return HelpCtx;
}

// ---- z-order --------------------------------------------------------------

TView* TView::NextView() const {
    if (!Owner) return nullptr;
    const int i = Owner->IndexOf(this);
    return (i >= 0 && static_cast<size_t>(i) + 1 < Owner->Count()) ? Owner->At(static_cast<size_t>(i) + 1) : nullptr;
}

TView* TView::PrevView() const {
    if (!Owner) return nullptr;
    const int i = Owner->IndexOf(this);
    return i > 0 ? Owner->At(static_cast<size_t>(i) - 1) : nullptr;
}

void TView::MakeFirst() {
    if (Owner) PutInFrontOf(Owner->First());
}

// Nothing happens without an owner, when the target is this view, when this view already sits just
// in front of the target, or when the target belongs to another group. A null target sends the
// view to the back.
void TView::PutInFrontOf(TView* target) {
    if (Owner == nullptr || target == this || target == NextView() || (target != nullptr && target->Owner != Owner))
        return;
    Owner->MoveBefore(this, target);
    DrawView();
    if (Options & ofSelectable) Owner->ResetCurrent();
}

// ---- dragging -------------------------------------------------------------

void TView::MoveGrow(TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize, uint8_t mode) {
    s.x = std::min(std::max(s.x, minSize.x), maxSize.x);
    s.y = std::min(std::max(s.y, minSize.y), maxSize.y);
    p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
    p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
    if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
    if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
    if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
    Locate({p.x, p.y, p.x + s.x, p.y + s.y});
}

// Without Shift, arrows move the view if dmDragMove allows it; with Shift, they resize it if
// dmDragGrow allows it.
void TView::Change(uint8_t mode, TPoint delta, TPoint& p, TPoint& s, bool grow) {
    if ((mode & dmDragMove) && !grow)
        p += delta;
    else if ((mode & dmDragGrow) && grow)
        s += delta;
}

// sfDragging is set for the whole drag, so GetHelpCtx answers hcDragging meanwhile. With the
// mouse, the offset from the pointer to the origin (move) or to the size (grow) is kept constant
// until release. With the keyboard, keys are matched on their high byte, the loop runs until Enter
// or Esc, and Esc restores the bounds saved at the start.
void TView::DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize) {
    SetState(sfDragging, true);
    if (event.what == evMouseDown) {
        if (mode & dmDragMove) {
            const TPoint d = Origin - event.mouse.where;
            do {
                MoveGrow(event.mouse.where + d, Size, limits, minSize, maxSize, mode);
            } while (MouseEvent(event, evMouseMove));
        } else {
            const TPoint d = Size - event.mouse.where;
            do {
                MoveGrow(Origin, event.mouse.where + d, limits, minSize, maxSize, mode);
            } while (MouseEvent(event, evMouseMove));
        }
    } else {
        const TRect saveBounds = GetBounds();
        do {
            TPoint p = Origin;
            TPoint s = Size;
            KeyEvent(event);
            const bool grow = (event.keyDown.controlKeyState & kbShift) != 0;
            switch (event.keyDown.keyCode & 0xFF00) {
            case kbLeft: Change(mode, {-1, 0}, p, s, grow); break;
            case kbRight: Change(mode, {1, 0}, p, s, grow); break;
            case kbUp: Change(mode, {0, -1}, p, s, grow); break;
            case kbDown: Change(mode, {0, 1}, p, s, grow); break;
            case kbCtrlLeft: Change(mode, {-8, 0}, p, s, grow); break;
            case kbCtrlRight: Change(mode, {8, 0}, p, s, grow); break;
            case kbHome: p.x = limits.a.x; break;
            case kbEnd: p.x = limits.b.x - s.x; break;
            case kbPgUp: p.y = limits.a.y; break;
            case kbPgDn: p.y = limits.b.y - s.y; break;
            default: break;
            }
            MoveGrow(p, s, limits, minSize, maxSize, mode);
        } while (event.keyDown.keyCode != kbEsc && event.keyDown.keyCode != kbEnter);
        if (event.keyDown.keyCode == kbEsc) Locate(saveBounds);
    }
    SetState(sfDragging, false);
}

// ---- closing --------------------------------------------------------------

void TView::Destroy() {
    if (Owner == nullptr) return;
    if (auto owned = Owner->Remove(this)) TViewGraveyard::Bury(std::move(owned));
}

// ---- command set ----------------------------------------------------------

bool TView::CommandEnabled(uint16_t command) { return command > 255 || curCommandSet_.Has(command); }

void TView::EnableCommands(const TCommandSet& commands) {
    TCommandSet next = curCommandSet_;
    next.EnableCmd(commands);
    SetCommands(next);
}

void TView::DisableCommands(const TCommandSet& commands) {
    TCommandSet next = curCommandSet_;
    next.DisableCmd(commands);
    SetCommands(next);
}

void TView::EnableCommand(uint16_t command) { EnableCommands(TCommandSet{command}); }

void TView::DisableCommand(uint16_t command) { DisableCommands(TCommandSet{command}); }

void TView::SetCmdState(const TCommandSet& commands, bool enable) {
    if (enable)
        EnableCommands(commands);
    else
        DisableCommands(commands);
}

TCommandSet TView::GetCommands() { return curCommandSet_; }

// CommandSetChanged is raised only when the new set differs from the current one.
void TView::SetCommands(const TCommandSet& commands) {
    if (!(commands == curCommandSet_)) {
        CommandSetChanged = true;
        curCommandSet_ = commands;
    }
}

// A null receiver gets no event and the answer is null.
void* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr) {
    if (receiver == nullptr) return nullptr;
    TEvent event;
    event.what = what;
    event.message = {command, infoPtr};
    receiver->HandleEvent(event);
    return event.what == evNothing ? event.message.infoPtr : nullptr;
}

} // namespace tv
