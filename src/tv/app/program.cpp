/*
 * Runs the application's root view group. The constructor sizes it to the display and records it
 * in the static Application pointer. InitProgram then inserts the desktop, status line and menu
 * bar that the virtual Init functions build, and Run hands control to Execute until HandleEvent
 * ends it on cmQuit. GetEvent feeds that loop from a one-slot pending event or from the input
 * queue, idling and painting around each wait. Paint draws every view into the off-screen buffer,
 * and UpdateCursor then flushes the buffer to the display with the cursor; colour depth, mode and
 * size changes go through InitScreen, ScreenResized and RedrawAll.
 */
#include "tv/app/program.hpp"

#include <unistd.h>

#include "term/signal_ending.hpp"
#include "tv/app/app_palettes.hpp"
#include "tv/app/desktop.hpp"
#include "tv/keys.hpp"
#include "tv/menus/menu_bar.hpp"
#include "tv/status/status_line.hpp"
#include "tv/views/paint_context.hpp"
#include "tv/views/view_graveyard.hpp"
#include "tv/windows/window.hpp"

namespace tv {

// Framework-wide statics: the constructor and InitProgram set them, and the destructor clears
// them, so other code must check them for null.
TProgram* TProgram::Application = nullptr;
TStatusLine* TProgram::StatusLine = nullptr;
TMenuBar* TProgram::MenuBar = nullptr;
TDeskTop* TProgram::DeskTop = nullptr;
int TProgram::AppPalette = apColor;
uint16_t TProgram::ScreenMode = smCO80;
bool (*TProgram::LowMemory)() = nullptr;

TProgram::TProgram(TDisplayDevice& display, TInputDevice& input)
    : TGroup({0, 0, display.size().x, display.size().y}), display_(display), events_(input) {
    Application = this;
    SetCommands(DefaultCommands());
    // State and Options are set outright, replacing whatever TGroup gave them.
    State = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    Options = 0;
    // The buffer is sized to the group before the first paint, and the repaint request below makes
    // the first GetEvent draw everything.
    screen_.Resize(Size.x, Size.y);
    InitScreen();
    TPaintContext::repaintRequested = true;
}

TProgram::~TProgram() {
    // Windows and bars go with the group; the statics must not outlive them.
    StatusLine = nullptr;
    MenuBar = nullptr;
    DeskTop = nullptr;
    // Cleared only when it still names this program, so a program built later stays registered.
    if (Application == this) Application = nullptr;
}

void TProgram::InitProgram() {
    const TRect r = GetExtent();
    // An Init override that answers null leaves the matching static null.
    if (auto d = InitDeskTop(r)) DeskTop = Insert(std::move(d));
    if (auto s = InitStatusLine(r)) StatusLine = Insert(std::move(s));
    if (auto m = InitMenuBar(r)) MenuBar = Insert(std::move(m));
}

std::unique_ptr<TStatusLine> TProgram::InitStatusLine(TRect r) {
    // The bottom row of the extent: on an 80x25 screen, y runs from 24 to 25.
    r.a.y = r.b.y - 1;
    return std::make_unique<TStatusLine>(
        r, NewStatusDef(0, 0xFFFF, NewStatusKey("~Alt-X~ Exit", kbAltX, cmQuit, StdStatusKeys(nullptr)), nullptr));
}

std::unique_ptr<TMenuBar> TProgram::InitMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    return std::make_unique<TMenuBar>(r, nullptr);
}

// The rows between the bars: on a 25-row screen, y runs from 1 to 24.
std::unique_ptr<TDeskTop> TProgram::InitDeskTop(TRect r) {
    r.a.y++;
    r.b.y--;
    return std::make_unique<TDeskTop>(r);
}

void TProgram::InitScreen() {
    const ColorDepth depth = display_.ColorDepth();
    if (depth == ColorDepth::Monochrome) {
        // Only the font bit of the old mode is kept, and the video mode is replaced. Monochrome
        // gets no shadows and shows markers instead of colours.
        ScreenMode = static_cast<uint16_t>((ScreenMode & smFont8x8) | smMono);
        ShadowSize = {0, 0};
        ShowMarkers = true;
        AppPalette = apMonochrome;
    } else {
        ScreenMode =
            static_cast<uint16_t>((ScreenMode & smFont8x8) | (depth == ColorDepth::BlackWhite ? smBW80 : smCO80));
        // Example: smCO80 without smFont8x8 gives a shadow of {2, 1}, and with the font bit it
        // gives {1, 1}.
        ShadowSize = {(ScreenMode & smFont8x8) ? 1 : 2, 1};
        ShowMarkers = false;
        AppPalette = depth == ColorDepth::BlackWhite ? apBlackWhite : apColor;
    }
}

TPalette TProgram::GetPalette() const { return TPalette(AppPaletteEntries(AppPalette)); }

// ---- events ---------------------------------------------------------------

void TProgram::FetchEvent(TEvent& event, int timeoutMs) {
    bool resized = false;
    event = events_.GetEvent(timeoutMs, resized);
    // A resize and a pending stop signal are checked after every fetch, whatever event came back.
    if (resized) ScreenResized();
    if (const int signal = events_.TakeStopSignal()) StopRequested(signal);
}

void TProgram::GetEvent(TEvent& event) {
    // Views closed during the last event are done with now.
    TViewGraveyard::Empty();
    // An event from PutEvent is answered first, with no idling, painting or input read.
    if (pending_.what != evNothing) {
        event = pending_;
        pending_.what = evNothing;
    } else {
        // Idle at least once between two inputs, so that keys typed ahead
        // meet command states that follow the previous key's effects.
        if (!idledSinceInput_) Idle();
        Paint();
        // The first fetch only polls. When nothing is waiting, the program idles, paints, then
        // blocks for up to IdleWaitMs.
        FetchEvent(event, 0);
        if (event.what == evNothing) {
            Idle();
            Paint();
            FetchEvent(event, IdleWaitMs());
        }
        // Stays true only when the wait came back empty; Idle already ran before that wait, so the
        // next call skips the leading Idle.
        idledSinceInput_ = event.what == evNothing;
        // A taken key or paste is still returned, as evNothing.
        if ((event.what & (evKeyDown | evPaste)) && InterceptInput(event)) event.what = evNothing;
    }
    // The status line sees every key press before the focused view, and a mouse press only when it
    // is the first subview under the mouse.
    if (StatusLine != nullptr) {
        if ((event.what & evKeyDown) || ((event.what & evMouseDown) && FirstThat([&](TView* p) {
                                                                           return p->ContainsMouse(event);
                                                                       }) == static_cast<TView*>(StatusLine)))
            static_cast<TView*>(StatusLine)->HandleEvent(event);
    }
}

void TProgram::StopRequested(int signal) {
    Suspend();
    // Suspend gives the terminal back first. If the process is still running after the raise,
    // _exit ends it with 128 plus the signal, for example 143 for signal 15.
    term::RaiseWithDefaultAction(signal);
    ::_exit(128 + signal);
}

// One slot only: a second PutEvent before the next GetEvent overwrites the first.
void TProgram::PutEvent(const TEvent& event) { pending_ = event; }

bool TProgram::CanMoveFocus() { return DeskTop == nullptr || DeskTop->Valid(cmReleasedFocus); }

void TProgram::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        // Alt+1 to Alt+9 select a window by number. The key is used up only when some view
        // answered the broadcast.
        const char c = GetAltChar(event.keyDown.keyCode);
        if (c >= '1' && c <= '9' && CanMoveFocus()) {
            if (Message(DeskTop, evBroadcast, cmSelectWindowNum, InfoWord(static_cast<uint16_t>(c - '0'))) != nullptr)
                ClearEvent(event);
        }
    }
    TGroup::HandleEvent(event);
    // Checked after the subviews, so one of them may take cmQuit first.
    if (event.what == evCommand && event.message.command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

void TProgram::Idle() {
    if (StatusLine != nullptr) StatusLine->Update();
    if (CommandSetChanged) {
        // Sent once per idle pass and then cleared.
        Message(this, evBroadcast, cmCommandSetChanged, nullptr);
        CommandSetChanged = false;
    }
}

void TProgram::Run() { Execute(); }

// ---- windows --------------------------------------------------------------

std::unique_ptr<TView> TProgram::ValidView(std::unique_ptr<TView> p) {
    if (!p) return nullptr;
    // Under low memory the view is destroyed before OutOfMemory is called.
    if (LowMemory != nullptr && LowMemory()) {
        p.reset();
        OutOfMemory();
        return nullptr;
    }
    // A view that fails Valid is destroyed when p goes out of scope.
    if (!p->Valid(cmValid)) return nullptr;
    return p;
}

TWindow* TProgram::InsertWindow(std::unique_ptr<TWindow> window) {
    auto valid = ValidView(std::move(window));
    if (!valid) return nullptr;
    // A window that the desktop's focus check refuses is destroyed on return.
    if (!CanMoveFocus()) return nullptr;
    return static_cast<TWindow*>(DeskTop->Insert(std::move(valid)));
}

// ---- screen ---------------------------------------------------------------

void TProgram::SetScreenMode(uint16_t mode) {
    // The font bit asks the display for tall rows; ScreenResized then picks up whatever size the
    // display gives.
    display_.RequestRows((mode & smFont8x8) != 0);
    ScreenMode = mode;
    InitScreen();
    ScreenResized();
    RedrawAll();
}

void TProgram::ScreenResized() {
    const TPoint s = display_.size();
    // Nothing to do when both the group and the buffer already match the display.
    if (s == Size && screen_.size() == s) return;
    screen_.Resize(s.x, s.y);
    ChangeBounds({0, 0, s.x, s.y});
    // Invalidate makes the next flush send the whole buffer.
    display_.Invalidate();
    TPaintContext::repaintRequested = true;
}

void TProgram::RedrawAll() {
    display_.Invalidate();
    TPaintContext::repaintRequested = true;
    Paint();
}

void TProgram::Paint() {
    // Draws only on request. The target routes all drawing into screen_, and the clip covers the
    // whole buffer.
    if (!TPaintContext::repaintRequested) return;
    TPaintContext::repaintRequested = false;
    TPaintContext::target = &screen_;
    PaintClip = {0, 0, screen_.Width(), screen_.Height()};
    Draw();
    TPaintContext::target = nullptr;
    // Requests made while drawing are already satisfied.
    TPaintContext::repaintRequested = false;
    // The flush happens inside UpdateCursor, so output reaches the display only after a paint.
    UpdateCursor();
}

// The cursor shows for the focused view when that view wants it and no view
// in front of it covers the cell.
void TProgram::UpdateCursor() {
    TCursorState cursor;
    TView* v = this;
    // Follows the Current chain down to the deepest selected view.
    while (auto* g = dynamic_cast<TGroup*>(v)) {
        if (g->Current == nullptr) break;
        v = g->Current;
    }
    // Needs visible, cursor-visible and focused all set, and the cursor inside the view's own
    // extent.
    if (v != this && (v->State & (sfVisible | sfCursorVis | sfFocused)) == (sfVisible | sfCursorVis | sfFocused) &&
        v->GetExtent().Contains(v->Cursor)) {
        bool hidden = false;
        TPoint p = v->Cursor;
        // Climbs the owners, moving p into each owner's coordinates. The cursor is hidden when any
        // level is invisible, falls outside its owner, or lies under a visible view reached by
        // PrevView.
        for (TView* c = v; c->Owner != nullptr && !hidden; c = c->Owner) {
            p += c->Origin;
            if (!(c->State & sfVisible) || !c->Owner->GetExtent().Contains(p)) {
                hidden = true;
                break;
            }
            for (TView* front = c->PrevView(); front != nullptr; front = front->PrevView())
                if ((front->State & sfVisible) && front->GetBounds().Contains(p)) {
                    hidden = true;
                    break;
                }
        }
        if (!hidden) {
            cursor.visible = true;
            cursor.where = v->MakeGlobal(v->Cursor);
            cursor.insertShape = (v->State & sfCursorIns) != 0;
        }
    }
    // Flushes even when the cursor stays hidden, so the painted buffer still goes out.
    display_.Flush(screen_, cursor);
}

void TProgram::Suspend() { display_.Suspend(); }

void TProgram::Resume() {
    display_.Resume();
    // The size may have changed while suspended, so it is checked before the full redraw.
    ScreenResized();
    RedrawAll();
}

} // namespace tv
