// The gap buffer's editing primitives: InsertBlock with its undo area,
// deletion, undo, selection and caret moves, the 65,520-byte limit, the
// growing buffer and the heap budget.

#include <functional>

#include "core/commands.hpp"
#include "editor/editor_dialog_codes.hpp"
#include "editor/file_text_editor.hpp"
#include "unit/editor/editor_test_support.hpp"

namespace kestrel::test {
namespace {

// Each character is a separate InsertText, so consecutive keystrokes extend one undo record;
// typing "abc" gives UndoInsLen 3.
void Type(TTextEditor& e, std::string_view text) {
    for (char c : text) e.InsertText({&c, 1}, false);
}

// The range runs from the character before the caret to the caret; PrevCharOf steps over a CR LF
// pair as one unit, as the CrLfPairsDeleteAsOne case shows.
void Backspace(TTextEditor& e) { e.DeleteRange(e.PrevCharOf(e.CaretOfs), e.CaretOfs, true); }
// The forward delete's range runs from the caret to NextCharOf, the same rule the other way.
void DeleteForward(TTextEditor& e) { e.DeleteRange(e.CaretOfs, e.NextCharOf(e.CaretOfs), true); }

TEST_F(EditorTest, TypingInsertsAtTheCaretAndRecordsTheInsertion) {
    auto e = MakeEditor("");
    Type(*e, "abc");
    EXPECT_EQ(MarkCaret(*e), "abc|");
    EXPECT_EQ(e->UndoInsLen, 3);
    EXPECT_EQ(e->UndoDelLen, 0);
    EXPECT_TRUE(e->Modified);
    // The gap holds all free space: GapLen equals BufCapacity minus TextLen.
    EXPECT_EQ(e->GapLen, e->BufCapacity - e->TextLen);
}

TEST_F(EditorTest, LineBreaksMoveTheCaretLineAndTheExtent) {
    auto e = MakeEditor("");
    Type(*e, "ab\r\n\tc");
    EXPECT_EQ(e->CaretPos, (tv::TPoint{9, 1}));
    EXPECT_EQ(e->TextExtent, (tv::TPoint{kTextExtentX, 2}));
    EXPECT_EQ(e->CacheLine, 1);
    EXPECT_EQ(e->CacheLineOfs, 4);
}

// `start` is parsed by ParseCaret and `afterEdit` is written in MarkCaret's form.
struct UndoCase {
    const char* name;
    const char* start; // "|" marks the caret
    std::function<void(TTextEditor&)> edit;
    const char* afterEdit;
    const char* afterUndo;
    uint16_t selBegin; // the restored text stays selected
    uint16_t selEnd;
};

class UndoTest : public EditorTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoTest, RestoresTheTextSinceTheCaretLastMoved) {
    const UndoCase& c = GetParam();
    const CaretText start = ParseCaret(c.start);
    auto e = MakeEditor(start.text);
    // A collapsed selection at the caret starts a fresh undo record there.
    e->SetSelection(start.caret, start.caret, false);
    c.edit(*e);
    EXPECT_EQ(MarkCaret(*e), c.afterEdit);
    e->Undo();
    EXPECT_EQ(e->Text(), c.afterUndo);
    EXPECT_EQ(e->SelBegin, c.selBegin);
    EXPECT_EQ(e->SelEnd, c.selEnd);
    // An undo cannot be undone.
    EXPECT_EQ(e->UndoDelLen, 0);
    EXPECT_EQ(e->UndoInsLen, 0);
    // A second Undo finds an empty record and leaves the text as it was.
    e->Undo();
    EXPECT_EQ(e->Text(), c.afterUndo);
}

INSTANTIATE_TEST_SUITE_P(Undo, UndoTest,
                         ::testing::Values(UndoCase{"TypingThenBackspacingOverIt", "|",
                                                    [](TTextEditor& e) {
                                                        // The backspaces remove inserted text, so the record
                                                        // shrinks to "a"; undo removes it, leaving an empty
                                                        // text with nothing selected.
                                                        Type(e, "abc");
                                                        Backspace(e);
                                                        Backspace(e);
                                                    },
                                                    "a|", "", 0, 0},
                                           UndoCase{"BackspacingThenTyping", "hello|",
                                                    [](TTextEditor& e) {
                                                        // "lo" is deleted and "p!" typed; undo removes "p!"
                                                        // and puts "lo" back selected at 3..5.
                                                        Backspace(e);
                                                        Backspace(e);
                                                        Type(e, "p!");
                                                    },
                                                    "help!|", "hello", 3, 5},
                                           UndoCase{"DeletingForwardKeepsTextOrder", "|hello",
                                                    [](TTextEditor& e) {
                                                        // The 'h' and 'e' deleted forwards come back in
                                                        // their original order, selected at 0..2.
                                                        DeleteForward(e);
                                                        DeleteForward(e);
                                                    },
                                                    "|llo", "hello", 0, 2},
                                           UndoCase{"DeletingBothWays", "ab|cd",
                                                    [](TTextEditor& e) {
                                                        // 'c' is deleted forwards and 'b' backwards; undo
                                                        // restores "bc" at 1..3.
                                                        DeleteForward(e);
                                                        Backspace(e);
                                                    },
                                                    "a|d", "abcd", 1, 3},
                                           UndoCase{"ReplacingASelection", "one two",
                                                    [](TTextEditor& e) {
                                                        // Typing over the selection 4..7 records both the
                                                        // deleted "two" and the inserted "2"; undo brings
                                                        // "two" back selected.
                                                        e.SetSelection(4, 7, false);
                                                        Type(e, "2");
                                                    },
                                                    "one 2|", "one two", 4, 7},
                                           UndoCase{"CrLfPairsDeleteAsOne", "a\r\n|b",
                                                    [](TTextEditor& e) { Backspace(e); }, "a|b", "a\r\nb", 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, MovingTheCaretEndsTheUndoRecord) {
    auto e = MakeEditor("abc");
    // An active editor publishes its command states, so CommandEnabled follows its undo record.
    e->SetState(tv::sfActive, true);
    Type(*e, "x");
    EXPECT_TRUE(tv::TView::CommandEnabled(tv::cmUndo));
    // Moving the caret empties the record, so the Undo below has nothing to do and "x" stays.
    e->SetCaret(2, 0);
    EXPECT_EQ(e->UndoInsLen, 0);
    EXPECT_FALSE(tv::TView::CommandEnabled(tv::cmUndo));
    e->Undo();
    EXPECT_EQ(e->Text(), "xabc");
}

TEST_F(EditorTest, UndoIsDisabledAfterTypingIsDeletedAndUndone) {
    auto e = MakeEditor("");
    e->SetState(tv::sfActive, true);
    // The record now restores nothing, and after Undo the command is off.
    Type(*e, "ab");
    Backspace(*e);
    Backspace(*e);
    e->Undo();
    EXPECT_FALSE(tv::TView::CommandEnabled(tv::cmUndo));
}

TEST_F(EditorTest, ClipboardEditorKeepsNoUndoAndIsNeverModified) {
    auto clip = MakeEditor("");
    // With CanUndo false and the editor registered as the clipboard, typing leaves no undo record
    // and no Modified flag.
    clip->CanUndo = false;
    Editors().ClipboardEditor = clip.get();
    Type(*clip, "abc");
    EXPECT_EQ(clip->UndoInsLen, 0);
    EXPECT_FALSE(clip->Modified);
}

struct SelectionFlagsCase {
    uint16_t oldBegin, oldEnd, newBegin, newEnd;
    uint8_t flags;
};

class SelectionFlagsTest : public EditorTest, public ::testing::WithParamInterface<SelectionFlagsCase> {};

TEST_P(SelectionFlagsTest, RedrawsTheViewOnlyWhenTheSelectionChanges) {
    const SelectionFlagsCase& c = GetParam();
    auto e = MakeEditor("0123456789");
    e->SetSelection(c.oldBegin, c.oldEnd, false);
    // Lock holds back redraws so that the flags SetSelection queues can be read; Unlock clears
    // them.
    e->Lock();
    e->SetSelection(c.newBegin, c.newEnd, false);
    EXPECT_EQ(e->PendingUpdates, c.flags);
    e->Unlock();
    EXPECT_EQ(e->PendingUpdates, 0);
}

INSTANTIATE_TEST_SUITE_P(Selection, SelectionFlagsTest,
                         ::testing::Values(SelectionFlagsCase{2, 2, 5, 5, ufCaret},
                                           SelectionFlagsCase{2, 5, 2, 5, ufCaret},
                                           SelectionFlagsCase{2, 2, 2, 5, ufView},
                                           SelectionFlagsCase{2, 5, 5, 5, ufView},
                                           SelectionFlagsCase{2, 5, 3, 5, ufView}));

TEST_F(EditorTest, SetSelectionMovesTheGapAndTheCaretPosition) {
    auto e = MakeEditor("ab\r\ncd\r\nef");
    e->SetSelection(9, 9, false);
    EXPECT_EQ(e->CaretPos, (tv::TPoint{1, 2}));
    EXPECT_EQ(e->TextBeforeGap(), "ab\r\ncd\r\ne");
    EXPECT_EQ(e->TextAfterGap(), "f");
    // With true as the third argument the caret sits at the selection's begin, offset 1.
    e->SetSelection(1, 5, true);
    EXPECT_EQ(e->CaretOfs, 1);
    EXPECT_EQ(e->CaretPos, (tv::TPoint{1, 0}));
    EXPECT_EQ(e->Text(), "ab\r\ncd\r\nef");
}

TEST_F(EditorTest, ExtendingKeepsTheAnchor) {
    auto e = MakeEditor("0123456789");
    e->SetCaret(5, 0);
    // The first SetCaret sets the anchor at 5; extending right gives 5..8, and going left past the
    // anchor gives 2..5.
    e->SetCaret(8, selExtend);
    EXPECT_EQ(e->SelBegin, 5);
    EXPECT_EQ(e->SelEnd, 8);
    EXPECT_EQ(e->CaretOfs, 8);
    e->SetCaret(2, selExtend);
    EXPECT_EQ(e->SelBegin, 2);
    EXPECT_EQ(e->SelEnd, 5);
    EXPECT_EQ(e->CaretOfs, 2);
}

TEST_F(EditorTest, DoubleClickSelectsWholeLinesAndDragExtendsByLines) {
    auto e = MakeEditor("ab\r\ncd\r\nef");
    e->SetCaret(5, selLines);
    EXPECT_EQ(e->SelBegin, 4);
    EXPECT_EQ(e->SelEnd, 8);
    e->SetCaret(1, selLines);
    EXPECT_EQ(e->SelBegin, 0);
    EXPECT_EQ(e->SelEnd, 4);
    e->SetCaret(9, selLines | selExtend);
    EXPECT_EQ(e->SelBegin, 0);
    EXPECT_EQ(e->SelEnd, 10);
}

TEST_F(EditorTest, StartSelectionMarksUntilTheNextEdit) {
    auto e = MakeEditor("abc");
    e->StartSelection();
    EXPECT_TRUE(e->Selecting);
    Type(*e, "x");
    EXPECT_FALSE(e->Selecting);
}

TEST_F(EditorTest, InsertingWithSelectTextLeavesTheTextSelected) {
    auto e = MakeEditor("ab");
    e->SetCaret(1, 0);
    // With selectText true the inserted "XY" ends up selected, 1..3.
    EXPECT_TRUE(e->InsertText("XY", true));
    EXPECT_EQ(e->Text(), "aXYb");
    EXPECT_EQ(e->SelBegin, 1);
    EXPECT_EQ(e->SelEnd, 3);
}

TEST_F(EditorTest, DeletingLinesAboveTheViewScrollsItBack) {
    auto e = MakeEditor("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10");
    e->ScrollTo(0, 4);
    e->SetSelection(0, 12, false); // lines 1..4 with their breaks, caret after them
    e->DeleteSelection();
    EXPECT_EQ(e->ScrollOfs.y, 0);
    EXPECT_EQ(e->TextExtent.y, 6);
    EXPECT_EQ(e->CaretPos, (tv::TPoint{0, 0}));
}

// ---- the 65,520-byte limit ------------------------------------------------

TEST_F(EditorTest, AFullTextRefusesOneMoreByte) {
    auto e = MakeFileEditor(std::string(kMaxTextLen - 1, 'x'));
    e->SetCaret(e->TextLen, 0);
    // One more byte reaches the limit exactly; the next is refused with a single out-of-memory
    // dialog, and the text and caret stay as they were.
    EXPECT_TRUE(e->InsertText("y", false));
    EXPECT_EQ(e->TextLen, kMaxTextLen);
    EXPECT_FALSE(e->InsertText("z", false));
    EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgOutOfMemory});
    EXPECT_EQ(e->TextLen, kMaxTextLen);
    EXPECT_EQ(e->CaretOfs, kMaxTextLen);
}

TEST_F(EditorTest, TheUndoAreaCountsAgainstTheLimit) {
    auto e = MakeFileEditor(std::string(kMaxTextLen - 10, 'x'));
    e->SetCaret(e->TextLen, 0);
    // Ten backspaces leave the text at the limit minus 20 and keep 10 bytes in the undo area. Ten
    // 'y's then bring text plus undo to the limit, so 'z' is refused. Undo removes the 'y's and
    // puts the 'x's back.
    for (int i = 0; i < 10; ++i) Backspace(*e);
    EXPECT_EQ(e->UndoDelLen, 10);
    EXPECT_TRUE(e->InsertText(std::string(10, 'y'), false));
    EXPECT_TRUE(dialogs_.requests.empty());
    EXPECT_FALSE(e->InsertText("z", false));
    EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgOutOfMemory});
    e->Undo();
    EXPECT_EQ(e->Text(), std::string(kMaxTextLen - 10, 'x'));
}

// Either end of the selection may hold the caret; the caret stays at an end
// of the (now empty) selection, where the next insertion goes.
TEST_F(EditorTest, ARefusedReplacementCollapsesTheSelectionToTheCaret) {
    for (const bool caretAtBegin : {true, false}) {
        SCOPED_TRACE(caretAtBegin);
        auto e = MakeFileEditor(std::string(kMaxTextLen, 'x'));
        // The text is at the limit, so "abc" is refused; TextLen stays unchanged, so the two
        // selected bytes remain, and only the selection collapses onto the caret at 10 or 12.
        e->SetSelection(10, 12, caretAtBegin);
        const uint16_t caret = e->CaretOfs;
        EXPECT_FALSE(e->InsertText("abc", false));
        EXPECT_EQ(e->CaretOfs, caret);
        EXPECT_EQ(e->SelBegin, caret);
        EXPECT_EQ(e->SelEnd, caret);
        EXPECT_EQ(e->TextLen, kMaxTextLen);
    }
}

TEST_F(EditorTest, AFixedBufferRefusesWhatItCannotHold) {
    // A fixed four-byte buffer: the caret starts at 0, so 'd' goes in front and fills it.
    auto e = MakeEditor("abc", 4);
    EXPECT_TRUE(e->InsertText("d", false));
    EXPECT_FALSE(e->InsertText("e", false));
    EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgOutOfMemory});
    EXPECT_EQ(e->Text(), "dabc");
}

// ---- the growing buffer ------------------------------------------------------

struct GrowCase {
    uint16_t request;
    uint16_t size;
};
class GrowingBufferTest : public ::testing::TestWithParam<GrowCase> {};
TEST_P(GrowingBufferTest, RoundsUpToFourKilobyteSteps) {
    // Below 61440 sizes round up to 4096-byte steps, with 4096 the least; a request of 4097 gives
    // 8192. Above 61440 the size is 65520, the limit.
    EXPECT_EQ(GrowingBufferSize(GetParam().request), GetParam().size);
}
INSTANTIATE_TEST_SUITE_P(Buffer, GrowingBufferTest,
                         ::testing::Values(GrowCase{0, 4096}, GrowCase{1, 4096}, GrowCase{4096, 4096},
                                           GrowCase{4097, 8192}, GrowCase{61440, 61440}, GrowCase{61441, 65520},
                                           GrowCase{65520, 65520}));

TEST_F(EditorTest, TheFileBufferGrowsAndShrinksWithTheText) {
    auto e = MakeFileEditor("abcdef");
    EXPECT_EQ(e->BufCapacity, 4096);
    e->SetCaret(3, 0);
    // 6 + 5000 = 5006 bytes rounds up to 8192.
    EXPECT_TRUE(e->InsertText(std::string(5000, '.'), false));
    EXPECT_EQ(e->BufCapacity, 8192);
    EXPECT_EQ(e->Text(), "abc" + std::string(5000, '.') + "def");
    e->SetCaret(0, 0);
    e->SetSelection(3, 5003, false);
    e->DeleteSelection();
    // The deleted text is kept for undo until the caret moves.
    EXPECT_EQ(e->UndoDelLen, 5000);
    // The buffer stays at 8192 while the undo area holds the 5000 deleted bytes; moving the caret
    // frees them and it shrinks back to 4096.
    EXPECT_EQ(e->BufCapacity, 8192);
    e->SetCaret(0, 0);
    EXPECT_EQ(e->BufCapacity, 4096);
    EXPECT_EQ(e->Text(), "abcdef");
}

TEST_F(EditorTest, ABufferThatCannotGrowWithinTheBudgetRefusesTheInsertion) {
    auto e = MakeFileEditor("abc");
    // A heap limit that leaves no room for a bigger buffer: growing for 5000 bytes fails, but
    // "small" fits in the existing 4096.
    SetHeapLimitForTests(static_cast<std::size_t>(HeapLimit() - MemAvail()) + 100);
    EXPECT_FALSE(e->InsertText(std::string(5000, 'x'), false));
    EXPECT_EQ(dialogs_.Codes(), std::vector<uint16_t>{dlgOutOfMemory});
    EXPECT_EQ(e->Text(), "abc");
    EXPECT_TRUE(e->InsertText("small", false));
}

TEST_F(EditorTest, AnEditorWithoutItsBufferIsInvalidAndRefusesText) {
    SetHeapLimitForTests(static_cast<std::size_t>(HeapLimit() - MemAvail()) + 100);
    // Under the same tight limit the 1000-byte buffer cannot be allocated, so the editor is
    // invalid with capacity 0; two out-of-memory requests are expected in all.
    TTextEditor e(SmallView(), nullptr, nullptr, nullptr, 1000);
    EXPECT_FALSE(e.IsValid);
    EXPECT_FALSE(e.Valid(tv::cmValid));
    EXPECT_EQ(e.BufCapacity, 0);
    EXPECT_FALSE(e.InsertText("x", false));
    EXPECT_EQ(dialogs_.Codes(), (std::vector<uint16_t>{dlgOutOfMemory, dlgOutOfMemory}));
}

// ---- the clipboard ------------------------------------------------------------

class ClipboardTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        clip_ = MakeEditor("");
        clip_->CanUndo = false;
        // Registered as the clipboard, so ClipCopy, ClipCut and ClipPaste in other editors use it.
        Editors().ClipboardEditor = clip_.get();
    }
    std::unique_ptr<TTextEditor> clip_;
};

TEST_F(ClipboardTest, CopyLeavesTheCopyIntoTheClipboardSelected) {
    auto e = MakeEditor("mov ax,bx");
    e->SetSelection(4, 6, false);
    // The copy replaces the clipboard's text and is left selected, which is what a paste takes.
    EXPECT_TRUE(e->ClipCopy());
    EXPECT_EQ(clip_->Text(), "ax");
    EXPECT_EQ(clip_->SelBegin, 0);
    EXPECT_EQ(clip_->SelEnd, 2);
    EXPECT_EQ(e->Text(), "mov ax,bx");
    // A second copy replaces the clipboard's selection.
    e->SetSelection(0, 3, false);
    EXPECT_TRUE(e->ClipCopy());
    EXPECT_EQ(clip_->Text(), "mov");
}

TEST_F(ClipboardTest, PasteInsertsTheClipboardSelectionUnselected) {
    auto src = MakeEditor("mov ax,bx");
    src->SetSelection(4, 6, false);
    // Cut puts "ax" in the clipboard and removes it from the source.
    src->ClipCut();
    EXPECT_EQ(src->Text(), "mov ,bx");
    auto dst = MakeEditor("push ");
    dst->SetCaret(5, 0);
    dst->ClipPaste();
    EXPECT_EQ(MarkCaret(*dst), "push ax|");
    EXPECT_FALSE(dst->HasSelection());
    // Selecting part of the clipboard changes what a paste takes.
    clip_->SetSelection(0, 1, false);
    // Only "a" is now selected in the clipboard, so the paste adds just "a".
    dst->ClipPaste();
    EXPECT_EQ(dst->Text(), "push axa");
}

TEST_F(ClipboardTest, TheClipboardCannotCopyToItself) {
    clip_->InsertText("abc", true);
    EXPECT_FALSE(clip_->ClipCopy());
    EXPECT_EQ(clip_->Text(), "abc");
}

TEST_F(ClipboardTest, CommandStatesFollowSelectionAndClipboard) {
    auto e = MakeEditor("abc");
    e->SetState(tv::sfActive, true);
    e->SetSelection(0, 0, false);
    // With nothing selected, cut, copy and clear are off; paste is off while the clipboard is
    // empty, and find stays on.
    e->UpdateCommands();
    EXPECT_FALSE(tv::TView::CommandEnabled(tv::cmCut));
    EXPECT_FALSE(tv::TView::CommandEnabled(tv::cmCopy));
    EXPECT_FALSE(tv::TView::CommandEnabled(tv::cmClear));
    EXPECT_FALSE(tv::TView::CommandEnabled(tv::cmPaste));
    EXPECT_TRUE(tv::TView::CommandEnabled(cmFind));
    e->SetSelection(0, 2, false);
    EXPECT_TRUE(tv::TView::CommandEnabled(tv::cmCut));
    EXPECT_TRUE(tv::TView::CommandEnabled(tv::cmCopy));
    EXPECT_TRUE(tv::TView::CommandEnabled(tv::cmClear));
    e->ClipCopy();
    // The copy filled the clipboard, so updating the commands turns paste on.
    e->UpdateCommands();
    EXPECT_TRUE(tv::TView::CommandEnabled(tv::cmPaste));
    // Deactivating the editor turns its commands off.
    e->SetState(tv::sfActive, false);
    EXPECT_FALSE(tv::TView::CommandEnabled(tv::cmCut));
}

} // namespace
} // namespace kestrel::test
