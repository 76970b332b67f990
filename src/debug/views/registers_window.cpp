/*
 * Fills the window's interior with a registers view and forwards each Show to it.
 */
#include "debug/views/registers_window.hpp"

#include "core/help_contexts.hpp"
#include "debug/views/registers_view.hpp"

namespace kestrel {

TRegistersWindow::TRegistersWindow(tv::TRect bounds) : TDebugWindow(bounds, "Registers", hcRegistersWindow) {
    tv::TRect interior = GetExtent();
    interior.Grow(-1, -1);
    view_ = Insert(std::make_unique<TRegistersView>(interior));
}

void TRegistersWindow::Show(const I386Registers& now, const I386Registers& before, bool wide) {
    view_->Show(now, before, wide);
}

} // namespace kestrel
