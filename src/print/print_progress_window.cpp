/*
 * Draws the print progress dialog and keeps its bar and status row in step with a byte count. The
 * constructor stores the total and shows zero progress. Each UpdateProgress call recomputes the
 * percentage and the bar, repaints only when either has changed, and waits for one event once the
 * count reaches Total. Draw paints the dialog, then overlays the status row and the bar from the
 * stored fields.
 */
#include "print/print_progress_window.hpp"

#include <memory>

#include "tv/app/program.hpp"
#include "tv/controls/static_text.hpp"
#include "tv/draw_buffer.hpp"
#include "tv/view_flags.hpp"

namespace kestrel {

int PrintBarLength(int32_t percent) {
    // Worked values: 6 % gives (6-1)/5+1 = 2 blocks, 50 % gives 10 and 100 % gives 20.
    if (percent < 0 || percent > 100) return 0;
    if (percent <= 5) return 1;
    return (percent - 1) / 5 + 1;
}

TPrintProgressWindow::TPrintProgressWindow(std::string title, int32_t total)
    : THelpDialog(kPrintProgressBounds, std::move(title)) {
    Options |= tv::ofCenterX | tv::ofCenterY;
    // Takes the close icon off the frame, so the window cannot be closed from there while a job
    // runs.
    Flags &= static_cast<uint8_t>(~tv::wfClose);
    Insert(std::make_unique<tv::TStaticText>(kPrintScaleBounds, kPrintScale));
    Total = total;
    // With a Total of 0, this first call already counts as finished, so it repaints and waits for
    // an event.
    UpdateProgress(0);
}

void TPrintProgressWindow::UpdateProgress(int32_t n) {
    Position = n;
    // A Total of 0 gives -1, which makes an empty bar; 250 of 1000 gives 25 %, which is 5 blocks.
    Percent = Total != 0 ? Position * 100 / Total : -1;
    const std::string bar(static_cast<std::size_t>(PrintBarLength(Percent)), kPrintBarBlock);
    const uint16_t finished = Position == Total ? 1 : 0;
    // Thousands of bytes a second each come here; the screen is touched
    // only when what the window shows has changed.
    const bool changed = bar != Bar || finished != Finished;
    Bar = bar;
    Finished = finished;
    if (changed) ShowNow();
    // Every call whose Position equals Total waits again, not only the first.
    if (Finished == 1) WaitForAnyEvent();
}

void TPrintProgressWindow::WaitForAnyEvent() {
    tv::TProgram* app = tv::TProgram::Application;
    if (Finished != 1 || app == nullptr) return;
    tv::TEvent event;
    // GetEvent is repeated while it reports evNothing, so the loop ends on the first real event.
    do app->GetEvent(event);
    while (event.what == tv::evNothing);
}

void TPrintProgressWindow::Draw() {
    THelpDialog::Draw();
    tv::TDrawBuffer status;
    if (Finished == 1)
        status.MoveCStr(0, kPrintCompleted, kPrintCompletedColors);
    else
        status.MoveStr(0, kPrintPleaseWait, kPrintPleaseWaitColor);
    WriteLine(kPrintStatusColumn, kPrintStatusRow, kPrintStatusWidth, 1, status);
    tv::TDrawBuffer bar;
    bar.MoveStr(0, Bar, kPrintBarColor);
    // The width is the bar's own length, so an empty bar writes nothing and no cell beyond the
    // last block is touched.
    WriteLine(kPrintBarColumn, kPrintBarRow, static_cast<int>(Bar.size()), 1, bar);
}

void TPrintProgressWindow::ShowNow() {
    DrawView();
    // Painting is asked for only when the window sits in a group, such as the desktop.
    if (Owner != nullptr && tv::TProgram::Application != nullptr) tv::TProgram::Application->Paint();
}

} // namespace kestrel
