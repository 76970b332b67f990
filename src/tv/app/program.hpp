#pragma once
// The program: the root group that owns the desktop, the menu bar and the
// status line, runs the one event loop and paints the screen.

#include <memory>

#include "tv/app/event_queue.hpp"
#include "tv/devices.hpp"
#include "tv/screen_buffer.hpp"
#include "tv/views/group.hpp"

namespace tv {

class TStatusLine;
class TMenuBar;
class TDeskTop;
class TWindow;

// Screen modes (the low byte is the video mode).
enum : uint16_t {
    smBW80 = 0x0002,
    smCO80 = 0x0003,
    smMono = 0x0007,
    smFont8x8 = 0x0100,
};

class TProgram : public TGroup {
public:
    TProgram(TDisplayDevice& display, TInputDevice& input);
    ~TProgram() override;

    // Creates the desktop, status line and menu bar through the Init
    // functions; call it from the most derived constructor so that their
    // overrides are used.
    void InitProgram();
    virtual std::unique_ptr<TStatusLine> InitStatusLine(TRect r);
    virtual std::unique_ptr<TMenuBar> InitMenuBar(TRect r);
    virtual std::unique_ptr<TDeskTop> InitDeskTop(TRect r);

    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    void HandleEvent(TEvent& event) override;
    virtual void Idle();
    virtual void Run();
    virtual bool CanMoveFocus();
    virtual void OutOfMemory() {}

    // Inserts a window into the desktop if it is valid; null when refused.
    TWindow* InsertWindow(std::unique_ptr<TWindow> window);
    // Answers the view when it is valid and memory is not low; else null.
    std::unique_ptr<TView> ValidView(std::unique_ptr<TView> p);
    template <class T> std::unique_ptr<T> ValidView(std::unique_ptr<T> p) {
        auto v = ValidView(std::unique_ptr<TView>(std::move(p)));
        return std::unique_ptr<T>(static_cast<T*>(v.release()));
    }

    TPalette GetPalette() const override;

    // Switches between 25 lines and the tall (43/50-line) mode, resizing the
    // program to whatever size the display then has.
    void SetScreenMode(uint16_t mode);
    virtual void InitScreen();

    // Paints every view into the grid and shows the changes.
    void Paint();
    // Forgets what the display shows and paints everything again.
    void RedrawAll();

    const TScreenBuffer& Screen() const { return screen_; }
    TDisplayDevice& Display() { return display_; }
    TEventQueue& Events() { return events_; }

    // Leaves the screen to a child program and takes it back.
    virtual void Suspend();
    virtual void Resume();

    // How long GetEvent may wait for input before idling again: until the
    // next thing the idle work does by the clock is due; -1 for ever. Nothing
    // in the framework's own idle work needs a clock, so by default the
    // program sleeps until input, a signal or a resize wakes it.
    virtual int IdleWaitMs() { return -1; }
    // Input the application takes before any view sees it, the status
    // line's keys included (for one that hands the keyboard to something
    // else for a while); true when it was taken.
    virtual bool InterceptInput(const TEvent&) { return false; }

    static TProgram* Application;
    static TStatusLine* StatusLine;
    static TMenuBar* MenuBar;
    static TDeskTop* DeskTop;
    static int AppPalette;
    static uint16_t ScreenMode;
    // Set by the application to report a low heap; the framework refuses new
    // views while it answers true.
    static bool (*LowMemory)();

protected:
    TEvent pending_;
    // Called when the display reports a new size.
    virtual void ScreenResized();
    // Asked from outside to end (a kill, the terminal closed): nobody may be
    // there to answer a question, so the program gives the terminal back and
    // ends by the signal. Applications override it to keep what they must
    // first, then call this.
    [[noreturn]] virtual void StopRequested(int signal);

private:
    void UpdateCursor();
    void FetchEvent(TEvent& event, int timeoutMs);

    TDisplayDevice& display_;
    TEventQueue events_;
    bool idledSinceInput_ = false;
    TScreenBuffer screen_;
};

} // namespace tv
