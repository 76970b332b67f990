// Text pasted into the terminal (bracketed paste) goes into a source window
// as one block: bytes as pasted, no auto-indent, one undo step, and a paste
// that cannot fit is refused whole without swallowing what follows.

#include <gtest/gtest.h>

#include <string>

#include "editor/file_text_editor.hpp"
#include "editor/source_window.hpp"
#include "tv/keys.hpp"
#include "ui/editor/editor_ui_support.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

// Returns null when the desktop's current view is not a TSourceWindow, for example while a dialog
// is in front.
TTextEditor* FrontEditor() {
    auto* w = dynamic_cast<TSourceWindow*>(tv::TProgram::DeskTop->Current);
    return w ? w->Editor : nullptr;
}

// Expected texts use "\r\n" wherever the pasted text has a bare "\n". The cases show the editor
// storing line breaks as CR LF, while pasted CR LF pairs stay as they are.
struct PasteCase {
    const char* name;
    std::string before;   // typed first
    std::string pasted;   // UTF-8, as the terminal sends it
    std::string expected; // the editor's text afterwards
};

class EditorPasteTest : public ::testing::TestWithParam<PasteCase> {};

// Each case opens an untitled window and types before. It pushes the paste in a separate step and
// checks the whole text in the step after that.
TEST_P(EditorPasteTest, InsertsTheBytesAsPasted) {
    const PasteCase& c = GetParam();
    UiHarness ui;
    ui.Then([&] {
        ASSERT_NE(OpenSourceWindow(ui.App(), ""), nullptr);
        ui.Type(c.before);
    });
    ui.Then([&] { ui.Screen().PushPaste(c.pasted); });
    ui.Then([&] {
        ASSERT_NE(FrontEditor(), nullptr);
        EXPECT_EQ(FrontEditor()->Text(), c.expected);
    });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

// The name field becomes the test's name through the lambda. In IntoTheMiddleOfALine, "ab" is
// typed and "1\n2" is inserted at the caret, giving "ab1\r\n2". In Utf8BecomesCp437, each two-byte
// UTF-8 sequence ends up as a single byte.
INSTANTIATE_TEST_SUITE_P(Pastes, EditorPasteTest,
                         ::testing::Values(
                             // Auto-indent is on in a new window: typed lines would stack blanks up.
                             PasteCase{"IndentedLinesKeepTheirOwnIndent", "", "    a\n    b\n    c",
                                       "    a\r\n    b\r\n    c"},
                             PasteCase{"TabsStayTabs", "", "\tmov ax, 1\r\n\tret\r\n", "\tmov ax, 1\r\n\tret\r\n"},
                             PasteCase{"TrailingBlanksKept", "", "x   \ny", "x   \r\ny"},
                             PasteCase{"IntoTheMiddleOfALine", "ab", "1\n2", "ab1\r\n2"},
                             PasteCase{"Utf8BecomesCp437", "",
                                       "; gr\xc3\xbc\xc3\x9f"
                                       "e",
                                       "; gr\x81\xe1"
                                       "e"}),
                         [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

// "ab" is typed, then three lines are pasted, then one Alt+Backspace (Undo) is pressed. The result
// is exactly "ab": the paste is one undo step and is kept apart from the typing before it.
TEST(EditorPasteUndoTest, OneUndoTakesThePasteAwayAndNothingTypedBefore) {
    UiHarness ui;
    ui.Then([&] {
        ASSERT_NE(OpenSourceWindow(ui.App(), ""), nullptr);
        ui.Type("ab");
    });
    ui.Then([&] { ui.Screen().PushPaste("one\ntwo\nthree"); });
    ui.Then([&] { ui.Press(tv::kbAltBack); });
    ui.Then([&] { EXPECT_EQ(FrontEditor()->Text(), "ab"); });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

// The second pasted line has 254 bytes, so the whole paste is refused, including the acceptable
// "short" line. The Enter that follows reaches the message box, showing that keys after the
// refused paste are not swallowed.
TEST(EditorPasteLimitTest, ALineTooLongIsRefusedWholeAndTheNextKeysStillArrive) {
    UiHarness ui;
    ui.Then([&] {
        ASSERT_NE(OpenSourceWindow(ui.App(), ""), nullptr);
        ui.Type("x");
    });
    ui.Then([&] { ui.Screen().PushPaste("short\n" + std::string(254, 'a') + "\nlast"); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Line too long.")) << ui.Screen().ScreenText();
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        // "x" plus 252 'b's makes a 253-byte line, which is accepted. The typing test shows that
        // one more byte is refused.
        EXPECT_EQ(FrontEditor()->Text(), "x");
        // A line of exactly the limit is fine, joined to what was typed.
        ui.Screen().PushPaste(std::string(252, 'b'));
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains("Line too long."));
        EXPECT_EQ(FrontEditor()->Text(), "x" + std::string(252, 'b'));
        // The Enter and "y" after the accepted paste are handled as normal typing, adding "\r\ny".
        ui.Press(tv::kbEnter);
        ui.Type("y");
    });
    ui.Then([&] { EXPECT_EQ(FrontEditor()->Text(), "x" + std::string(252, 'b') + "\r\ny"); });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

// Lines of 61 bytes are added until the size reaches 66000, ending at 1082 lines and 66002 bytes.
// That is refused whole with "Not enough memory", leaving the text empty and unmodified.
TEST(EditorPasteLimitTest, APastePastTheTextLimitIsRefusedWhole) {
    UiHarness ui;
    ui.Then([&] { ASSERT_NE(OpenSourceWindow(ui.App(), ""), nullptr); });
    ui.Then([&] {
        std::string big;
        while (big.size() < 66000) big += std::string(60, 'z') + "\n";
        ui.Screen().PushPaste(big);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Not enough memory")) << ui.Screen().ScreenText();
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_EQ(FrontEditor()->Text(), "");
        EXPECT_FALSE(FrontEditor()->Modified);
    });
    // Nothing changed, so the test can end without the quit-without-saving step.
    ui.Run();
}

// Alt+A then "s" opens the Parameters dialog. Of the pasted "one two\nthree", only the text before
// the first line break goes into its input line. Esc closes the dialog.
TEST(InputLinePasteTest, APasteInADialogTakesItsFirstLine) {
    UiHarness ui;
    ui.Then([&] { ui.Press(tv::kbAltA); });
    ui.Then([&] { ui.Type("s"); }); // the Parameters... item
    ui.Then([&] { ui.Screen().PushPaste("one two\nthree"); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("one two")) << ui.Screen().ScreenText();
        EXPECT_FALSE(ui.ScreenContains("three"));
        ui.Press(tv::kbEsc);
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
