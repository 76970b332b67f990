/*
 * Builds a window around a file editor. The public constructor delegates to a frame-only
 * constructor, then inserts a horizontal scroll bar, the standard vertical scroll bar and a
 * line:column indicator, and last the editor, which is given pointers to all three. The title is
 * "Clipboard" or "Untitled" when FixedTitle returns one, otherwise the editor's file name; a
 * cmUpdateTitle broadcast redraws the frame that shows it. Closing the clipboard's window only
 * hides it and lowers the shared window count.
 */
#include "editor/text_edit_window.hpp"

#include "core/commands.hpp"
#include "core/shared_counters.hpp"
#include "editor/file_text_editor.hpp"
#include "editor/line_col_indicator.hpp"
#include "editor/window_title.hpp"
#include "tv/controls/scroll_bar.hpp"
#include "tv/text/name_text.hpp"
#include "tv/windows/frame.hpp"

namespace kestrel {
namespace {

// SizeLimits enforces this width; at width 23 the horizontal scroll bar spans columns 18 to 21,
// three cells beside the indicator.
constexpr int kMinEditWindowWidth = 23;
// The horizontal scroll bar leaves the frame's left part to the indicator.
constexpr int kHScrollBarLeft = 18;
constexpr int kIndicatorLeft = 2;
constexpr int kIndicatorRight = 16;

} // namespace

TTextEditWindow::TTextEditWindow(const tv::TRect& bounds, int number, DeferEditor) : tv::TWindow(bounds, {}, number) {}

TTextEditWindow::TTextEditWindow(const tv::TRect& bounds, std::string_view fileName, int number)
    : TTextEditWindow(bounds, number, DeferEditor{}) {
    // The frame parts must exist before the editor, whose constructor takes pointers to them.
    const FrameParts parts = InsertFrameParts();
    InsertEditor(std::make_unique<TFileTextEditor>(parts.editorBounds, parts.hScrollBar, parts.vScrollBar,
                                                   parts.indicator, fileName));
}

TTextEditWindow::FrameParts TTextEditWindow::InsertFrameParts() {
    FrameParts parts{};
    // The bar sits on the bottom frame row from column 18 up to Size.x - 2, leaving the last frame
    // cells free.
    parts.hScrollBar =
        Insert(std::make_unique<tv::TScrollBar>(tv::TRect{kHScrollBarLeft, Size.y - 1, Size.x - 2, Size.y}));
    // The keyboard stays with the editor.
    parts.vScrollBar = StandardScrollBar(tv::sbVertical);
    parts.indicator =
        Insert(std::make_unique<TLineColIndicator>(tv::TRect{kIndicatorLeft, Size.y - 1, kIndicatorRight, Size.y}));
    // The extent shrunk by one cell on every side is the area inside the frame.
    parts.editorBounds = GetExtent();
    parts.editorBounds.Grow(-1, -1);
    return parts;
}

void TTextEditWindow::InsertEditor(std::unique_ptr<TFileTextEditor> editor) { Editor = Insert(std::move(editor)); }

bool TTextEditWindow::IsClipboardWindow() const { return Editor != nullptr && Editor->IsClipboard(); }

std::optional<std::string> TTextEditWindow::FixedTitle() const {
    if (IsClipboardWindow()) return std::string(kClipboardTitle);
    if (Editor == nullptr || Editor->FileName.empty()) return std::string(kUntitledTitle);
    return std::nullopt;
}

// The frame calls this to draw its title, so a fixed title takes precedence over the file name as
// ShownName renders it.
std::string TTextEditWindow::GetTitle(int) { return FixedTitle().value_or(tv::ShownName(Editor->FileName)); }

void TTextEditWindow::HandleEvent(tv::TEvent& event) {
    tv::TWindow::HandleEvent(event);
    // The frame draws the title from GetTitle, so redrawing it shows a changed name; the broadcast
    // is then cleared as handled.
    if (event.what == tv::evBroadcast && event.message.command == cmUpdateTitle) {
        if (Frame != nullptr) Frame->DrawView();
        ClearEvent(event);
    }
}

void TTextEditWindow::SizeLimits(tv::TPoint& min, tv::TPoint& max) {
    tv::TWindow::SizeLimits(min, max);
    min.x = kMinEditWindowWidth;
}

void TTextEditWindow::Close() {
    // Hiding keeps the clipboard editor, which ClipCopy and ClipPaste reach through
    // Editors().ClipboardEditor, in place, while the window count drops as if the window had
    // closed.
    if (IsClipboardWindow()) {
        Hide();
        --Counters().WindowCount;
    } else {
        tv::TWindow::Close();
    }
}

} // namespace kestrel
