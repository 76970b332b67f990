// Search and replace forward from the caret, and the tab ruler setting, with
// the dialogs answered by the test.

#include <deque>

#include "editor/editor_commands.hpp"
#include "editor/editor_dialog_codes.hpp"
#include "tv/keys.hpp"
#include "unit/editor/editor_test_support.hpp"

namespace kestrel::test {
namespace {

struct SearchCase {
    const char* name;
    const char* text; // "|" marks the caret
    const char* find;
    uint16_t options;
    int found; // offset of the occurrence selected, or -1
};

// Combines the editor fixture's helpers with a SearchCase parameter.
class SearchTest : public EditorTest, public ::testing::WithParamInterface<SearchCase> {};

// A match becomes the selection, with the caret at its end. On a miss, the caret stays where it
// was and nothing is selected.
TEST_P(SearchTest, SelectsTheNextOccurrence) {
    const SearchCase& c = GetParam();
    const CaretText t = ParseCaret(c.text);
    auto e = MakeEditor(t.text);
    e->SetCaret(t.caret, 0);
    const bool found = e->Search(c.find, c.options);
    EXPECT_EQ(found, c.found >= 0);
    if (c.found >= 0) {
        EXPECT_EQ(e->SelBegin, c.found);
        EXPECT_EQ(e->SelEnd, c.found + std::string_view(c.find).size());
        EXPECT_EQ(e->CaretOfs, e->SelEnd);
    } else {
        EXPECT_EQ(e->CaretOfs, t.caret);
        EXPECT_FALSE(e->HasSelection());
    }
}

// For example, in "|mov ax,bx\r\npush ax\r\n" the "ax" at 4 is followed by ',', which counts as
// part of a word, so the whole-word search goes on to the "ax" at 16, before the CR. In "mov |ax"
// the only "mov" lies before the caret and is not found, because the search never wraps.
INSTANTIATE_TEST_SUITE_P(
    Search, SearchTest,
    ::testing::Values(SearchCase{"IgnoresCase", "|x Mov mov", "MOV", 0, 2},
                      SearchCase{"MatchesCase", "|x Mov mov MOV", "MOV", efMatchCase, 10},
                      SearchCase{"NeverWraps", "mov |ax", "mov", 0, -1},
                      SearchCase{"FromTheCaret", "m|ov mov", "mov", 0, 4},
                      SearchCase{"EmptyTextIsNeverFound", "|abc", "", 0, -1},
                      SearchCase{"PunctuationIsPartOfAWord", "|mov ax,bx", "ax", efWholeWords, -1},
                      SearchCase{"WholeWordAtTheLineEnd", "|mov ax,bx\r\npush ax\r\n", "ax", efWholeWords, 16},
                      SearchCase{"WholeWordBetweenBlanks", "|mov ax , bx", "ax", efWholeWords, 4},
                      SearchCase{"WholeWordAtTheTextEnd", "|push ax", "ax", efWholeWords, 5},
                      SearchCase{"AcrossTheGap", "ab|cd", "cd", 0, 2},
                      SearchCase{"MixedCaseTextFindsEveryForm", "|x mOv", "MoV", 0, 2},
                      SearchCase{"LowerCaseWithCaseOnSkipsUpper", "|MOV Mov mov", "mov", efMatchCase, 8},
                      // Only the ASCII letters fold: the accented pair 0x84 / 0x8E does not.
                      SearchCase{"OnlyAsciiLettersFold", "|\x8E \x84", "\x84", 0, 2},
                      SearchCase{"PunctuationAroundFoldedLetters", "|[bx+1] [BX+1]", "[BX+1]", 0, 0},
                      SearchCase{"AtTheCaretItself", "x |mov", "mov", 0, 2},
                      SearchCase{"CaretAfterTheLastOccurrence", "mov mov|", "mov", 0, -1},
                      SearchCase{"OverlappingOccurrencesTheFirst", "|aaaa", "aa", 0, 0},
                      SearchCase{"LongerThanTheText", "|ab", "abc", 0, -1},
                      SearchCase{"AcrossALineBreak", "|a\r\nb", "a\r\nb", 0, 0},
                      SearchCase{"WholeWordAfterATab", "|mov\tax", "ax", efWholeWords, 4},
                      SearchCase{"WholeWordBeforeALineEnd", "|xax ax\r\n", "ax", efWholeWords, 4},
                      SearchCase{"WholeWordAtTheTextStart", "|ax,bx ax", "ax", efWholeWords, 6},
                      SearchCase{"WholeWordAfterAControlCharacter",
                                 "|\x1A"
                                 "ax",
                                 "ax", efWholeWords, 1},
                      SearchCase{"WholeWordSkipsEmbeddedThenFinds", "|eax ax", "ax", efWholeWords, 4},
                      SearchCase{"WholeWordWithCase", "|AX ax", "ax", efWholeWords | efMatchCase, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The hook adds efMatchCase and efDoReplace to the options. Find keeps the case bit but clears
// efDoReplace, and selects "mov" at 0.
TEST_F(EditorTest, FindStoresTheTextAndOptionsAndSaysWhenNothingIsFound) {
    auto e = MakeEditor("mov ax, 1\r\nMOV bx, 2");
    Editors().EditorDialogHook = [&](uint16_t dialog, void* info) -> uint16_t {
        dialogs_(dialog, info);
        if (dialog == dlgFind) {
            auto* rec = static_cast<TFindDialogRec*>(info);
            rec->Find = "mov";
            rec->Options = static_cast<uint16_t>(rec->Options | efMatchCase | efDoReplace);
            return tv::cmOK;
        }
        // Other dialogs, here the search-failed message, are simply acknowledged.
        return tv::cmOK;
    };
    tv::TEvent ev = tv::TEvent::Command(cmFind);
    e->HandleEvent(ev);
    EXPECT_EQ(Editors().FindText, "mov");
    EXPECT_EQ(Editors().EditFlags & efDoReplace, 0);
    EXPECT_EQ(e->SelBegin, 0);
    ev = tv::TEvent::Command(cmSearchAgain);
    // Search again starts from the caret at 3, and with case on, "MOV" at 11 does not match, so
    // dlgSearchFailed follows.
    e->HandleEvent(ev); // "MOV" does not match with the case on
    EXPECT_EQ(dialogs_.Codes(), (std::vector<uint16_t>{dlgFind, dlgSearchFailed}));
}

struct ReplaceCase {
    const char* name;
    const char* text;
    const char* find;
    const char* replace;
    uint16_t options;
    std::vector<uint16_t> answers; // to the replace prompts
    const char* result;
    // How many replace prompts the case expects.
    int prompts;
};

class ReplaceTest : public EditorTest, public ::testing::WithParamInterface<ReplaceCase> {};

// Answers the Replace dialog with the case's texts and options, and each prompt with the next
// scripted answer.
TEST_P(ReplaceTest, Replaces) {
    const ReplaceCase& c = GetParam();
    auto e = MakeEditor(c.text);
    std::deque<uint16_t> answers(c.answers.begin(), c.answers.end());
    int prompts = 0;
    Editors().EditorDialogHook = [&](uint16_t dialog, void* info) -> uint16_t {
        dialogs_(dialog, info);
        if (dialog == dlgReplace) {
            auto* rec = static_cast<TReplaceDialogRec*>(info);
            rec->Find = c.find;
            rec->Replace = c.replace;
            rec->Options = c.options;
            return tv::cmOK;
        }
        if (dialog == dlgReplacePrompt) {
            ++prompts;
            // Once the script runs out, further prompts are cancelled, which ends the replace
            // loop.
            if (answers.empty()) return tv::cmCancel;
            const uint16_t a = answers.front();
            answers.pop_front();
            return a;
        }
        return tv::cmOK;
    };
    tv::TEvent ev = tv::TEvent::Command(cmReplace);
    e->HandleEvent(ev);
    EXPECT_EQ(e->Text(), c.result);
    EXPECT_EQ(prompts, c.prompts);
    // Unlike Find, Replace leaves efDoReplace set in the shared flags.
    EXPECT_TRUE(Editors().EditFlags & efDoReplace);
}

// "AllGrowingTerminates" ends because the search goes on after each inserted "aa".
// "PromptNoGoesOn" answers Yes, No, Yes over three "a"s and gets "x a x". "PromptCancelStops"
// answers Yes, then Cancel, and stops at "x a a".
INSTANTIATE_TEST_SUITE_P(
    Search, ReplaceTest,
    ::testing::Values(ReplaceCase{"OneWithoutPrompt", "a b a", "a", "x", 0, {}, "x b a", 0},
                      ReplaceCase{"AllWithoutPrompt", "a b a", "a", "x", efReplaceAll, {}, "x b x", 0},
                      // The inserted text is never searched again.
                      ReplaceCase{"AllGrowingTerminates", "a a a", "a", "aa", efReplaceAll, {}, "aa aa aa", 0},
                      ReplaceCase{"PromptNoGoesOn",
                                  "a a a",
                                  "a",
                                  "x",
                                  efReplaceAll | efPromptReplace,
                                  {tv::cmYes, tv::cmNo, tv::cmYes},
                                  "x a x",
                                  3},
                      ReplaceCase{"PromptCancelStops",
                                  "a a a",
                                  "a",
                                  "x",
                                  efReplaceAll | efPromptReplace,
                                  {tv::cmYes, tv::cmCancel},
                                  "x a a",
                                  2}),
    [](const auto& info) { return std::string(info.param.name); });

// Replace-all through DoSearchReplace asks for no dialog at all: no prompt and no message at the
// end.
TEST_F(EditorTest, ReplaceAllSaysNothingAtTheEnd) {
    auto e = MakeEditor("a");
    Editors().FindText = "a";
    Editors().ReplaceText = "b";
    Editors().EditFlags = efReplaceAll | efDoReplace;
    e->DoSearchReplace();
    EXPECT_EQ(e->Text(), "b");
    EXPECT_TRUE(dialogs_.requests.empty());
}

// The dialog is handed the editor's current ruler. Trailing blanks and tabs are trimmed and
// leading ones kept, so "   x  \t " becomes "   x" and " \t " becomes "".
TEST_F(EditorTest, TabSettingsTrimTheRulerAndAnEmptyOneMovesToTheNextLine) {
    auto e = MakeEditor("x\r\ny");
    std::string answer = "   x  \t ";
    Editors().EditorDialogHook = [&](uint16_t dialog, void* info) -> uint16_t {
        EXPECT_EQ(dialog, dlgTabSettings);
        EXPECT_EQ(*static_cast<std::string*>(info), e->TabRuler);
        *static_cast<std::string*>(info) = answer;
        return tv::cmOK;
    };
    tv::TEvent ev = tv::TEvent::Command(cmTabSettings);
    e->HandleEvent(ev);
    EXPECT_EQ(e->TabRuler, "   x");
    answer = " \t ";
    ev = tv::TEvent::Command(cmTabSettings);
    e->HandleEvent(ev);
    EXPECT_EQ(e->TabRuler, "");
    ev = tv::TEvent::Key(tv::kbTab);
    e->HandleEvent(ev);
    // With an empty ruler, Tab moves the caret to the next line. "x\r\n" is 3 bytes, so offset 3
    // is the start of "y".
    EXPECT_EQ(e->CaretOfs, 3);
}

} // namespace
} // namespace kestrel::test
