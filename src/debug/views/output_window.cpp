/*
 * Fills the window's interior with an output view and two keyboard-driven scroll bars; Show only
 * forwards the frame to that view.
 */
#include "debug/views/output_window.hpp"

#include "core/help_contexts.hpp"
#include "debug/views/output_view.hpp"
#include "tv/controls/scroll_bar.hpp"

namespace kestrel {

TOutputWindow::TOutputWindow(tv::TRect bounds) : TDebugWindow(bounds, "Output", hcOutputWindow) {
    tv::TRect interior = GetExtent();
    interior.Grow(-1, -1);
    // sbHandleKeyboard lets the arrow keys scroll the screen image.
    tv::TScrollBar* horizontal = StandardScrollBar(tv::sbHorizontal | tv::sbHandleKeyboard);
    tv::TScrollBar* vertical = StandardScrollBar(tv::sbVertical | tv::sbHandleKeyboard);
    view_ = Insert(std::make_unique<TOutputView>(interior, horizontal, vertical));
}

void TOutputWindow::Show(const ScreenFrame& frame) { view_->Show(frame); }

} // namespace kestrel
