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
#include "unit/editor/editor_test_support.hpp"

namespace kestrel::test {
namespace {

// Answers the Find or Replace dialog with OK and a record of the test's
// choosing; every other request goes to the recorder and its script.
struct SearchAnswers {
    // Gets every request for a dialog other than Find and Replace, and answers those dialogs from
    // its script.
    DialogRecorder& recorder;
    // Copied into the Find dialog's record on each request; replace plays the same part for the
    // Replace dialog.
    TFindDialogRec find;
    TReplaceDialogRec replace;
    // The caret position passed with each replace prompt, in the order the prompts came.
    std::vector<tv::TPoint> promptAt;

    // Find and Replace are answered here, with cmOK and the stored record, and logged with an
    // empty payload. The recorder's scripted answers are therefore used only for the other
    // dialogs.
    uint16_t operator()(uint16_t dialog, void* info) {
        if (dialog == dlgFind || dialog == dlgReplace) {
            if (dialog == dlgFind) *static_cast<TFindDialogRec*>(info) = find;
            if (dialog == dlgReplace) *static_cast<TReplaceDialogRec*>(info) = replace;
            recorder.requests.push_back({dialog, {}});
            return tv::cmOK;
        }
        // The prompt's position is taken before the request is forwarded, so it is kept whatever
        // the script answers.
        if (dialog == dlgReplacePrompt) promptAt.push_back(*static_cast<const tv::TPoint*>(info));
        return recorder(dialog, info);
    }
};

// Delivers a command the way the editor receives it, through HandleEvent.
void Send(TTextEditor& e, uint16_t command) {
    tv::TEvent ev = tv::TEvent::Command(command);
    e.HandleEvent(ev);
}

// The answer carries backup, prompt and replace bits although the Find dialog has no boxes for
// them. The prompt and backup bits survive in EditFlags, efDoReplace is cleared, and "MOV" still
// finds "mov" because efMatchCase is off.
TEST_F(EditorTest, FindKeepsTheOptionBitsItHasNoBoxFor) {
    auto e = MakeEditor("mov");
    SearchAnswers answers{dialogs_, {"MOV", efWholeWords | efPromptReplace | efMakeBackup | efDoReplace}, {}, {}};
    Editors().EditorDialogHook = std::ref(answers);
    Send(*e, cmFind);
    EXPECT_EQ(Editors().EditFlags, efWholeWords | efPromptReplace | efMakeBackup);
    EXPECT_EQ(e->SelEnd, 3);
}

// The hook writes into each record and then cancels. The shared texts and flags keep their old
// values, no selection is made, and both dialogs were still requested.
TEST_F(EditorTest, ACancelledFindOrReplaceChangesNothing) {
    auto e = MakeEditor("mov");
    Editors().FindText = "old";
    Editors().ReplaceText = "new";
    const uint16_t flags = Editors().EditFlags;
    Editors().EditorDialogHook = [&](uint16_t dialog, void* info) -> uint16_t {
        dialogs_(dialog, info);
        if (dialog == dlgFind) static_cast<TFindDialogRec*>(info)->Find = "mov";
        if (dialog == dlgReplace) static_cast<TReplaceDialogRec*>(info)->Replace = "x";
        return tv::cmCancel;
    };
    Send(*e, cmFind);
    Send(*e, cmReplace);
    EXPECT_EQ(Editors().FindText, "old");
    EXPECT_EQ(Editors().ReplaceText, "new");
    EXPECT_EQ(Editors().EditFlags, flags);
    EXPECT_EQ(dialogs_.Codes(), (std::vector<uint16_t>{dlgFind, dlgReplace}));
    EXPECT_FALSE(e->HasSelection());
}

// The Find in the first editor stores "mov" and efMatchCase in the shared Editors() settings.
// Search again in the second editor uses them with no dialog: "nop\r\n" is 5 bytes and "MOV bx,
// 2\r\n" is 11, so the lower-case match starts at 16.
TEST_F(EditorTest, SearchAgainInAnotherEditorGoesOnWithTheLastSettings) {
    auto first = MakeEditor("mov ax, 1");
    auto second = MakeEditor("nop\r\nMOV bx, 2\r\nmov cx, 3");
    SearchAnswers answers{dialogs_, {"mov", efMatchCase}, {}, {}};
    Editors().EditorDialogHook = std::ref(answers);
    Send(*first, cmFind);
    Send(*second, cmSearchAgain);
    EXPECT_EQ(second->SelBegin, 16);
    EXPECT_TRUE(dialogs_.Codes() == std::vector<uint16_t>{dlgFind});
}

// With options 0, one occurrence is replaced and the caret is left after the new text. Each Search
// again then replaces the next "a" from the caret.
TEST_F(EditorTest, SearchAgainAfterAReplaceReplacesTheNextOne) {
    auto e = MakeEditor("a a a");
    SearchAnswers answers{dialogs_, {}, {"a", "b", 0}, {}};
    Editors().EditorDialogHook = std::ref(answers);
    Send(*e, cmReplace);
    EXPECT_EQ(MarkCaret(*e), "b| a a");
    EXPECT_FALSE(e->HasSelection()); // the new text is not selected
    Send(*e, cmSearchAgain);
    EXPECT_EQ(MarkCaret(*e), "b b| a");
    // With replace on, nothing more found is still said when not replacing all.
    Send(*e, cmSearchAgain);
    // The third Search again replaces the last "a", and this fourth one finds none and reports
    // dlgSearchFailed.
    Send(*e, cmSearchAgain);
    EXPECT_EQ(e->Text(), "b b b");
    EXPECT_EQ(dialogs_.Codes(), (std::vector<uint16_t>{dlgReplace, dlgSearchFailed}));
}

// On the second line, "  abc abc", the occurrences span columns 2 to 4 and 6 to 8, so the prompts
// get the points just past them: (5,1) and (9,1). The scripted No then Yes replaces only the
// second one.
TEST_F(EditorTest, ThePromptIsGivenTheCaretAtTheEndOfTheOccurrence) {
    auto e = MakeEditor("x\r\n  abc abc");
    SearchAnswers answers{dialogs_, {}, {"abc", "y", efPromptReplace | efReplaceAll}, {}};
    dialogs_.answers = {tv::cmNo, tv::cmYes};
    Editors().EditorDialogHook = std::ref(answers);
    Send(*e, cmReplace);
    EXPECT_EQ(answers.promptAt, (std::vector<tv::TPoint>{{5, 1}, {9, 1}}));
    EXPECT_EQ(e->Text(), "x\r\n  abc y");
    // No message at the end of replace-all.
    EXPECT_EQ(dialogs_.Codes(), (std::vector<uint16_t>{dlgReplace, dlgReplacePrompt, dlgReplacePrompt}));
}

// Cancel at the first prompt replaces nothing and leaves that occurrence, bytes 0 to 1, selected.
TEST_F(EditorTest, CancelInThePromptLeavesTheOccurrenceSelected) {
    auto e = MakeEditor("a a");
    SearchAnswers answers{dialogs_, {}, {"a", "b", efPromptReplace | efReplaceAll}, {}};
    dialogs_.answers = {tv::cmCancel};
    Editors().EditorDialogHook = std::ref(answers);
    Send(*e, cmReplace);
    EXPECT_EQ(e->Text(), "a a");
    EXPECT_EQ(e->SelBegin, 0);
    EXPECT_EQ(e->SelEnd, 1);
}

TEST_F(EditorTest, AnOccurrenceBelowTheViewIsCentred) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += i == 15 ? "target\r\n" : "line\r\n";
    auto e = MakeEditor(text); // 5 rows
    ASSERT_TRUE(e->Search("target", 0));
    EXPECT_EQ(e->CaretPos.y, 15);
    EXPECT_EQ(e->ScrollOfs.y, 15 - 5 / 2);
    // One already in view does not scroll.
    e->SetCaret(e->MoveLines(0, 12), 0);
    e->ScrollTo(0, 10);
    ASSERT_TRUE(e->Search("line", 0));
    EXPECT_EQ(e->CaretPos.y, 12);
    EXPECT_EQ(e->ScrollOfs.y, 10);
}

// Each "a" to "aa" adds one byte: 5 becomes 6, then 7, the size given to MakeEditor. The third
// replacement would need 8, so it is skipped with one dlgOutOfMemory and the text stays "aa aa a".
TEST_F(EditorTest, AReplacementThatDoesNotFitIsSkippedAndTheLoopGoesOn) {
    auto e = MakeEditor("a a a", 7);
    e->CanUndo = false;
    Editors().FindText = "a";
    Editors().ReplaceText = "aa";
    Editors().EditFlags = efReplaceAll | efDoReplace;
    e->DoSearchReplace();
    EXPECT_EQ(e->Text(), "aa aa a");
    EXPECT_EQ(dialogs_.Codes(), (std::vector<uint16_t>{dlgOutOfMemory}));
}

} // namespace
} // namespace kestrel::test
