/*
 * Wraps the FPU text in a debugger window; Show replaces the whole text on each call.
 */
#include "debug/views/fpu_window.hpp"

#include "core/help_contexts.hpp"
#include "debug/views/fpu_lines.hpp"
#include "debug/views/text_lines_view.hpp"

namespace kestrel {

TFpuWindow::TFpuWindow(tv::TRect bounds) : TDebugWindow(bounds, "FPU stack", hcFpuWindow) {
    // The window's extent less one cell on each side, inside the frame.
    tv::TRect interior = GetExtent();
    interior.Grow(-1, -1);
    view_ = Insert(std::make_unique<TTextLinesView>(interior));
}

void TFpuWindow::Show(const I386Registers& registers) { view_->SetLines(FpuLines(registers)); }

} // namespace kestrel
