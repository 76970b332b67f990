/*
 * Shared behaviour of the debugger's windows: keeps the desktop's window count, closes on Close
 * all, and announces its own closing.
 */
#include "debug/views/debug_window.hpp"

#include "core/commands.hpp"
#include "core/shared_counters.hpp"
#include "tv/app/program.hpp"

namespace kestrel {

TDebugWindow::TDebugWindow(const tv::TRect& bounds, std::string title, uint16_t helpContext)
    : tv::TWindow(bounds, std::move(title), 0) {
    Options |= tv::ofTileable;
    HelpCtx = helpContext;
    // Paired with the decrement in the destructor, so the count holds each live debugger window.
    ++Counters().WindowCount;
}

TDebugWindow::~TDebugWindow() { --Counters().WindowCount; }

void TDebugWindow::HandleEvent(tv::TEvent& event) {
    // The base class handles the event first.
    tv::TWindow::HandleEvent(event);
    // Not cleared: every other window closes too.
    if (event.what == tv::evBroadcast && event.message.command == tv::cmCloseAll) Close();
}

void TDebugWindow::Close() {
    // Sent before the base Close, while the window still exists, with the window's pointer as the
    // info.
    tv::Message(tv::TProgram::Application, tv::evBroadcast, cmDebugWindowClosed, this);
    tv::TWindow::Close();
}

} // namespace kestrel
