/*
 * A container view that keeps its subviews in a vector ordered front to back (index 0 in front);
 * each slot holds the view, its ownership if any and a serial. Iteration walks a snapshot of
 * view/serial pairs and checks membership again before each call, so callbacks may insert, remove
 * or free views. Keyboard, command and paste events go through three phases, mouse events go to
 * the view under the mouse, and all other events go to every subview. Drawing goes back to front
 * into the paint context's grid, and data records are laid out in insertion order.
 */
#include "tv/views/group.hpp"

#include <algorithm>

#include "tv/views/paint_context.hpp"

namespace tv {

// The view run by the innermost ExecView; it is saved and restored around each run.
TView* TGroup::TheTopView = nullptr;

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    // EventMask 0xFFFF lets every event kind reach the group's HandleEvent.
    Options |= ofSelectable | ofBuffered;
    EventMask = 0xFFFF;
}

TGroup::~TGroup() {
    // Subviews go front to back; Current must not dangle while they do.
    Current = nullptr;
    // Owner is cleared before the slots free their views, so no subview points at a group that is
    // being torn down.
    for (auto& slot : subviews_) slot.view->Owner = nullptr;
    subviews_.clear();
}

// Linear search; -1 when p is not a subview, nullptr included.
int TGroup::IndexOf(const TView* p) const {
    for (size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].view == p) return static_cast<int>(i);
    return -1;
}

namespace {
uint64_t NextSerial() {
    // One counter shared by every group, starting at 1 and only growing, so no two insertions
    // share a serial.
    static uint64_t serial = 0;
    return ++serial;
}
} // namespace

// index must lie in 0..size(); owned is empty for a view lent by ExecView.
void TGroup::InsertAt(size_t index, TView* p, std::unique_ptr<TView> owned) {
    p->Owner = this;
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), Slot{p, std::move(owned), NextSerial()});
}

// A copy, so the list stays valid whatever callbacks do to subviews_.
std::vector<TGroup::Member> TGroup::Members() const {
    std::vector<Member> list;
    list.reserve(subviews_.size());
    for (const auto& s : subviews_) list.push_back({s.view, s.serial});
    return list;
}

bool TGroup::Holds(const Member& m) const {
    // Never touches m.view: a view that has left may have been freed. The
    // serial tells a later view at the same address from the one copied.
    return std::any_of(subviews_.begin(), subviews_.end(),
                       [&](const Slot& s) { return s.view == m.view && s.serial == m.serial; });
}

TView* TGroup::Insert(std::unique_ptr<TView> p) { return InsertBefore(std::move(p), First()); }

TView* TGroup::InsertBefore(std::unique_ptr<TView> p, TView* target) {
    // Refuses a null view, one that already has an owner, and a target held by another group.
    if (!p || p->Owner != nullptr || (target != nullptr && target->Owner != this)) return nullptr;
    TView* v = p.get();
    // Centring uses this group's size: width 80 and a view 40 wide give origin x 20.
    if (v->Options & ofCenterX) v->Origin.x = (Size.x - v->Size.x) / 2;
    if (v->Options & ofCenterY) v->Origin.y = (Size.y - v->Size.y) / 2;
    const uint16_t saveState = v->State;
    v->Hide();
    // A null target puts the view at the back, behind every other.
    const size_t index = target ? static_cast<size_t>(IndexOf(target)) : subviews_.size();
    InsertAt(index, v, std::move(p));
    // The view was hidden for the insert and is shown only if it was visible before, so it appears
    // through Show.
    if (saveState & sfVisible) v->Show();
    if (State & sfActive) v->SetState(sfActive, true);
    DrawView();
    return v;
}

// Gives back ownership of an owned view and an empty pointer for a lent one; a view that is not
// held also gives nullptr and changes nothing.
std::unique_ptr<TView> TGroup::Remove(TView* p) {
    const int i = IndexOf(p);
    if (i < 0) return nullptr;
    const uint16_t saveState = p->State;
    p->Hide();
    const int j = IndexOf(p); // hiding may have reordered nothing, but be safe
    std::unique_ptr<TView> owned = std::move(subviews_[static_cast<size_t>(j)].owned);
    subviews_.erase(subviews_.begin() + j);
    if (Current == p) Current = nullptr;
    p->Owner = nullptr;
    // The visible bit is put back after the Hide, so a later Insert shows the view again.
    if (saveState & sfVisible) p->State |= sfVisible;
    DrawView();
    return owned;
}

// The slot moves whole, serial included, so Members snapshots taken earlier still match it; target
// is looked up after p is taken out.
void TGroup::MoveBefore(TView* p, TView* target) {
    const int i = IndexOf(p);
    if (i < 0) return;
    Slot slot = std::move(subviews_[static_cast<size_t>(i)]);
    subviews_.erase(subviews_.begin() + i);
    const size_t index = target ? static_cast<size_t>(IndexOf(target)) : subviews_.size();
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), std::move(slot));
}

void TGroup::ForEach(const std::function<void(TView*)>& action) {
    // A view removed by an earlier action is skipped, and views inserted meanwhile are not
    // visited.
    for (const Member& m : Members())
        if (Holds(m)) action(m.view);
}

TView* TGroup::FirstThat(const std::function<bool(TView*)>& test) const {
    for (const Member& m : Members()) {
        if (!Holds(m)) continue;
        // Membership is checked again after the test, because the test itself may remove the view;
        // a view removed that way is not returned.
        if (test(m.view) && Holds(m)) return m.view;
    }
    return nullptr;
}

// The search starts at the back view and then runs from the front: with a
// background at the back this finds the front-most match, in a dialog the
// first control inserted.
TView* TGroup::FirstMatch(uint16_t aState, uint16_t aOptions) const {
    if (subviews_.empty()) return nullptr;
    auto matches = [&](TView* v) { return (v->State & aState) == aState && (v->Options & aOptions) == aOptions; };
    if (matches(subviews_.back().view)) return subviews_.back().view;
    for (size_t i = 0; i + 1 < subviews_.size(); ++i)
        if (matches(subviews_[i].view)) return subviews_[i].view;
    return nullptr;
}

// ---- focus ----------------------------------------------------------------

void TGroup::FocusView(TView* p, bool enable) {
    // Focus changes only while the group itself has focus.
    if ((State & sfFocused) && p != nullptr) p->SetState(sfFocused, enable);
}

void TGroup::SetCurrent(TView* p, SelectMode mode) {
    if (Current == p) return;
    Lock();
    FocusView(Current, false);
    // EnterSelect keeps the old current view selected, LeaveSelect leaves the new one unselected,
    // and NormalSelect moves the selection with the focus. Focus leaves the old view before it
    // reaches the new one.
    if (mode != SelectMode::EnterSelect && Current != nullptr) Current->SetState(sfSelected, false);
    if (mode != SelectMode::LeaveSelect && p != nullptr) p->SetState(sfSelected, true);
    FocusView(p, true);
    Current = p;
    Unlock();
}

// Picks FirstMatch's visible, selectable view; Current becomes nullptr when there is none.
void TGroup::ResetCurrent() { SetCurrent(FirstMatch(sfVisible, ofSelectable), SelectMode::NormalSelect); }

// Goes round the ring once at most, starting from Current and wrapping: with 4 views and Current
// at 0, forwards tries 1, 2, 3 and backwards 3, 2, 1. A view qualifies when it is visible, not
// disabled and selectable; nullptr when no other view does.
TView* TGroup::FindNext(bool forwards) const {
    if (Current == nullptr || subviews_.empty()) return nullptr;
    const int n = static_cast<int>(subviews_.size());
    int i = IndexOf(Current);
    if (i < 0) return nullptr;
    for (int k = 0; k < n; ++k) {
        i = forwards ? (i + 1) % n : (i - 1 + n) % n;
        TView* p = subviews_[static_cast<size_t>(i)].view;
        if (p == Current) return nullptr;
        if ((p->State & (sfVisible | sfDisabled)) == sfVisible && (p->Options & ofSelectable)) return p;
    }
    return nullptr;
}

void TGroup::SelectNext(bool forwards) {
    if (TView* p = FindNext(forwards)) p->Select();
}

bool TGroup::FocusNext(bool forwards) {
    TView* p = FindNext(forwards);
    // True when no other view can take focus; otherwise the result of Focus.
    return p ? p->Focus() : true;
}

// ---- modal execution ------------------------------------------------------

uint16_t TGroup::ExecView(TView* p) {
    // A null view ends at once with cmCancel.
    if (p == nullptr) return cmCancel;
    // The options, owner, top view, current view and commands are saved here and put back after
    // Execute returns.
    const uint16_t saveOptions = p->Options;
    TGroup* saveOwner = p->Owner;
    TView* saveTopView = TheTopView;
    TView* saveCurrent = Current;
    const TCommandSet saveCommands = GetCommands();
    TheTopView = p;
    // With ofSelectable off, FindNext and ResetCurrent never pick the modal view.
    p->Options &= static_cast<uint16_t>(~ofSelectable);
    p->SetState(sfModal, true);
    SetCurrent(p, SelectMode::EnterSelect);
    std::unique_ptr<TView> keep;
    if (saveOwner == nullptr) {
        // Lent by the caller: inserted without taking ownership.
        const uint16_t saveState = p->State;
        p->Hide();
        if (p->Options & ofCenterX) p->Origin.x = (Size.x - p->Size.x) / 2;
        if (p->Options & ofCenterY) p->Origin.y = (Size.y - p->Size.y) / 2;
        // Index 0 is the front, so the lent view draws over every other.
        InsertAt(0, p, nullptr);
        if (saveState & sfVisible) p->Show();
        if (State & sfActive) p->SetState(sfActive, true);
    }
    const uint16_t result = p->Execute();
    if (saveOwner == nullptr) {
        keep = Remove(p); // empty: the caller owns it
    }
    // The old current view comes back only if it is still held; a saved nullptr also counts and
    // clears Current.
    if (IndexOf(saveCurrent) >= 0 || saveCurrent == nullptr) SetCurrent(saveCurrent, SelectMode::LeaveSelect);
    p->SetState(sfModal, false);
    p->Options = saveOptions;
    TheTopView = saveTopView;
    SetCommands(saveCommands);
    DrawView();
    return result;
}

// Handles events until a handler sets EndState to a non-zero command, then asks Valid; a refusal
// resets EndState and the loop goes on, so 0 never ends a run.
uint16_t TGroup::Execute() {
    do {
        EndState = 0;
        do {
            TEvent e;
            GetEvent(e);
            HandleEvent(e);
        } while (EndState == 0);
    } while (!Valid(EndState));
    return EndState;
}

void TGroup::EndModal(uint16_t command) {
    // Only a modal group ends its own loop; otherwise the request goes on to TView::EndModal.
    if (State & sfModal)
        EndState = command;
    else
        TView::EndModal(command);
}

bool TGroup::Valid(uint16_t command) {
    // cmReleasedFocus asks only the current view, and only when it has ofValidate; any other
    // command asks the subviews until one refuses.
    if (command == cmReleasedFocus) {
        if (Current && (Current->Options & ofValidate)) return Current->Valid(command);
        return true;
    }
    // Asking a view may open a message box in this group or close a window.
    for (const Member& m : Members())
        if (Holds(m) && !m.view->Valid(command)) return false;
    return true;
}

uint16_t TGroup::GetHelpCtx() {
    uint16_t h = hcNoContext;
    if (Current) h = Current->GetHelpCtx();
    // The current view's context wins; the group's own is used when the current view has none.
    if (h == hcNoContext) h = TView::GetHelpCtx();
    return h;
}

// ---- events ---------------------------------------------------------------

void TGroup::DoHandleEvent(TView* p, TEvent& event) {
    if (p == nullptr) return;
    // A disabled view still gets event kinds outside this list.
    if ((p->State & sfDisabled) && (event.what & (evMouse | evKeyboard | evCommand | evMouseWheel | evPaste))) return;
    // The pre- and post-process phases reach only views that opted in with the matching option,
    // and every phase also requires the event to match the view's EventMask.
    switch (phase) {
    case Phase::phPreProcess:
        if (!(p->Options & ofPreProcess)) return;
        break;
    case Phase::phPostProcess:
        if (!(p->Options & ofPostProcess)) return;
        break;
    default: break;
    }
    if (event.what & p->EventMask) p->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // Keyboard, command and paste events go to preprocess views, then to Current, then to
    // postprocess views.
    if (event.what & (evKeyboard | evCommand | evPaste)) {
        phase = Phase::phPreProcess;
        ForEach([&](TView* p) { DoHandleEvent(p, event); });
        phase = Phase::phFocused;
        DoHandleEvent(Current, event);
        phase = Phase::phPostProcess;
        ForEach([&](TView* p) { DoHandleEvent(p, event); });
    } else {
        phase = Phase::phFocused;
        if (event.what & (evMouse | evMouseWheel)) {
            // FirstThat searches from the front, so the front-most view holding the mouse gets the
            // event.
            DoHandleEvent(FirstThat([&](TView* p) { return p->ContainsMouse(event); }), event);
        } else {
            ForEach([&](TView* p) { DoHandleEvent(p, event); });
        }
    }
}

// ---- drawing --------------------------------------------------------------

void TGroup::Draw() { DrawSubViews(PaintClip); }

// Without a paint target it falls back to DrawView. Views are drawn back to front so the front
// ones end on top, and each view's global rectangle, cut to clip, becomes its PaintClip.
void TGroup::DrawSubViews(const TRect& clip) {
    TScreenBuffer* grid = TPaintContext::target;
    if (grid == nullptr) {
        DrawView();
        return;
    }
    for (size_t k = subviews_.size(); k-- > 0;) {
        if (k >= subviews_.size()) continue; // a view's Draw took views away
        TView* v = subviews_[k].view;
        if (!(v->State & sfVisible)) continue;
        const TPoint g = v->MakeGlobal({0, 0});
        TRect r{g, g + v->Size};
        r.Intersect(clip);
        if (!r.empty()) {
            v->PaintClip = r;
            v->Draw();
        }
        if ((v->State & sfShadow) && (ShadowSize.x > 0 || ShadowSize.y > 0)) {
            // The shadow falls one row down and ShadowSize.x columns right.
            const TRect right{g.x + v->Size.x, g.y + ShadowSize.y, g.x + v->Size.x + ShadowSize.x,
                              g.y + v->Size.y + ShadowSize.y};
            // With ShadowSize {2,1} and a 20x8 view at (10,5), the right strip covers x 30..32, y
            // 6..14 and the bottom strip x 12..30, y 13..14. Only attributes change, so the
            // characters underneath stay visible.
            const TRect bottom{g.x + ShadowSize.x, g.y + v->Size.y, g.x + v->Size.x, g.y + v->Size.y + ShadowSize.y};
            for (TRect s : {right, bottom}) {
                s.Intersect(clip);
                // Both strips are cut to the clip and to the grid, so a shadow at the edge writes
                // no cell outside them.
                s.Intersect({0, 0, grid->Width(), grid->Height()});
                for (int y = s.a.y; y < s.b.y; ++y)
                    for (int x = s.a.x; x < s.b.x; ++x) grid->At(x, y).attr = ShadowAttr;
            }
        }
    }
}

void TGroup::ChangeBounds(const TRect& bounds) {
    // d is the size change: 80x25 to 100x30 gives (20,5). Subviews recompute their bounds from d
    // only when it is non-zero.
    const TPoint d{(bounds.b.x - bounds.a.x) - Size.x, (bounds.b.y - bounds.a.y) - Size.y};
    SetBounds(bounds);
    if (d.x != 0 || d.y != 0) {
        ForEach([&](TView* p) {
            TRect r;
            p->CalcBounds(r, d);
            p->ChangeBounds(r);
        });
    }
    DrawView();
}

void TGroup::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Active and dragging spread to every subview; focus goes only to the current view.
    if (aState & (sfActive | sfDragging)) ForEach([&](TView* p) { p->SetState(aState, enable); });
    if ((aState & sfFocused) && Current) Current->SetState(sfFocused, enable);
}

void TGroup::Awaken() {
    ForEach([](TView* p) { p->Awaken(); });
}

// ---- data records, in control order (the order of insertion) --------------

size_t TGroup::DataSize() {
    size_t n = 0;
    // The sum over every subview, hidden and disabled ones included.
    for (auto& s : subviews_) n += s.view->DataSize();
    return n;
}

void TGroup::GetData(std::span<std::byte> rec) {
    size_t offset = 0;
    // Walks from the back, which holds the first view inserted, so the fields lie in insertion
    // order: views sized 2 and 4, inserted in that order, take bytes 0..1 and 2..5. A record too
    // short for the next view stops the copy there and leaves the rest untouched.
    for (size_t k = subviews_.size(); k-- > 0;) {
        TView* v = subviews_[k].view;
        const size_t n = v->DataSize();
        if (offset + n > rec.size()) return;
        v->GetData(rec.subspan(offset, n));
        offset += n;
    }
}

void TGroup::SetData(std::span<const std::byte> rec) {
    size_t offset = 0;
    // Same layout and same early stop as GetData.
    for (size_t k = subviews_.size(); k-- > 0;) {
        TView* v = subviews_[k].view;
        const size_t n = v->DataSize();
        if (offset + n > rec.size()) return;
        v->SetData(rec.subspan(offset, n));
        offset += n;
    }
}

} // namespace tv
