/*
 * A scrolling list of log lines with a highlighted Current line. NewList takes ownership of the
 * lines and sets the scroll limits. Draw asks FormatItem for each visible row, which uses GetText
 * and GetItemColor. HandleEvent moves Current by key or mouse, redraws or passes the event on to
 * TScroller, and then KeepCurrentVisible pulls Current back into the visible rows. Enter and a
 * double click call GoToError, which parses the line for a file and a line number.
 */
#include "assemble/views/error_viewer.hpp"

#include "assemble/assembler_run.hpp"
#include "assemble/error_location.hpp"
#include "assemble/source_line.hpp"
#include "tv/controls/scroll_bar.hpp"
#include "tv/keys.hpp"
#include "tv/text/name_text.hpp"
#include "util/file_exists.hpp"

#include <algorithm>
#include <limits>

namespace kestrel {

namespace {

// Direct screen attributes: bright white on magenta, black on cyan.
constexpr uint8_t kCurrentLineAttr = 0x5F;
constexpr uint8_t kLineAttr = 0x30;
// The least the list scrolls sideways; a longer line widens it to its end.
constexpr std::size_t kMinScrollColumns = 255;

// The sideways range is the longest line, at least 255 and capped at int's maximum; lines of 10
// and 300 characters give 300.
int ScrollColumns(const TErrorLineCollection& lines) {
    std::size_t widest = kMinScrollColumns;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    return static_cast<int>(std::min<std::size_t>(widest, std::numeric_limits<int>::max()));
}

} // namespace

TErrorViewer::TErrorViewer(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar)
    : tv::TScroller(bounds, hScrollBar, vScrollBar) {
    // Either bar may be null and is then skipped.
    for (tv::TScrollBar* bar : {hScrollBar, vScrollBar}) {
        if (bar == nullptr) continue;
        bar->Options &= static_cast<uint16_t>(~tv::ofPreProcess);
        bar->Options |= tv::ofPostProcess;
    }
}

uint8_t TErrorViewer::GetItemColor(std::int32_t n) { return n == Current ? kCurrentLineAttr : kLineAttr; }

void TErrorViewer::FormatItem(std::int32_t n, tv::TDrawBuffer& b) {
    // The log names files as the disk does (UTF-8); the jump reads the line
    // as it stands, the screen shows it in its own characters.
    const std::string text = tv::ShownName(GetText(n));
    // Delta.x is clamped to zero and to the text's length so substr cannot throw; a line shorter
    // than the scroll shows blank.
    const auto scrolled = std::min(text.size(), static_cast<size_t>(std::max(Delta.x, 0)));
    const uint8_t color = GetItemColor(n);
    // The row is blanked first, so a short line leaves none of the previous row's characters.
    b.MoveChar(0, ' ', color, Size.x);
    b.MoveBuf(0, std::string_view(text).substr(scrolled), color, Size.x);
}

std::string TErrorViewer::GetText(std::int32_t n) {
    // Rows past the list and a null list read as empty, so they draw blank and GoToError finds
    // nothing in them.
    if (!Lines || n < 0 || n >= static_cast<std::int32_t>(Lines->size())) return {};
    return (*Lines)[static_cast<size_t>(n)];
}

void TErrorViewer::NewList(std::unique_ptr<TErrorLineCollection> lines) {
    Lines = std::move(lines);
    if (!Lines) return;
    // A null list keeps the old limits and skips the redraw.
    SetLimit(ScrollColumns(*Lines), static_cast<int>(Lines->size()));
    DrawView();
}

void TErrorViewer::Draw() {
    tv::TDrawBuffer b;
    for (int row = 0; row < Size.y; ++row) {
        // Delta.y + row may pass the list's end; GetText then gives an empty row.
        FormatItem(Delta.y + row, b);
        WriteLine(0, row, Size.x, 1, b);
    }
}

void TErrorViewer::GoToError(std::int32_t n) {
    const std::string directory = AssemblyDirectory();
    const auto location = ParseErrorLocation(
        GetText(n), [&](const std::string& name) { return FileExists(ResolveLogFileName(name, directory)); });
    if (location) ShowSourceLine(ResolveLogFileName(location->fileName, directory), location->line);
}

// Moves Current for a key; answers whether the key was consumed.
bool TErrorViewer::MoveCurrent(const tv::TEvent& event, std::int32_t old) {
    // A page moves one less than the visible rows, keeping one row in view; with 10 rows it moves
    // 9.
    const int page = Size.y - 1;
    switch (event.keyDown.keyCode) {
    case tv::kbUp: --Current; break;
    case tv::kbDown: ++Current; break;
    case tv::kbPgUp: Current -= page; break;
    case tv::kbPgDn: Current += page; break;
    case tv::kbCtrlPgUp: Current = 0; break;
    case tv::kbCtrlPgDn: Current = Limit.y - 1; break;
    case tv::kbEnter: GoToError(Current); break;
    default: break;
    }
    // On an empty list Limit.y is 0, so the two clamps leave Current at -1.
    if (Current < 0) Current = 0;
    if (Current >= Limit.y) Current = Limit.y - 1;
    // Enter and unknown keys leave Current unchanged, so their event stays uncleared for
    // TScroller.
    if (Current == old) return false;
    // Scrolls just enough to bring Current in: to the top row when above the view, to the bottom
    // row when below.
    if (Current < Delta.y)
        ScrollTo(Delta.x, Current);
    else if (Current >= Delta.y + Size.y)
        ScrollTo(Delta.x, Current - Size.y + 1);
    return true;
}

void TErrorViewer::KeepCurrentVisible() {
    const std::int32_t before = Current;
    // After a scroll by bar or key, Current moves into the visible rows; with Delta.y 20, Size.y
    // 10 and Current 5 it becomes 20.
    if (Current < Delta.y) Current = Delta.y;
    if (Current >= Delta.y + Size.y) Current = Delta.y + Size.y - 1;
    if (Current != before) DrawView();
}

void TErrorViewer::HandleEvent(tv::TEvent& event) {
    const std::int32_t old = Current;
    if (event.what == tv::evKeyDown) {
        if (MoveCurrent(event, old)) ClearEvent(event);
    } else if (event.what == tv::evMouseDown) {
        if (!GetState(tv::sfSelected)) Select();
        // The clicked row becomes Current, counted in list lines from the top of the view.
        Current = Delta.y + MakeLocal(event.mouse.where).y;
        if (event.mouse.eventFlags & tv::meDoubleClick) GoToError(Current);
        ClearEvent(event);
    }
    // A consumed event only redraws for the new Current; any other event goes to TScroller, which
    // does the scrolling.
    if (event.what == tv::evNothing)
        DrawView();
    else
        tv::TScroller::HandleEvent(event);
    KeepCurrentVisible();
}

} // namespace kestrel
