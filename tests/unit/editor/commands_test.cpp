// The editing commands through the dispatcher, as the keys and menus send
// them: typed characters, new line, tabs, trimming, moves, deletions,
// scrolling, go to line, word copy and the scroll bars.

#include "editor/editor_commands.hpp"
#include "editor/editor_dialog_codes.hpp"
#include "editor/line_col_indicator.hpp"
#include "tv/controls/scroll_bar.hpp"
#include "tv/keys.hpp"
#include "unit/editor/editor_test_support.hpp"

namespace kestrel::test {
namespace {

// A handled event is cleared to evNothing, so the expectation catches any command the editor left
// untaken.
void Command(TTextEditor& e, uint16_t command) {
    tv::TEvent ev = tv::TEvent::Command(command);
    e.HandleEvent(ev);
    EXPECT_EQ(ev.what, tv::evNothing) << "command " << command << " was not taken";
}

// Unlike Command, Press does not check that the key was taken.
void Press(TTextEditor& e, uint16_t key, uint16_t shift = 0) {
    tv::TEvent ev = tv::TEvent::Key(key, shift);
    e.HandleEvent(ev);
}

void TypeKeys(TTextEditor& e, std::string_view text) {
    // Each char goes through uint8_t, so bytes above 0x7F become key codes 128 to 255 and not
    // negative values.
    for (char c : text) Press(e, static_cast<uint8_t>(c));
}

// The text is given with a "|" at the caret; ParseCaret splits it into the text and the caret
// offset.
std::unique_ptr<TFileTextEditor> EditorAt(std::string_view marked, tv::TRect bounds = SmallView()) {
    const CaretText t = ParseCaret(marked);
    auto e = MakeFileEditor(t.text, bounds);
    e->SetCaret(t.caret, 0);
    return e;
}

// ---- typed characters ------------------------------------------------------

TEST_F(EditorTest, TypedCharactersInsertAtTheCaret) {
    auto e = EditorAt("ab|c");
    // A byte above 127 is inserted as it is, just like an ASCII letter.
    TypeKeys(*e, "X\xB0");
    EXPECT_EQ(MarkCaret(*e), "abX\xB0|c");
}

// 253 bytes is the limit: the typed character is refused with dlgLineTooLong, and in overwrite
// mode too, even though replacing a character would not make the line longer.
TEST_F(EditorTest, ALineOf253BytesRefusesATypedCharacter) {
    auto e = EditorAt(std::string(253, 'a') + "|\r\nnext");
    Press(*e, 'b');
    EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgLineTooLong});
    EXPECT_EQ(e->LineEndOf(0), 253);
    e->Overwrite = true;
    e->SetCaret(0, 0);
    Press(*e, 'b');
    EXPECT_EQ(dialogs_.Codes(), (std::vector<uint16_t>{dlgLineTooLong, dlgLineTooLong}));
    EXPECT_EQ(e->CharAt(0), 'a');
}

// 252 plus one typed byte reaches 253, which is still accepted without a dialog.
TEST_F(EditorTest, ALineOf252BytesTakesOneMore) {
    auto e = EditorAt(std::string(252, 'a') + "|");
    Press(*e, 'b');
    EXPECT_TRUE(dialogs_.requests.empty());
    EXPECT_EQ(e->TextLen, 253);
}

// With Ins, x and y replace a and b, and z is inserted before the CR LF so the line break is never
// overwritten.
TEST_F(EditorTest, OverwriteReplacesTheCharacterUnderTheCaretButNotTheLineBreak) {
    auto e = EditorAt("|ab\r\ncd");
    Press(*e, tv::kbIns);
    EXPECT_TRUE(e->Overwrite);
    EXPECT_TRUE(e->GetState(tv::sfCursorIns));
    TypeKeys(*e, "xyz");
    EXPECT_EQ(MarkCaret(*e), "xyz|\r\ncd");
}

// ---- new line ----------------------------------------------------------------

struct NewLineCase {
    const char* name;
    const char* before;
    bool autoIndent;
    const char* after;
};

class NewLineTest : public EditorTest, public ::testing::WithParamInterface<NewLineCase> {};

// The view is 40 columns wide, so the new line never has to scroll sideways.
TEST_P(NewLineTest, SplitsTheLine) {
    const NewLineCase& c = GetParam();
    auto e = EditorAt(c.before, {0, 0, 40, 10});
    e->AutoIndent = c.autoIndent;
    Press(*e, tv::kbEnter);
    EXPECT_EQ(MarkCaret(*e), c.after);
}

// Enter removes trailing blanks from both halves of the split line, auto-indent copies the leading
// blanks and tabs, and blanks on either side of the caret are dropped while tabs stay.
INSTANTIATE_TEST_SUITE_P(Commands, NewLineTest,
                         ::testing::Values(NewLineCase{"BothHalvesLoseTrailingBlanks", "mov ax, |bx   ", false,
                                                       "mov ax,\r\n|bx"},
                                           NewLineCase{"AutoIndentCopiesBlanksAndTabs", " \t mov ax, |bx   ", true,
                                                       " \t mov ax,\r\n \t |bx"},
                                           NewLineCase{"AtTheLineEnd", "  nop|", true, "  nop\r\n  |"},
                                           NewLineCase{"InsideTheIndentation", "  |  nop", true, "\r\n  |  nop"},
                                           NewLineCase{"CaretInTrailingBlanks", "nop  |  ", false, "nop\r\n|"},
                                           NewLineCase{"TabsAreNotTrimmed", "nop\t|x", false, "nop\t\r\n|x"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- trailing blanks ------------------------------------------------------------

TEST_F(EditorTest, ArrivingOnALineOfAModifiedTextTrimsItsTrailingBlanks) {
    // Modified is set by hand because the parsed text starts unmodified; moving up onto "abc   "
    // trims it, and offset 5 is then the start of "xyz" (3 letters plus CR LF).
    auto e = EditorAt("abc   \r\n|xyz");
    e->Modified = true;
    Press(*e, tv::kbUp);
    EXPECT_EQ(MarkCaret(*e), "|abc\r\nxyz");
    e->SetCaret(5, 0);
    Press(*e, tv::kbEnd);
    EXPECT_EQ(MarkCaret(*e), "abc\r\nxyz|");
}

// The same move with Modified false leaves the blanks in place.
TEST_F(EditorTest, AnUnmodifiedTextKeepsItsTrailingBlanks) {
    auto e = EditorAt("abc   \r\n|xyz");
    Press(*e, tv::kbUp);
    EXPECT_EQ(e->Text(), "abc   \r\nxyz");
}

TEST_F(EditorTest, TypingDoesNotTrim) {
    auto e = EditorAt("abc|");
    TypeKeys(*e, "  ");
    EXPECT_EQ(MarkCaret(*e), "abc  |");
}

TEST_F(EditorTest, ACaretInsideTheRemovedBlanksEndsAtTheLineEnd) {
    // The caret sits between the blanks; after trimming it is clamped to the new end of the line.
    auto e = EditorAt("ab\r\ncd  |  ");
    e->Modified = true;
    Press(*e, tv::kbRight);
    EXPECT_EQ(MarkCaret(*e), "ab\r\ncd|");
}

// ---- tabs ---------------------------------------------------------------------

struct TabCase {
    // ruler is the tab ruler string to use, and after is the expected text with the caret marked.
    const char* name;
    std::string before;
    bool overwrite;
    std::string ruler;
    std::string after;
};

class TabTest : public EditorTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabTest, FollowsTheRuler) {
    const TabCase& c = GetParam();
    auto e = EditorAt(c.before, {0, 0, 80, 10});
    e->Overwrite = c.overwrite;
    e->TabRuler = c.ruler;
    Press(*e, tv::kbTab);
    EXPECT_EQ(MarkCaret(*e), c.after);
}

// With the default ruler, three blanks from column 6 and five from column 4 both reach column 9,
// so a tab on a stop goes on to the next one; past the last stop, or with an empty ruler, the
// caret moves to the start of the next line, or to the start of the line on the last line; with
// ruler "  x" it reaches column 2, under the x; in overwrite mode the caret moves without
// inserting.
INSTANTIATE_TEST_SUITE_P(
    Commands, TabTest,
    ::testing::Values(TabCase{"FromColumnOneInsertsFourBlanks", "|x", false, DefaultTabRuler(), "    |x"},
                      TabCase{"ToTheNextStop", "abcdef|", false, DefaultTabRuler(), "abcdef   |"},
                      TabCase{"OnAStop", "abcd|", false, DefaultTabRuler(), "abcd     |"},
                      TabCase{"FromColumnSeventyToTheNextLine", std::string(69, 'a') + "|\r\nb", false,
                              DefaultTabRuler(), std::string(69, 'a') + "\r\n|b"},
                      TabCase{"OnTheLastLineToItsStart", "ab|", false, "", "|ab"},
                      TabCase{"EmptyRulerToTheNextLine", "a|b\r\ncd", false, "", "ab\r\n|cd"},
                      TabCase{"OwnRuler", "|x", false, "  x", "  |x"},
                      TabCase{"OverwriteMovesOverText", "|abcdefgh", true, DefaultTabRuler(), "abcd|efgh"},
                      TabCase{"OverwritePastTheLineEnd", "|ab\r\ncd", true, DefaultTabRuler(), "ab\r\n|cd"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- moves --------------------------------------------------------------------

struct MoveCommandCase {
    // The case holds the marked text before the command, the command itself, and the marked text
    // after it; the deletion tests use it too.
    const char* name;
    const char* before;
    uint16_t command;
    const char* after;
};

class MoveCommandTest : public EditorTest, public ::testing::WithParamInterface<MoveCommandCase> {};

TEST_P(MoveCommandTest, MovesTheCaret) {
    const MoveCommandCase& c = GetParam();
    auto e = EditorAt(c.before);
    Command(*e, c.command);
    EXPECT_EQ(MarkCaret(*e), c.after);
    // A plain move must never leave a selection behind.
    EXPECT_FALSE(e->HasSelection());
}

// CR LF is crossed as a single step; on the last or first line a line move goes to the line end or
// start; a page move covers 4 lines of the small view; ViewBottom and ViewTop keep column 1.
INSTANTIATE_TEST_SUITE_P(
    Commands, MoveCommandTest,
    ::testing::Values(MoveCommandCase{"CharLeftOverCrLf", "a\r\n|b", cmMoveCharLeft, "a|\r\nb"},
                      MoveCommandCase{"CharRightOverCrLf", "a|\r\nb", cmMoveCharRight, "a\r\n|b"},
                      MoveCommandCase{"WordRight", "|mov ax,bx", cmMoveWordRight, "mov |ax,bx"},
                      MoveCommandCase{"WordLeft", "mov ax,bx|", cmMoveWordLeft, "mov |ax,bx"},
                      MoveCommandCase{"LineStart", "ab\r\ncd|e", cmMoveLineStart, "ab\r\n|cde"},
                      MoveCommandCase{"LineEnd", "a|b\r\ncd", cmMoveLineEnd, "ab|\r\ncd"},
                      MoveCommandCase{"LineDownOnTheLastLine", "ab\r\nc|d", cmMoveLineDown, "ab\r\ncd|"},
                      MoveCommandCase{"LineUpOnTheFirstLine", "a|b\r\ncd", cmMoveLineUp, "|ab\r\ncd"},
                      MoveCommandCase{"LineDownKeepsTheColumn", "ab|cd\r\nefgh", cmMoveLineDown, "abcd\r\nef|gh"},
                      MoveCommandCase{"TextStart", "ab\r\nc|d", cmMoveTextStart, "|ab\r\ncd"},
                      MoveCommandCase{"TextEnd", "a|b\r\ncd", cmMoveTextEnd, "ab\r\ncd|"},
                      MoveCommandCase{"PageDown", "|1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7", cmMovePageDown,
                                      "1\r\n2\r\n3\r\n4\r\n|5\r\n6\r\n7"},
                      MoveCommandCase{"PageUp", "1\r\n2\r\n3\r\n4\r\n5\r\n|6\r\n7", cmMovePageUp,
                                      "1\r\n|2\r\n3\r\n4\r\n5\r\n6\r\n7"},
                      MoveCommandCase{"ViewBottom", "1\r\n2|\r\n3\r\n4\r\n5\r\n6\r\n7", cmCaretToViewBottom,
                                      "1\r\n2\r\n3\r\n4\r\n5|\r\n6\r\n7"},
                      MoveCommandCase{"ViewTop", "1\r\n2\r\n3|\r\n4\r\n5\r\n6\r\n7", cmCaretToViewTop,
                                      "1|\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each shifted Right extends the selection from anchor 0; an unshifted move drops it.
TEST_F(EditorTest, ShiftWithACursorKeySelects) {
    auto e = EditorAt("|abc");
    Press(*e, tv::kbRight, tv::kbLeftShift);
    Press(*e, tv::kbRight, tv::kbLeftShift);
    EXPECT_EQ(e->SelBegin, 0);
    EXPECT_EQ(e->SelEnd, 2);
    Press(*e, tv::kbRight);
    EXPECT_FALSE(e->HasSelection());
}

// After cmStartSelection every move extends the selection; 5 is the length of "abc\r\n", the start
// of the second line, and cmHideSelection also ends marking mode.
TEST_F(EditorTest, BlockMarkingExtendsUntilHidden) {
    auto e = EditorAt("|abc\r\ndef");
    Command(*e, cmStartSelection);
    Command(*e, cmMoveLineDown);
    EXPECT_EQ(e->SelBegin, 0);
    EXPECT_EQ(e->SelEnd, 5);
    Command(*e, cmHideSelection);
    EXPECT_FALSE(e->HasSelection());
    EXPECT_FALSE(e->Selecting);
}

// ---- deletions ------------------------------------------------------------------

class DeleteCommandTest : public EditorTest, public ::testing::WithParamInterface<MoveCommandCase> {};

TEST_P(DeleteCommandTest, Deletes) {
    const MoveCommandCase& c = GetParam();
    auto e = EditorAt(c.before);
    Command(*e, c.command);
    EXPECT_EQ(MarkCaret(*e), c.after);
}

// cmDeleteWord also removes the comma and blank after "ax", and deleting the last line leaves an
// empty line after the CR LF.
INSTANTIATE_TEST_SUITE_P(
    Commands, DeleteCommandTest,
    ::testing::Values(MoveCommandCase{"CharLeft", "ab|c", cmDeleteCharLeft, "a|c"},
                      MoveCommandCase{"CharLeftJoinsLines", "ab\r\n|c", cmDeleteCharLeft, "ab|c"},
                      MoveCommandCase{"CharRight", "a|bc", cmDeleteCharRight, "a|c"},
                      MoveCommandCase{"CharRightJoinsLines", "ab|\r\nc", cmDeleteCharRight, "ab|c"},
                      MoveCommandCase{"Word", "mov |ax, bx", cmDeleteWord, "mov |bx"},
                      MoveCommandCase{"ToLineStart", "ab\r\ncd|ef", cmDeleteToLineStart, "ab\r\n|ef"},
                      MoveCommandCase{"ToLineEnd", "ab|cd\r\nef", cmDeleteToLineEnd, "ab|\r\nef"},
                      MoveCommandCase{"Line", "ab\r\nc|d\r\nef", cmDeleteLine, "ab\r\n|ef"},
                      MoveCommandCase{"LastLine", "ab\r\nc|d", cmDeleteLine, "ab\r\n|"}),
    [](const auto& info) { return std::string(info.param.name); });

// cmDeleteCharRight removes the selected "bc" instead of one character; cmDeleteToLineEnd ignores
// the selection and deletes from the caret, which SetSelection left at offset 2, so only "ef"
// goes.
TEST_F(EditorTest, CharacterDeletionsTakeTheSelectionOthersIgnoreIt) {
    auto e = EditorAt("abcdef");
    e->SetSelection(1, 3, false);
    Command(*e, cmDeleteCharRight);
    EXPECT_EQ(MarkCaret(*e), "a|def");
    e->SetSelection(1, 2, false);
    Command(*e, cmDeleteToLineEnd);
    EXPECT_EQ(MarkCaret(*e), "ad|");
}

// ---- undo and modes ----------------------------------------------------------------

TEST_F(EditorTest, CtrlUUndoesTheTyping) {
    auto e = EditorAt("mov ax|");
    TypeKeys(*e, ",bx");
    // One undo removes all three typed characters, not just the last one.
    Press(*e, 0x1615);
    EXPECT_EQ(e->Text(), "mov ax");
}

TEST_F(EditorTest, ToggleAutoIndentShowsInTheIndicator) {
    TLineColIndicator indicator({0, 0, 14, 1});
    // The editor keeps the indicator up to date: the auto-indent flag, the modified flag, and a
    // location of column 0, row 1 after typing a letter and a new line.
    TFileTextEditor e(SmallView(), nullptr, nullptr, &indicator, "");
    Command(e, cmToggleAutoIndent);
    EXPECT_TRUE(e.AutoIndent);
    EXPECT_TRUE(indicator.AutoIndent);
    TypeKeys(e, "a\r");
    EXPECT_TRUE(indicator.Modified);
    EXPECT_EQ(indicator.Location, (tv::TPoint{0, 1}));
}

// ---- scrolling ----------------------------------------------------------------------

std::string NumberedLines(int n) {
    // Builds lines "1" to "n" joined by CR LF, with no line break after the last one.
    std::string s;
    for (int i = 1; i <= n; ++i) s += std::to_string(i) + (i < n ? "\r\n" : "");
    return s;
}

TEST_F(EditorTest, ScrollDownMovesTheTextAndKeepsTheCaretWhileItIsVisible) {
    auto e = EditorAt(NumberedLines(20));
    e->SetCaret(e->MoveLines(0, 2), 0);
    Command(*e, cmScrollDown);
    EXPECT_EQ(e->ScrollOfs.y, 1);
    EXPECT_EQ(e->CaretPos.y, 2);
    Command(*e, cmScrollDown);
    Command(*e, cmScrollDown);
    EXPECT_EQ(e->ScrollOfs.y, 3);
    EXPECT_EQ(e->CaretPos.y, 3); // pushed down with the top of the view
    Command(*e, cmScrollUp);
    EXPECT_EQ(e->ScrollOfs.y, 2);
    EXPECT_EQ(e->CaretPos.y, 3);
}

TEST_F(EditorTest, TrackingScrollsAsLittleAsKeepsTheCaretInside) {
    auto e = EditorAt(NumberedLines(20));
    for (int i = 0; i < 6; ++i) Command(*e, cmMoveLineDown);
    EXPECT_EQ(e->ScrollOfs.y, 2);
    EXPECT_EQ(e->Cursor, (tv::TPoint{0, 4}));
}

TEST_F(EditorTest, ACaretOutsideTheViewIsCentred) {
    auto e = EditorAt(NumberedLines(40));
    e->SetCaret(e->MoveLines(0, 30), 0); // the view has not followed
    Command(*e, cmMoveCharRight);
    EXPECT_EQ(e->ScrollOfs.y, 30 - 5 / 2);
}

// The vertical maximum is 30 lines minus 5 visible rows, and its page step is one row less than
// the view; the horizontal range is the text width minus the 20 visible columns.
TEST_F(EditorTest, ScrollBarsFollowAndDriveTheView) {
    tv::TScrollBar h({0, 0, 10, 1});
    tv::TScrollBar v({0, 0, 1, 10});
    TFileTextEditor e(SmallView(), &h, &v, nullptr, "");
    e.InsertText(NumberedLines(30), false);
    EXPECT_EQ(v.Max, 30 - 5);
    EXPECT_EQ(v.PgStep, 4);
    EXPECT_EQ(h.Max, kTextExtentX - 20);
    EXPECT_EQ(h.PgStep, 10);
    EXPECT_EQ(v.Value, e.ScrollOfs.y);
    v.Value = 3;
    // Changing a scroll bar's value reaches the editor as a cmScrollBarChanged broadcast; the
    // editor takes it and scrolls to the new value.
    tv::TEvent ev = tv::TEvent::Broadcast(tv::cmScrollBarChanged, &v);
    e.HandleEvent(ev);
    EXPECT_EQ(ev.what, tv::evNothing);
    EXPECT_EQ(e.ScrollOfs.y, 3);
}

// ---- go to line -------------------------------------------------------------------------

TEST_F(EditorTest, GoToLineMovesToTheStartOfTheLine) {
    auto e = EditorAt("a|bc\r\ndef\r\nghi");
    std::string answer = "2";
    // The hook checks that only the go-to-line dialog is asked, and fills in the current answer as
    // the text entered.
    Editors().EditorDialogHook = [&](uint16_t dialog, void* info) -> uint16_t {
        EXPECT_EQ(dialog, dlgGoToLine);
        *static_cast<std::string*>(info) = answer;
        return tv::cmOK;
    };
    Command(*e, cmGotoLine);
    EXPECT_EQ(MarkCaret(*e), "abc\r\n|def\r\nghi");
    // JumpLineText keeps the last entry, so the dialog can offer it again.
    EXPECT_EQ(e->JumpLineText, "2");
    answer = "99";
    // A line past the end puts the caret at the end of the text; zero, non-numbers, out-of-range
    // numbers and an empty entry leave the caret at offset 1.
    Command(*e, cmGotoLine);
    EXPECT_EQ(e->CaretOfs, e->TextLen);
    for (const char* ignored : {"0", "x1", "10000", ""}) {
        e->SetCaret(1, 0);
        answer = ignored;
        Command(*e, cmGotoLine);
        EXPECT_EQ(e->CaretOfs, 1) << ignored;
    }
}

TEST_F(EditorTest, CancelledGoToLineMovesNothing) {
    auto e = EditorAt("a|bc\r\ndef");
    // With no hook and no queued answer, the stub records the dialog but does not confirm it, so
    // the caret stays at offset 1.
    Command(*e, cmGotoLine);
    EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgGoToLine});
    EXPECT_EQ(e->CaretOfs, 1);
}

// ---- copy word ---------------------------------------------------------------------------

TEST_F(EditorTest, CopyWordSelectsAndCopiesToTheWordEnd) {
    // Undo is turned off for the clipboard editor; the shared ClipboardEditor only points at it,
    // so clip must outlive every copy.
    auto clip = MakeEditor("");
    clip->CanUndo = false;
    Editors().ClipboardEditor = clip.get();
    auto e = EditorAt("mov |ax,bx ; x");
    // The copy runs from the caret at offset 4 to the end of the word at offset 9: "ax,bx" keeps
    // its comma and stops at the blank, and it also becomes the selection.
    Command(*e, cmCopyWord);
    EXPECT_EQ(clip->Text(), "ax,bx");
    EXPECT_EQ(e->SelBegin, 4);
    EXPECT_EQ(e->SelEnd, 9);
    // Offset 3 is the blank between "mov" and "ax".
    e->SetCaret(3, 0);
    Command(*e, cmCopyWord); // on a blank: nothing
    EXPECT_EQ(clip->Text(), "ax,bx");
}

} // namespace
} // namespace kestrel::test
