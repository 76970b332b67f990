// The editing commands that the key tables produce: caret moves, deletions,
// new line with auto-indent, trailing-blank trimming, tab stops, word copy,
// line scrolling, go to line, modes, and typed characters.

#include <algorithm>
#include <charconv>

#include "editor/editor_commands.hpp"
#include "editor/editor_dialog_codes.hpp"
#include "editor/editor_globals.hpp"
#include "editor/text_editor.hpp"

namespace kestrel {
namespace {

// The largest line number that go to line accepts.
constexpr int kMaxGoToLine = 9999;
// Tab stops beyond this ruler position are never reached by inserting blanks.
constexpr int kMaxTabPosition = 255;

// Only spaces and tabs count as indentation to copy for auto-indent.
bool IsIndentChar(uint8_t c) { return c == ' ' || c == '\t'; }

} // namespace

// selectMode is passed to every caret move, so the same command can either move the caret or
// extend the selection.
void TTextEditor::ExecuteCommand(uint16_t command, uint8_t selectMode) {
    const int height = Size.y;
    switch (command) {
    case tv::cmCut: ClipCut(); break;
    case tv::cmCopy: ClipCopy(); break;
    case tv::cmPaste: ClipPaste(); break;
    case tv::cmUndo: Undo(); break;
    case tv::cmClear: DeleteSelection(); break;

    case cmCaretToViewBottom: SetCaret(MoveLines(CaretOfs, ScrollOfs.y + height - CaretPos.y - 1), selectMode); break;
    case cmCaretToViewTop: SetCaret(MoveLines(CaretOfs, ScrollOfs.y - CaretPos.y), selectMode); break;
    case cmToggleAutoIndent:
        AutoIndent = !AutoIndent;
        Update(ufCaret | ufView);
        break;
    case cmGotoLine: GoToLineNumber(selectMode); break;
    case cmScrollDown: ScrollLineDown(); break;
    case cmScrollUp: ScrollLineUp(); break;
    case cmCopyWord: CopyWordToClipboard(); break;
    case cmTabSettings: TabSettingsCmd(); break;
    case cmTab: TabToStop(selectMode); break;

    case cmMoveCharLeft: SetCaret(PrevCharOf(CaretOfs), selectMode); break;
    case cmMoveCharRight: SetCaret(NextCharOf(CaretOfs), selectMode); break;
    case cmMoveWordLeft: SetCaret(WordLeftOf(CaretOfs), selectMode); break;
    case cmMoveWordRight: SetCaret(WordRightOf(CaretOfs), selectMode); break;
    case cmMoveLineStart: SetCaret(LineStartOf(CaretOfs), selectMode); break;
    case cmMoveLineEnd: SetCaret(LineEndOf(CaretOfs), selectMode); break;
    case cmMoveLineUp: SetCaret(MoveLines(CaretOfs, -1), selectMode); break;
    case cmMoveLineDown: SetCaret(MoveLines(CaretOfs, 1), selectMode); break;
    // Page moves go height - 1 lines, so with height 25 a page is 24 lines and one line stays on
    // screen from the previous page.
    case cmMovePageUp: SetCaret(MoveLines(CaretOfs, 1 - height), selectMode); break;
    case cmMovePageDown: SetCaret(MoveLines(CaretOfs, height - 1), selectMode); break;
    case cmMoveTextStart: SetCaret(0, selectMode); break;
    case cmMoveTextEnd: SetCaret(TextLen, selectMode); break;

    case cmNewLine: NewLine(selectMode); break;
    case cmDeleteCharLeft: DeleteRange(PrevCharOf(CaretOfs), CaretOfs, true); break;
    case cmDeleteCharRight: DeleteRange(CaretOfs, NextCharOf(CaretOfs), true); break;
    case cmDeleteWord: DeleteRange(CaretOfs, WordRightOf(CaretOfs), false); break;
    case cmDeleteToLineStart: DeleteRange(LineStartOf(CaretOfs), CaretOfs, false); break;
    case cmDeleteToLineEnd: DeleteRange(CaretOfs, LineEndOf(CaretOfs), false); break;
    case cmDeleteLine: DeleteRange(LineStartOf(CaretOfs), NextLineOf(CaretOfs), false); break;
    case cmToggleOverwrite: ToggleOverwrite(); break;
    case cmStartSelection: StartSelection(); break;
    case cmHideSelection: HideSelection(); break;
    default: break;
    }
}

void TTextEditor::TypeChar(uint8_t c, bool centerCaret) {
    // Counts only the line's bytes without its break; the refusal starts above 252, so typing can
    // make lines of at most 253 bytes.
    if (LineEndOf(CaretOfs) - LineStartOf(CaretOfs) > kMaxTypedLineLen) {
        AskEditorDialog(dlgLineTooLong);
        return;
    }
    Lock();
    // In overwrite mode the byte under the caret is added to the empty selection, so the insertion
    // replaces it; at line end nothing is overwritten and the character is inserted.
    if (Overwrite && !HasSelection() && CaretOfs != LineEndOf(CaretOfs)) SelEnd = NextCharOf(CaretOfs);
    const char ch = static_cast<char>(c);
    InsertText({&ch, 1}, false);
    TrackCaret(centerCaret);
    Unlock();
}

void TTextEditor::NewLine(uint8_t selectMode) {
    // The line start is taken first; trimming only removes bytes after it, so it stays valid.
    const uint16_t lineStart = LineStartOf(CaretOfs);
    TrimTrailingBlanks(selectMode);
    uint16_t indentEnd = lineStart;
    while (indentEnd < CaretOfs && IsIndentChar(CharAt(indentEnd))) ++indentEnd;
    const std::string indent = TextRange(lineStart, indentEnd);
    // If the break does not fit, the indent is not added and the caret stays put.
    if (!InsertText(kLineBreak, false)) return;
    if (AutoIndent) InsertText(indent, false);
    // The half before the break loses its trailing blanks too.
    const uint16_t lenBefore = TextLen;
    const uint16_t back = CaretOfs;
    SetCaret(MoveLines(CaretOfs, -1), 0);
    TrimTrailingBlanks(selectMode);
    SetCaret(static_cast<uint16_t>(back - (lenBefore - TextLen)), 0);
}

void TTextEditor::TrimTrailingBlanks(uint8_t selectMode) {
    const uint16_t caret = CaretOfs;
    const uint16_t lineEnd = LineEndOf(caret);
    const uint16_t lineStart = LineStartOf(caret);
    uint16_t p = lineEnd;
    while (p > lineStart && CharAt(static_cast<uint16_t>(p - 1)) == ' ') --p;
    if (p != lineEnd) {
        SetSelection(p, lineEnd, false);
        DeleteSelection();
    }
    // If the caret was inside the deleted blanks, its old offset may be past the new line end, so
    // the smaller offset is used.
    SetCaret(std::min(caret, CaretOfs), selectMode);
}

void TTextEditor::TabToStop(uint8_t selectMode) {
    const int rulerLen = static_cast<int>(TabRuler.size());
    // CaretPos.x counts from 0; the loop advances to the next non-blank ruler position. With the
    // default ruler and the caret at column 7, k goes 9 then 10, and 10 - 7 - 1 = 2 blanks put the
    // caret at column 9, the tenth position.
    int k = CaretPos.x + 2; // 1-based ruler position after the caret's column
    while (k < rulerLen && TabRuler[static_cast<std::size_t>(k - 1)] == ' ') ++k;
    const auto toNextLineStart = [&] { SetCaret(LineStartOf(MoveLines(CaretOfs, 1)), selectMode); };
    if (!Overwrite) {
        // With no stop within reach, the caret goes to the start of the next line instead of
        // inserting blanks.
        if (k > kMaxTabPosition || k > rulerLen)
            toNextLineStart();
        else
            InsertText(std::string(static_cast<std::size_t>(k - CaretPos.x - 1), ' '), false);
        return;
    }
    // In overwrite mode the caret moves over existing bytes rather than inserting; a stop past the
    // line's byte count sends it to the next line.
    const int lineBytes = LineEndOf(CaretOfs) - LineStartOf(CaretOfs);
    if (k > lineBytes || k > rulerLen) {
        toNextLineStart();
        return;
    }
    uint16_t p = CaretOfs;
    for (int i = 0; i < k - CaretPos.x - 1 && p < TextLen; ++i) p = NextCharOf(p);
    SetCaret(p, selectMode);
}

void TTextEditor::CopyWordToClipboard() {
    const uint16_t lineEnd = LineEndOf(CaretOfs);
    if (CaretOfs == lineEnd || CharAt(CaretOfs) == ' ') return;
    StartSelection();
    while (CharAt(NextCharOf(CaretOfs)) > ' ' && CaretOfs < lineEnd) SetCaret(NextCharOf(CaretOfs), selExtend);
    SetCaret(NextCharOf(CaretOfs), selExtend);
    ClipCopy();
}

void TTextEditor::ToggleOverwrite() {
    Overwrite = !Overwrite;
    // The cursor shape follows the mode.
    SetState(tv::sfCursorIns, !GetState(tv::sfCursorIns));
}

void TTextEditor::ScrollLineDown() {
    const uint16_t back = CaretOfs;
    const int line = CaretPos.y;
    // Puts the caret on the line just below the view so that tracking scrolls it into view, then
    // restores it. If the view now starts past the caret's old line, the caret goes one line down
    // so it stays visible.
    SetCaret(MoveLines(back, ScrollOfs.y + Size.y - line), 0);
    TrackCaret(false);
    SetCaret(line >= ScrollOfs.y ? back : MoveLines(back, 1), 0);
}

void TTextEditor::ScrollLineUp() {
    const uint16_t back = CaretOfs;
    const int line = CaretPos.y;
    // The mirror of ScrollLineDown: the line just above the view is tracked, and a caret now below
    // the view moves up one line.
    SetCaret(MoveLines(back, ScrollOfs.y - line - 1), 0);
    TrackCaret(false);
    SetCaret(line < ScrollOfs.y + Size.y ? back : MoveLines(back, -1), 0);
}

void TTextEditor::GoToLineNumber(uint8_t selectMode) {
    // The dialog edits JumpLineText, so the last entry is offered again next time.
    if (AskEditorDialog(dlgGoToLine, &JumpLineText) == tv::cmCancel) return;
    std::string_view text = JumpLineText;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The text after leading blanks must be a whole number with nothing after it; a '-' sign
    // parses but is rejected as n <= 0.
    if (error != std::errc{} || end != text.data() + text.size()) return;
    // Entry is 1-based and CaretPos.y 0-based: entering 12 moves 11 lines from offset 0, and
    // entering the current line does nothing.
    if (n > 0 && n <= kMaxGoToLine && n != CaretPos.y + 1) {
        SetCaret(0, selectMode);
        SetCaret(MoveLines(0, n - 1), selectMode);
    }
}

} // namespace kestrel
