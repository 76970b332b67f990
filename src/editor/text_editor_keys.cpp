// Turning input into editing: key conversion through the key tables, and the
// dispatcher with its common steps for mouse, keys, commands and scroll bars.

#include <algorithm>

#include "editor/editor_commands.hpp"
#include "editor/key_tables.hpp"
#include "editor/text_editor.hpp"
#include "tv/app/program.hpp"
#include "tv/controls/scroll_bar.hpp"
#include "tv/keys.hpp"

namespace kestrel {
namespace {

// The keypad's cursor block: Home .. PgDn.
constexpr uint8_t kKeypadFirstScan = 0x47;
constexpr uint8_t kKeypadLastScan = 0x51;

// Whether a Shift key is held: the event's own state for keys and the mouse,
// the keyboard's current state for commands from menus and the status line.
bool ShiftHeld(const tv::TEvent& event) {
    if (event.what == tv::evKeyDown) return (event.keyDown.controlKeyState & tv::kbShift) != 0;
    if (event.what & tv::evMouse) return (event.mouse.controlKeyState & tv::kbShift) != 0;
    if (tv::TProgram::Application != nullptr)
        return (tv::TProgram::Application->Events().ShiftState() & tv::kbShift) != 0;
    return false;
}

} // namespace

void TTextEditor::ConvertEvent(tv::TEvent& event) {
    if (event.what != tv::evKeyDown) return;
    // Shift with a keypad key is the cursor key, so that it selects instead of typing a digit.
    const uint8_t scan = event.keyDown.ScanCode();
    if ((event.keyDown.controlKeyState & tv::kbShift) && scan >= kKeypadFirstScan && scan <= kKeypadLastScan)
        event.keyDown.keyCode &= 0xFF00;
    uint16_t key = event.keyDown.keyCode;
    if (KeyPrefix != 0) key = FoldPrefixedKey(key);
    const uint16_t command = ScanKeyTable(KeyTable(KeyPrefix), key);
    KeyPrefix = 0;
    if (command == 0) return; // an unbound key after a prefix is an ordinary key
    if ((command & 0xFF00) == kPrefixCommand) {
        KeyPrefix = command & 0x00FF;
        ClearEvent(event);
        return;
    }
    event.what = tv::evCommand;
    event.message.command = command;
    event.message.infoPtr = nullptr;
}

bool TTextEditor::IsDispatchedCommand(uint16_t command) {
    switch (command) {
    case tv::cmCut:
    case tv::cmCopy:
    case tv::cmPaste:
    case tv::cmUndo:
    case tv::cmClear: return true;
    default:
        return (command >= cmCaretToViewBottom && command <= cmTab) ||
               (command >= cmMoveCharLeft && command <= cmHideSelection);
    }
}

constexpr int kWheelLines = 3;

void TTextEditor::HandleEvent(tv::TEvent& event) {
    tv::TView::HandleEvent(event);
    const bool shift = ShiftHeld(event);
    ConvertEvent(event);
    const bool centerCaret = !CaretVisible();
    uint8_t selectMode = Selecting || shift ? selExtend : 0;

    switch (event.what) {
    case tv::evMouseDown:
        if (event.mouse.eventFlags & tv::meDoubleClick) selectMode |= selLines;
        TrackMouse(event, selectMode);
        ClearEvent(event);
        break;
    case tv::evMouseWheel:
        // The wheel scrolls the view three lines a notch; the caret stays.
        ScrollTo(ScrollOfs.x, ScrollOfs.y + (event.mouse.wheel == tv::mwUp ? -kWheelLines : kWheelLines));
        ClearEvent(event);
        break;
    case tv::evKeyDown:
        if (event.keyDown.CharCode() >= 32) {
            TypeChar(event.keyDown.CharCode(), centerCaret);
            ClearEvent(event);
        }
        break;
    case tv::evCommand: {
        const uint16_t command = event.message.command;
        if (command == cmFind || command == cmReplace || command == cmSearchAgain) {
            if (command == cmFind)
                FindCmd();
            else if (command == cmReplace)
                ReplaceCmd();
            else
                DoSearchReplace();
            ClearEvent(event);
        } else if (IsDispatchedCommand(command)) {
            if (command == cmCopyWord) selectMode = selExtend;
            if (command == cmScrollDown || command == cmScrollUp) selectMode = 0;
            Lock();
            ExecuteCommand(command, selectMode);
            TrackCaret(centerCaret);
            if (command != cmNewLine && command != cmDeleteCharLeft && command != cmTab && Modified)
                TrimTrailingBlanks(selectMode);
            Unlock();
            ClearEvent(event);
        }
        break;
    }
    case tv::evBroadcast:
        if (event.message.command == tv::cmScrollBarChanged) ScrollBarChanged(event);
        break;
    case tv::evPaste:
        if (event.paste) InsertPaste(*event.paste, centerCaret);
        ClearEvent(event);
        break;
    default: break;
    }
}

void TTextEditor::TrackMouse(tv::TEvent& event, uint8_t selectMode) {
    do {
        Lock();
        if (event.what == tv::evMouseAuto) {
            // Held still outside the view: scroll towards the mouse.
            const tv::TPoint m = MakeLocal(event.mouse.where);
            tv::TPoint d = ScrollOfs;
            if (m.x < 0)
                --d.x;
            else if (m.x >= Size.x)
                ++d.x;
            if (m.y < 0)
                --d.y;
            else if (m.y >= Size.y)
                ++d.y;
            ScrollTo(d.x, d.y);
        }
        SetCaret(MouseOffset(event.mouse.where), selectMode);
        selectMode |= selExtend;
        Unlock();
    } while (MouseEvent(event, tv::evMouseMove | tv::evMouseAuto));
}

void TTextEditor::ScrollBarChanged(tv::TEvent& event) {
    auto* bar = static_cast<tv::TScrollBar*>(event.message.infoPtr);
    if (bar == nullptr || (bar != HScrollBar && bar != VScrollBar)) return;
    int& coordinate = bar == HScrollBar ? ScrollOfs.x : ScrollOfs.y;
    if (bar->Value != coordinate) {
        coordinate = bar->Value;
        Update(ufView);
    }
    ClearEvent(event);
}

uint16_t TTextEditor::MouseOffset(tv::TPoint where) {
    tv::TPoint m = MakeLocal(where);
    m.x = std::max(0, std::min(m.x, Size.x - 1));
    m.y = std::max(0, std::min(m.y, Size.y - 1));
    return OffsetAtColumn(MoveLines(CacheLineOfs, m.y + ScrollOfs.y - CacheLine), m.x + ScrollOfs.x);
}

} // namespace kestrel
