/*
 * Builds the "Error information" window. ReadLines reads the NASM log, and its lines go into a
 * TErrorViewer with a horizontal and a vertical scroll bar. A shared window count is raised in the
 * constructor and lowered in the destructor. Whether the user closes the window or a Close all
 * broadcast does, Close first broadcasts cmErrorWindowClosed to the application and then closes as
 * a TWindow.
 */
#include "assemble/views/error_window.hpp"

#include "assemble/nasm_log.hpp"
#include "assemble/views/error_viewer.hpp"
#include "core/commands.hpp"
#include "core/help_contexts.hpp"
#include "core/shared_counters.hpp"
#include "tv/app/program.hpp"
#include "tv/controls/scroll_bar.hpp"
#include "tv/dialogs/message_box.hpp"

namespace kestrel {

namespace {

constexpr tv::TPoint kMinErrorWindowSize{30, 6};

// The log is read whole. When it was cut, the modal message box reporting how many lines were kept
// runs before the collection exists, so it comes before the window is inserted anywhere.
std::unique_ptr<TErrorLineCollection> ReadLines(const std::string& logFileName) {
    NasmLog log = ReadNasmLog(logFileName);
    if (log.truncated) tv::MessageBox("\x03" + TruncationMessage(log.lines.size()), tv::mfInformation | tv::mfOKButton);
    return std::make_unique<TErrorLineCollection>(std::move(log.lines));
}

} // namespace

TErrorWindow::TErrorWindow(const tv::TRect& bounds, const std::string& logFileName)
    : tv::TWindow(bounds, "Error information", 0) {
    Options |= tv::ofTileable;
    HelpCtx = hcErrorInformation;

    // The interior is the extent shrunk by one cell on each side. The horizontal bar takes the
    // frame row below it and the vertical bar the frame column to its right. For example, an
    // extent of (0,0)-(60,20) gives an interior of (1,1)-(59,19), a horizontal bar at
    // (1,19)-(59,20) and a vertical bar at (59,1)-(60,19).
    tv::TRect interior = GetExtent();
    interior.Grow(-1, -1);
    auto hScrollBar =
        std::make_unique<tv::TScrollBar>(tv::TRect(interior.a.x, interior.b.y, interior.b.x, interior.b.y + 1));
    auto vScrollBar =
        std::make_unique<tv::TScrollBar>(tv::TRect(interior.b.x, interior.a.y, interior.b.x + 1, interior.b.y));
    auto viewer = std::make_unique<TErrorViewer>(interior, hScrollBar.get(), vScrollBar.get());
    // The viewer follows the window's right and bottom edges when it is resized, and the bars are
    // left to the window's own handling.
    viewer->GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;

    viewer->NewList(ReadLines(logFileName));
    Insert(std::move(hScrollBar));
    Insert(std::move(vScrollBar));
    // The bars go in before the viewer, and the pointer that Insert returns is kept as Viewer.
    Viewer = Insert(std::move(viewer));
    ++Counters().WindowCount;
}

TErrorWindow::~TErrorWindow() { --Counters().WindowCount; }

tv::TPalette TErrorWindow::GetPalette() const { return tv::TPalette("\x10\x11\x12\x13\x14\x15\x16\x17"); }

void TErrorWindow::HandleEvent(tv::TEvent& event) {
    tv::TWindow::HandleEvent(event);
    // Not cleared: every other window closes too.
    if (event.what == tv::evBroadcast && event.message.command == tv::cmCloseAll) Close();
}

void TErrorWindow::SizeLimits(tv::TPoint& min, tv::TPoint& max) {
    tv::TWindow::SizeLimits(min, max);
    // Only the minimum is replaced; the maximum stays whatever the base class gave.
    min = kMinErrorWindowSize;
}

void TErrorWindow::Close() {
    tv::Message(tv::TProgram::Application, tv::evBroadcast, cmErrorWindowClosed, nullptr);
    tv::TWindow::Close();
}

} // namespace kestrel
