/*
 * Tests TInputLine editing, drawing, mouse handling and its data record. Each parameterized case
 * loads an initial text into a dialog through a record, plays keystrokes, confirms with Enter and
 * reads the record back, so it checks the whole path from SetData through editing to GetData.
 * Other tests click the line during a modal run, check the scrolled view on the painted screen, or
 * use the record helpers directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tv/controls/button.hpp"
#include "tv/controls/input_line.hpp"
#include "tv/controls/record_text.hpp"
#include "tv/dialogs/dialog.hpp"
#include "unit/tv/control_test_bench.hpp"

namespace tv::test {
namespace {

// One queued key: its code, and a shift state that defaults to none.
struct KeyStroke {
    uint16_t code;
    uint16_t shift = 0;
};

struct EditCase {
    const char* name;
    const char* initial;
    std::vector<KeyStroke> keys;
    const char* expected;
};

// Lets gtest print a failing case by its name.
std::ostream& operator<<(std::ostream& os, const EditCase& c) { return os << c.name; }

// A dialog with one input line of at most 10 characters and an OK button.
struct InputLineDialog {
    InputLineDialog() : dialog(TRect(0, 0, 40, 8), "Edit") {
        // Holds at most 10 characters, in a view 12 columns wide.
        line = dialog.Insert(std::make_unique<TInputLine>(TRect(2, 2, 14, 3), 10));
        dialog.Insert(std::make_unique<TButton>(TRect(2, 4, 12, 6), "O~K~", cmOK, bfDefault));
        dialog.SelectNext(false);
    }
    TDialog dialog;
    TInputLine* line;
};

class InputLineEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(InputLineEditTest, KeysGiveTheRecord) {
    const EditCase& c = GetParam();
    ControlBench bench;
    InputLineDialog d;
    // Ten characters plus one byte, the record size that DataSize gives for a maximum of 10.
    std::array<char, 11> record{};
    PutRecordText(std::as_writable_bytes(std::span(record)), c.initial);
    // Loading the record selects the whole text and puts the cursor at its end, and several cases
    // depend on that.
    d.dialog.SetData(std::as_bytes(std::span(record)));
    for (const KeyStroke& k : c.keys) bench.Key(k.code, k.shift);
    // Enter presses the default OK button, so the run ends with cmOK and the edit is kept.
    bench.Key(kbEnter);
    ASSERT_EQ(bench.Run(d.dialog), cmOK);
    d.dialog.GetData(std::as_writable_bytes(std::span(record)));
    EXPECT_EQ(GetRecordText(std::as_bytes(std::span(record))), c.expected);
}

// For example, in LeftClearsTheSelectionWithoutDeleting Left drops the selection and moves the
// cursor from 5 to 4, so Backspace removes the second 'l'. In ShiftHomeSelectsToTheStart Left puts
// the cursor at 4, Shift-Home selects "hell" and Del removes it. In WordStarKeysMoveTheCursor the
// cursor ends on 'b' before Ctrl-G deletes it. TypingStopsAtTheMaximumLength loses 'k' and 'l',
// the eleventh and twelfth keys.
INSTANTIATE_TEST_SUITE_P(
    Keys, InputLineEditTest,
    ::testing::Values(
        EditCase{"FirstKeyReplacesTheSelectedText", "hello", {{'x'}}, "x"},
        EditCase{"EndThenTypeAppends", "hello", {{kbEnd}, {'!'}}, "hello!"},
        EditCase{"HomeThenTypeInserts", "hello", {{kbHome}, {'A'}}, "Ahello"},
        EditCase{"LeftClearsTheSelectionWithoutDeleting", "hello", {{kbLeft}, {kbBack}}, "helo"},
        EditCase{"DelAtHomeDeletesTheFirstCharacter", "hello", {{kbHome}, {kbDel}}, "ello"},
        EditCase{"BackspaceOnTheWholeSelectionEmpties", "hello", {{kbBack}}, ""},
        EditCase{"CtrlYClears", "hello", {{kbHome}, {kbCtrlY}, {'z'}}, "z"},
        EditCase{"TypingStopsAtTheMaximumLength",
                 "",
                 {{'a'}, {'b'}, {'c'}, {'d'}, {'e'}, {'f'}, {'g'}, {'h'}, {'i'}, {'j'}, {'k'}, {'l'}},
                 "abcdefghij"},
        EditCase{"InsTogglesOverwrite", "hello", {{kbHome}, {kbIns}, {'X'}, {'Y'}}, "XYllo"},
        EditCase{"ShiftLeftSelectsAndTypingReplaces",
                 "hello",
                 {{kbEnd}, {kbLeft, kbShift}, {kbLeft, kbShift}, {'Z'}},
                 "helZ"},
        EditCase{"ShiftHomeSelectsToTheStart", "hello", {{kbEnd}, {kbLeft}, {kbHome, kbShift}, {kbDel}}, "o"},
        EditCase{"CtrlLeftJumpsAWord", "ab cd", {{kbEnd}, {kbCtrlLeft}, {'X'}}, "ab Xcd"},
        EditCase{"CtrlRightJumpsAWord", "ab cd", {{kbHome}, {kbCtrlRight}, {'X'}}, "ab Xcd"},
        EditCase{"WordStarKeysMoveTheCursor", "abc", {{kbCtrlA}, {kbCtrlD}, {kbCtrlG}}, "ac"},
        // As a terminal delivers them, with the letter's scan code.
        EditCase{"WordStarKeysWithScanCodes", "abc", {{0x1E01}, {0x2004}, {0x2207}, {0x2004}, {0x2308}}, "a"},
        EditCase{"CtrlYWithItsScanCodeClears", "hello", {{kbEnd}, {0x1519}, {'z'}}, "z"},
        EditCase{"RightStopsAtTheEnd", "ab", {{kbHome}, {kbRight}, {kbRight}, {kbRight}, {'!'}}, "ab!"},
        EditCase{"CharactersOfTheUpperHalfAreText", "", {{0x0082}}, "\x82"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(InputLineTest, ALongTextScrollsHorizontallyWithArrowMarks) {
    ControlBench bench;
    TDialog dialog(TRect(0, 0, 30, 6), "Scroll");
    auto* line = dialog.Insert(std::make_unique<TInputLine>(TRect(2, 2, 8, 3), 20));
    dialog.SelectNext(false);
    line->SetText("abcdefghij");
    // Six columns show four characters between the arrow marks.
    auto shown = [&] {
        const TPoint at = line->MakeGlobal({0, 0});
        // The six columns start at the line's column 0, where the left arrow mark appears.
        return bench.Row(at.y).substr(static_cast<size_t>(at.x), 6);
    };
    bench.Then([&] {
        // SetText leaves the cursor at the end, so the view scrolls to show the last four
        // characters, with a mark on the left for the hidden start.
        EXPECT_EQ(shown(), "\x11ghij ");
        bench.Key(kbHome);
    });
    bench.Then([&] {
        // Home scrolls back to the start, and the mark moves to the right for the hidden end.
        EXPECT_EQ(shown(), " abcd\x10");
        bench.Key(kbEsc);
    });
    EXPECT_EQ(bench.Run(dialog), cmCancel);
}

TEST(InputLineTest, AClickPlacesTheCursorAndADoubleClickSelectsAll) {
    ControlBench bench;
    TDialog dialog(TRect(0, 0, 30, 6), "Mouse");
    // The dialog is centered on the desktop, so every click position comes from MakeGlobal.
    dialog.Options |= ofCentered;
    auto* first = dialog.Insert(std::make_unique<TInputLine>(TRect(2, 2, 14, 3), 20));
    auto* second = dialog.Insert(std::make_unique<TInputLine>(TRect(2, 3, 14, 4), 20));
    dialog.SelectNext(false);
    first->SetText("one");
    second->SetText("hello");
    bench.Then([&] {
        const TPoint at = second->MakeGlobal({3, 0}); // between "he" and "llo"
        // The click also makes second the current line, so X is inserted at the clicked position.
        bench.Click(at.x, at.y);
        bench.Key('X');
    });
    bench.Then([&] {
        EXPECT_EQ(second->Data, "heXllo");
        const TPoint at = first->MakeGlobal({1, 0});
        // A double click on first selects all of "one", which Y then replaces.
        bench.Click(at.x, at.y, true);
        bench.Key('Y');
        bench.Key(kbEsc);
    });
    bench.Run(dialog);
    // Esc cancels the dialog but leaves the edited text in the line.
    EXPECT_EQ(first->Data, "Y");
}

TEST(InputLineTest, TheRecordIsAFieldOfMaxLenPlusOneBytes) {
    TInputLine line(TRect(0, 0, 10, 1), 5);
    // A maximum of 5 gives a field of 6 bytes, room for five characters and a terminator.
    EXPECT_EQ(line.DataSize(), 6u);
    std::array<char, 6> rec{};
    PutRecordText(std::as_writable_bytes(std::span(rec)), "toolongtext");
    // PutRecordText cuts "toolongtext" to its first five characters so that the terminator still
    // fits.
    EXPECT_EQ(std::string(rec.data()), "toolo");
    line.SetData(std::as_bytes(std::span(rec)));
    EXPECT_EQ(line.Data, "toolo");
    // SetData selects the whole loaded text, from 0 to its length of 5.
    EXPECT_EQ(line.SelStart, 0);
    EXPECT_EQ(line.SelEnd, 5);
}

} // namespace
} // namespace tv::test
