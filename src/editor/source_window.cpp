#include "editor/source_window.hpp"

#include "core/commands.hpp"
#include "core/file_history_link.hpp"
#include "core/help_contexts.hpp"
#include "core/shared_counters.hpp"
#include "editor/editor_globals.hpp"
#include "editor/file_text_editor.hpp"
#include "editor/source_editor.hpp"
#include "editor/window_title.hpp"

namespace kestrel {
namespace {

constexpr tv::TPoint kMinSourceWindowSize{30, 6};

} // namespace

TSourceWindow::TSourceWindow(const tv::TRect& bounds, std::string_view fileName, int number)
    : TTextEditWindow(bounds, number, DeferEditor{}) {
    HelpCtx = hcSourceWindow;
    const FrameParts parts = InsertFrameParts();
    InsertEditor(std::make_unique<TSourceEditor>(parts.editorBounds, parts.hScrollBar, parts.vScrollBar,
                                                 parts.indicator, fileName));
    SharedCounters& counters = Counters();
    ++counters.SourceWindowCount;
    ++counters.WindowCount;
}

TSourceWindow::~TSourceWindow() {
    SharedCounters& counters = Counters();
    --counters.SourceWindowCount;
    --counters.WindowCount;
    // No editor may keep pointing at a clipboard that is gone.
    if (IsClipboardWindow()) Editors().ClipboardEditor = nullptr;
}

TSourceEditor* TSourceWindow::SourceEditor() const { return static_cast<TSourceEditor*>(Editor); }

// The blue window's eight, then the debugger's execution and breakpoint lines.
tv::TPalette TSourceWindow::GetPalette() const { return tv::TPalette("\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x88\x89"); }

std::string TSourceWindow::GetTitle(int maxSize) {
    if (auto fixed = FixedTitle()) return *fixed;
    return SourceWindowTitle(Editor->FileName, CurrentDirectory(), maxSize);
}

void TSourceWindow::SizeLimits(tv::TPoint& min, tv::TPoint& max) {
    TTextEditWindow::SizeLimits(min, max);
    min = kMinSourceWindowSize;
}

void TSourceWindow::HandleEvent(tv::TEvent& event) {
    TTextEditWindow::HandleEvent(event);
    if (State & tv::sfFocused) Counters().EditorFocused = 1;
    if (event.what != tv::evBroadcast) return;
    switch (event.message.command) {
    case tv::cmCloseAll:
        // The broadcast goes on to the other windows.
        Close();
        break;
    case tv::cmSaveAll:
        if (!IsClipboardWindow()) Editor->Save();
        break;
    case cmFindFileWindow: {
        // Clearing the event tells the sender which window holds the file.
        const auto* name = static_cast<const std::string*>(event.message.infoPtr);
        if (name != nullptr && !Editor->FileName.empty() && ExpandFileName(*name) == Editor->FileName)
            ClearEvent(event);
        break;
    }
    default: break;
    }
}

void TSourceWindow::Close() {
    // A new file's name that was never saved leads to no file to reopen.
    if (!IsClipboardWindow() && !Editor->FileName.empty() && Editor->DiskStamp) {
        if (FileHistoryLink* history = FileHistorySlot::Current()) history->RememberFile(Editor->FileName);
    }
    TTextEditWindow::Close();
}

} // namespace kestrel
