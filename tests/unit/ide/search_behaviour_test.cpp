// Search and replace beyond the basic cases: more texts and options, the
// settings shared by all editors, the replace prompt's caret position,
// centring, and a replacement that does not fit.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "editor/editor_commands.hpp"
#include "editor/editor_dialog_codes.hpp"
#include "tv/geometry.hpp"
#include "unit/ide/editor_test_support.hpp"

namespace kestrel::test {
namespace {

// One search started at the caret. found is the byte offset where the selection must begin, and
// the expected end is found plus the length of find.
struct FindCase {
    const char* name;
    const char* text;  // "|" marks the caret
    const char* find;
    uint16_t options;
    int found;  // offset of the occurrence selected, or -1
};

// Prints a case by its name in gtest messages.
std::ostream& operator<<(std::ostream& os, const FindCase& c) { return os << c.name; }

class SearchSelectionTest : public EditorTest, public ::testing::WithParamInterface<FindCase> {};

// A failed search must leave the caret where it was and select nothing. A hit must select exactly
// the occurrence, with the caret at its end.
TEST_P(SearchSelectionTest, SelectsTheOccurrenceWithTheCaretAtItsEnd) {
    const FindCase& c = GetParam();
    const CaretText t = ParseCaret(c.text);
    auto e = MakeEditor(t.text);
    e->SetCaret(t.caret, 0);
    ASSERT_EQ(e->Search(c.find, c.options), c.found >= 0);
    if (c.found < 0) {
        EXPECT_EQ(e->CaretOfs, t.caret);
        EXPECT_FALSE(e->HasSelection());
        return;
    }
    EXPECT_EQ(e->SelBegin, c.found);
    EXPECT_EQ(e->SelEnd, c.found + std::string_view(c.find).size());
    EXPECT_EQ(e->CaretOfs, e->SelEnd);
}

// Offsets count bytes of the text without the caret mark, and a CR LF counts as two. In "|xax
// ax\r\n" the whole word ax starts at 4 after the embedded one at 1 is skipped. Without
// efMatchCase, ASCII letters fold, so "MoV" finds "mOv" at 2. "mov mov|" finding nothing shows the
// search runs forward only and does not wrap. "|aaaa" selecting 0 shows the first of overlapping
// occurrences wins.
INSTANTIATE_TEST_SUITE_P(
    Search, SearchSelectionTest,
    ::testing::Values(
        FindCase{"MixedCaseTextFindsEveryForm", "|x mOv", "MoV", 0, 2},
        FindCase{"LowerCaseWithCaseOnSkipsUpper", "|MOV Mov mov", "mov", efMatchCase, 8},
        // Only the ASCII letters fold: the accented pair 0x84 / 0x8E does not.
        FindCase{"OnlyAsciiLettersFold", "|\x8E \x84", "\x84", 0, 2},
        FindCase{"PunctuationAroundFoldedLetters", "|[bx+1] [BX+1]", "[BX+1]", 0, 0},
        FindCase{"AtTheCaretItself", "x |mov", "mov", 0, 2},
        FindCase{"CaretAfterTheLastOccurrence", "mov mov|", "mov", 0, -1},
        FindCase{"OverlappingOccurrencesTheFirst", "|aaaa", "aa", 0, 0},
        FindCase{"LongerThanTheText", "|ab", "abc", 0, -1},
        FindCase{"AcrossALineBreak", "|a\r\nb", "a\r\nb", 0, 0},
        FindCase{"WholeWordAfterATab", "|mov\tax", "ax", efWholeWords, 4},
        FindCase{"WholeWordBeforeALineEnd", "|xax ax\r\n", "ax", efWholeWords, 4},
        FindCase{"WholeWordAtTheTextStart", "|ax,bx ax", "ax", efWholeWords, 6},
        FindCase{"WholeWordAfterAControlCharacter", "|\x1A" "ax", "ax", efWholeWords, 1},
        FindCase{"WholeWordSkipsEmbeddedThenFinds", "|eax ax", "ax", efWholeWords, 4},
        FindCase{"WholeWordWithCase", "|AX ax", "ax", efWholeWords | efMatchCase, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers the Find or Replace dialog with OK and a record of the test's
// choosing; every other request goes to the recorder and its script.
struct SearchAnswers {
    DialogRecorder& recorder;
    TFindDialogRec find;
    TReplaceDialogRec replace;
    // The point handed to each replace prompt, in order, so a test can check where the caret stood
    // when asked.
    std::vector<tv::TPoint> promptAt;

    uint16_t operator()(uint16_t dialog, void* info) {
        if (dialog == dlgFind || dialog == dlgReplace) {
            // Overwrites the dialog's record as if the user had filled its boxes and pressed OK.
            // The request is logged with no payload, so Codes() still lists it.
            if (dialog == dlgFind) *static_cast<TFindDialogRec*>(info) = find;
            if (dialog == dlgReplace) *static_cast<TReplaceDialogRec*>(info) = replace;
            recorder.requests.push_back({dialog, {}});
            return tv::cmOK;
        }
        // The prompt's info is read as a TPoint and copied before the recorder answers.
        if (dialog == dlgReplacePrompt) promptAt.push_back(*static_cast<const tv::TPoint*>(info));
        return recorder(dialog, info);
    }
};

// Delivers the command as an event, so the editor's own command handling, including its dialogs,
// runs.
void Send(TTextEditor& e, uint16_t command) {
    tv::TEvent ev = tv::TEvent::command(command);
    e.HandleEvent(ev);
}

TEST_F(EditorTest, FindKeepsTheOptionBitsItHasNoBoxFor) {
    auto e = MakeEditor("mov");
    // efDoReplace goes in but must not come out, while the other bits the Find box does not show
    // survive in the shared EditFlags.
    SearchAnswers answers{dialogs, {"MOV", efWholeWords | efPromptReplace | efMakeBackup | efDoReplace}, {}, {}};
    Editors().EditorDialogHook = std::ref(answers);
    Send(*e, cmFind);
    EXPECT_EQ(Editors().EditFlags, efWholeWords | efPromptReplace | efMakeBackup);
    EXPECT_EQ(e->SelEnd, 3);
}

TEST_F(EditorTest, ACancelledFindOrReplaceChangesNothing) {
    auto e = MakeEditor("mov");
    Editors().FindText = "old";
    Editors().ReplaceText = "new";
    const uint16_t flags = Editors().EditFlags;
    // The hook edits the records before cancelling, so the test proves that a cancelled dialog's
    // edits are not copied into the shared settings.
    Editors().EditorDialogHook = [&](uint16_t dialog, void* info) -> uint16_t {
        dialogs(dialog, info);
        if (dialog == dlgFind) static_cast<TFindDialogRec*>(info)->Find = "mov";
        if (dialog == dlgReplace) static_cast<TReplaceDialogRec*>(info)->Replace = "x";
        return tv::cmCancel;
    };
    Send(*e, cmFind);
    Send(*e, cmReplace);
    EXPECT_EQ(Editors().FindText, "old");
    EXPECT_EQ(Editors().ReplaceText, "new");
    EXPECT_EQ(Editors().EditFlags, flags);
    EXPECT_EQ(dialogs.Codes(), (std::vector<uint16_t>{dlgFind, dlgReplace}));
    EXPECT_FALSE(e->HasSelection());
}

TEST_F(EditorTest, SearchAgainInAnotherEditorGoesOnWithTheLastSettings) {
    auto first = MakeEditor("mov ax, 1");
    auto second = MakeEditor("nop\r\nMOV bx, 2\r\nmov cx, 3");
    // Only the first editor opens the Find dialog. The second uses the shared "mov" and
    // efMatchCase, so it skips "MOV" at 5 and selects "mov" at 16, with no second dialog.
    SearchAnswers answers{dialogs, {"mov", efMatchCase}, {}, {}};
    Editors().EditorDialogHook = std::ref(answers);
    Send(*first, cmFind);
    Send(*second, cmSearchAgain);
    EXPECT_EQ(second->SelBegin, 16);
    EXPECT_TRUE(dialogs.Codes() == std::vector<uint16_t>{dlgFind});
}

TEST_F(EditorTest, SearchAgainAfterAReplaceReplacesTheNextOne) {
    auto e = MakeEditor("a a a");
    // Find "a", replace with "b" and no options: each command replaces one occurrence without a
    // prompt and without replacing all.
    SearchAnswers answers{dialogs, {}, {"a", "b", 0}, {}};
    Editors().EditorDialogHook = std::ref(answers);
    Send(*e, cmReplace);
    EXPECT_EQ(MarkCaret(*e), "b| a a");
    EXPECT_FALSE(e->HasSelection());  // the new text is not selected
    Send(*e, cmSearchAgain);
    EXPECT_EQ(MarkCaret(*e), "b b| a");
    // With replace on, nothing more found is still said when not replacing all.
    Send(*e, cmSearchAgain);
    // This fourth command finds no more "a" and is the one that brings dlgSearchFailed.
    Send(*e, cmSearchAgain);
    EXPECT_EQ(e->Text(), "b b b");
    EXPECT_EQ(dialogs.Codes(), (std::vector<uint16_t>{dlgReplace, dlgSearchFailed}));
}

TEST_F(EditorTest, ThePromptIsGivenTheCaretAtTheEndOfTheOccurrence) {
    auto e = MakeEditor("x\r\n  abc abc");
    // Prompt points are the column then row of the occurrence's end. The first abc spans columns
    // 2-4 of row 1, so the caret is at {5, 1}. After No, the second ends at {9, 1}, and Yes
    // replaces only it.
    SearchAnswers answers{dialogs, {}, {"abc", "y", efPromptReplace | efReplaceAll}, {}};
    // Scripted answers are used in order, one per prompt.
    dialogs.answers = {tv::cmNo, tv::cmYes};
    Editors().EditorDialogHook = std::ref(answers);
    Send(*e, cmReplace);
    EXPECT_EQ(answers.promptAt, (std::vector<tv::TPoint>{{5, 1}, {9, 1}}));
    EXPECT_EQ(e->Text(), "x\r\n  abc y");
    // No message at the end of replace-all.
    EXPECT_EQ(dialogs.Codes(), (std::vector<uint16_t>{dlgReplace, dlgReplacePrompt, dlgReplacePrompt}));
}

TEST_F(EditorTest, CancelInThePromptLeavesTheOccurrenceSelected) {
    auto e = MakeEditor("a a");
    SearchAnswers answers{dialogs, {}, {"a", "b", efPromptReplace | efReplaceAll}, {}};
    // Cancel at the first prompt ends the replace-all before anything is replaced.
    dialogs.answers = {tv::cmCancel};
    Editors().EditorDialogHook = std::ref(answers);
    Send(*e, cmReplace);
    EXPECT_EQ(e->Text(), "a a");
    EXPECT_EQ(e->SelBegin, 0);
    EXPECT_EQ(e->SelEnd, 1);
}

TEST_F(EditorTest, AnOccurrenceBelowTheViewIsCentred) {
    std::string text;
    // Row 15 holds the target, well below the five rows the test editor shows from the top.
    for (int i = 0; i < 20; ++i) text += i == 15 ? "target\r\n" : "line\r\n";
    auto e = MakeEditor(text);  // 5 rows
    ASSERT_TRUE(e->Search("target", 0));
    EXPECT_EQ(e->CaretPos.y, 15);
    // Centring puts the found row mid-view: 15 - 5/2 = 13 becomes the top row.
    EXPECT_EQ(e->ScrollOfs.y, 15 - 5 / 2);
    // One already in view does not scroll.
    e->SetCaret(e->MoveLines(0, 12), 0);
    e->ScrollTo(0, 10);
    ASSERT_TRUE(e->Search("line", 0));
    EXPECT_EQ(e->CaretPos.y, 12);
    EXPECT_EQ(e->ScrollOfs.y, 10);
}

TEST_F(EditorTest, AReplacementThatDoesNotFitIsSkippedAndTheLoopGoesOn) {
    // With 7 passed as the size, "a a a" (5 bytes) grows by one per replacement: two replacements
    // reach 7 bytes, and the third does not fit.
    auto e = MakeEditor("a a a", 7);
    e->CanUndo = false;
    Editors().FindText = "a";
    Editors().ReplaceText = "aa";
    // Calling DoSearchReplace directly with these flags runs replace-all with no Replace dialog,
    // so dlgOutOfMemory is the only request recorded.
    Editors().EditFlags = efReplaceAll | efDoReplace;
    e->DoSearchReplace();
    EXPECT_EQ(e->Text(), "aa aa a");
    EXPECT_EQ(dialogs.Codes(), (std::vector<uint16_t>{dlgOutOfMemory}));
}

} // namespace
} // namespace kestrel::test
