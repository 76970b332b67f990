/*
 * Hosts a stack view that fills the window's interior; Show passes the registers straight to that
 * view, which does the drawing.
 */
#include "debug/views/stack_window.hpp"

#include "core/help_contexts.hpp"
#include "debug/views/stack_view.hpp"

namespace kestrel {

TStackWindow::TStackWindow(tv::TRect bounds, MemorySource& source) : TDebugWindow(bounds, "Stack", hcStackWindow) {
    tv::TRect interior = GetExtent();
    // Shrinking by one on every side keeps the view inside the window's frame.
    interior.Grow(-1, -1);
    view_ = Insert(std::make_unique<TStackView>(interior, source));
}

void TStackWindow::Show(const I386Registers& registers) { view_->Show(registers); }

} // namespace kestrel
