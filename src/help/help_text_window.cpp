/*
 * Builds a centred help window with both scroll bars and a THelpTextViewer filling its interior;
 * the viewer takes ownership of the help file and Viewer points to it. Close broadcasts
 * cmHelpClosed to the application before closing as a plain window.
 */
#include "help/help_text_window.hpp"

#include "core/commands.hpp"
#include "core/help_contexts.hpp"
#include "help/help_text_viewer.hpp"
#include "tv/app/program.hpp"
#include "tv/controls/scroll_bar.hpp"

namespace kestrel {

THelpTextWindow::THelpTextWindow(std::unique_ptr<THelpFileReader> helpFile, uint16_t context)
    : tv::TWindow(tv::TRect(0, 0, 50, 18), "Help", tv::wnNoNumber) {
    // Not tileable: tiling and cascading leave it where it is.
    Options |= tv::ofCentered;
    HelpCtx = hcHelpWindow;
    tv::TScrollBar* hScrollBar = StandardScrollBar(tv::sbHorizontal | tv::sbHandleKeyboard);
    tv::TScrollBar* vScrollBar = StandardScrollBar(tv::sbVertical | tv::sbHandleKeyboard);
    tv::TRect interior = GetExtent();
    // Shrinks the extent by two columns at each side and one row at top and bottom to get the
    // viewer's bounds.
    interior.Grow(-2, -1);
    Viewer = Insert(std::make_unique<THelpTextViewer>(interior, hScrollBar, vScrollBar, std::move(helpFile), context));
}

void THelpTextWindow::Close() {
    tv::Message(tv::TProgram::Application, tv::evBroadcast, cmHelpClosed, nullptr);
    tv::TWindow::Close();
}

tv::TPalette THelpTextWindow::GetPalette() const { return tv::TPalette("\x80\x81\x82\x83\x84\x85\x86\x87"); }

} // namespace kestrel
