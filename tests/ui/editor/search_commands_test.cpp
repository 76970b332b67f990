// Search, replace, go to line and tab settings driven from a source window
// with the keys, the menu and the mouse, with the real dialogs and prompts.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "editor/editor_globals.hpp"
#include "editor/file_text_editor.hpp"
#include "editor/source_window.hpp"
#include "shell/main_app.hpp"
#include "tv/app/desktop.hpp"
#include "tv/keys.hpp"
#include "ui/editor/editor_ui_support.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

// A window opened by the desktop lies one cell inside it: the text starts on
// screen row 3 and the line:column indicator is on row 22, columns 3 to 16.
constexpr int kFirstTextRow = 3;
constexpr int kIndicatorRow = 22;
constexpr int kIndicatorColumn = 8;

constexpr std::string_view kPrompt = "Replace this occurence?";

// Opens a file holding text in a source window; null when it failed.
TFileTextEditor* OpenFile(UiHarness& ui, const std::string& name, const std::string& text) {
    const std::filesystem::path path = ui.ProgramDir() / name;
    WriteFile(path, text);
    TSourceWindow* window = ui.App().OpenEditor(path.string());
    return window != nullptr ? window->Editor : nullptr;
}

// The screen row that shows a text, or -1.
int RowOf(UiHarness& ui, std::string_view text) {
    for (int y = 0; y < 25; ++y)
        if (ui.Row(y).find(text) != std::string::npos) return y;
    return -1;
}

// The message box or dialog on top, in screen rows.
std::pair<int, int> TopViewRows() {
    const tv::TView* top = tv::TProgram::DeskTop->First();
    return {top->MakeGlobal({0, 0}).y, top->MakeGlobal(top->Size).y};
}

void PressCtrl(UiHarness& ui, uint16_t prefix, char letter) {
    ui.Press(prefix);
    ui.Press(static_cast<uint16_t>(letter));
}

// The step after Ctrl+Q A: the texts and the option hot keys, then OK.
void FillReplaceDialog(UiHarness& ui, std::string_view find, std::string_view replace,
                       const std::vector<uint16_t>& options) {
    ASSERT_TRUE(ui.ScreenContains(" Replace ")) << ui.Screen().ScreenText();
    ui.Type(find);
    ui.Press(tv::kbTab);
    ui.Type(replace);
    for (uint16_t key : options) ui.Press(key);
    ui.Press(tv::kbEnter);
}

TEST(SearchCommandsTest, ReplaceAllWithPromptAnswersYesNoAndCancel) {
    UiHarness ui;
    TFileTextEditor* e = nullptr;
    ui.Then([&] {
        e = OpenFile(ui, "loop.asm", "mov ax\r\nmov bx\r\nmov cx\r\nmov dx\r\n");
        ASSERT_NE(e, nullptr);
        PressCtrl(ui, tv::kbCtrlQ, 'a');
    });
    // Prompt on replace is on from the start.
    ui.Then([&] { FillReplaceDialog(ui, "mov", "add", {tv::kbAltR}); });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(kPrompt)) << ui.Screen().ScreenText();
        EXPECT_EQ(e->SelBegin, 0);
        ui.Press('y');
    });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(kPrompt));
        EXPECT_EQ(e->SelBegin, 8);
        ui.Press('n');
    });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(kPrompt));
        ui.Press('y');
    });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(kPrompt));
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains(kPrompt));
        EXPECT_EQ(e->Text(), "add ax\r\nmov bx\r\nadd cx\r\nmov dx\r\n");
        // Cancel leaves the last occurrence selected.
        EXPECT_EQ(e->SelBegin, 24);
        EXPECT_EQ(e->SelEnd, 27);
        // Search again goes on after it: nothing more, and replace-all says nothing.
        ui.Press(tv::kbCtrlL);
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains(kPrompt));
        EXPECT_FALSE(ui.ScreenContains("Search string not found."));
        EXPECT_EQ(e->Text(), "add ax\r\nmov bx\r\nadd cx\r\nmov dx\r\n");
        // From the start of the text it asks about the two left.
        ui.Press(tv::kbCtrlPgUp);
        ui.Press(tv::kbCtrlL);
    });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(kPrompt));
        EXPECT_EQ(e->SelBegin, 8);
        ui.Press('y');
    });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(kPrompt));
        ui.Press('y');
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains(kPrompt));
        EXPECT_EQ(e->Text(), "add ax\r\nadd bx\r\nadd cx\r\nadd dx\r\n");
    });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

struct PromptCase {
    const char* name;
    int occurrenceLine; // 0-based line of the only occurrence
    bool promptAtTop;
};

std::ostream& operator<<(std::ostream& os, const PromptCase& c) { return os << c.name; }

class ReplacePromptPlaceTest : public ::testing::TestWithParam<PromptCase> {};

TEST_P(ReplacePromptPlaceTest, ThePromptNeverCoversTheCaretsLine) {
    const PromptCase& c = GetParam();
    UiHarness ui;
    std::string text;
    for (int i = 0; i < 18; ++i) text += i == c.occurrenceLine ? "target\r\n" : "line\r\n";
    ui.Then([&] {
        ASSERT_NE(OpenFile(ui, "place.asm", text), nullptr);
        PressCtrl(ui, tv::kbCtrlQ, 'a');
    });
    ui.Then([&] { FillReplaceDialog(ui, "target", "found", {}); });
    ui.Then([&] {
        const int caretRow = kFirstTextRow + c.occurrenceLine;
        ASSERT_TRUE(ui.ScreenContains(kPrompt)) << ui.Screen().ScreenText();
        const auto [top, bottom] = TopViewRows();
        EXPECT_FALSE(top <= caretRow && caretRow < bottom) << top << ".." << bottom;
        // 40 x 7: rows 2..8 near the top of the desktop, else ending two rows above its bottom.
        EXPECT_EQ(top, c.promptAtTop ? 2 : 15);
        EXPECT_EQ(bottom - top, 7);
        ui.Press('n');
    });
    ui.Run();
}

INSTANTIATE_TEST_SUITE_P(Lines, ReplacePromptPlaceTest,
                         ::testing::Values(PromptCase{"CaretOnTheFirstRow", 0, false},
                                           PromptCase{"CaretJustBelowTheTopBox", 7, false},
                                           PromptCase{"CaretLowEnough", 8, true},
                                           PromptCase{"CaretNearTheBottom", 17, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FindCase {
    const char* name;
    std::vector<uint16_t> before; // keys in the editor before Ctrl+Q F
    const char* find;
    std::vector<uint16_t> options; // hot keys in the dialog
    int found;                     // the occurrence selected, or -1: "Search string not found."
};

std::ostream& operator<<(std::ostream& os, const FindCase& c) { return os << c.name; }

constexpr const char* kFindText = "mov ax, bx\r\nMOV cx, ax\r\npush ax\r\n";

class FindThroughTheDialogTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindThroughTheDialogTest, SelectsTheOccurrenceOrSaysItIsNotThere) {
    const FindCase& c = GetParam();
    UiHarness ui;
    TFileTextEditor* e = nullptr;
    ui.Then([&] {
        e = OpenFile(ui, "find.asm", kFindText);
        ASSERT_NE(e, nullptr);
        for (uint16_t key : c.before) ui.Press(key);
        PressCtrl(ui, tv::kbCtrlQ, 'f');
    });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(" Find ")) << ui.Screen().ScreenText();
        ui.Type(c.find);
        for (uint16_t key : c.options) ui.Press(key);
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_EQ(ui.ScreenContains("Search string not found."), c.found < 0) << ui.Screen().ScreenText();
        if (c.found >= 0) {
            EXPECT_EQ(e->SelBegin, c.found);
            EXPECT_EQ(e->SelEnd, c.found + std::string_view(c.find).size());
        } else {
            ui.Press(tv::kbEnter);
        }
    });
    ui.Run();
}

INSTANTIATE_TEST_SUITE_P(Texts, FindThroughTheDialogTest,
                         ::testing::Values(FindCase{"IgnoringCase", {}, "MOV", {}, 0},
                                           // Alt+C is Cancel's as well, and the button comes first: Tab and Space.
                                           FindCase{"CaseSensitive", {}, "MOV", {tv::kbTab, ' '}, 12},
                                           // "ax," in the first line is no whole word: the comma is a word character.
                                           FindCase{"WholeWords", {}, "ax", {tv::kbAltW}, 20},
                                           FindCase{"NotInTheText", {}, "xor", {}, -1},
                                           FindCase{"NothingAfterTheCaret", {tv::kbCtrlPgDn}, "mov", {}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GoToCase {
    const char* name;
    std::function<void(UiHarness&)> ask;
};

std::ostream& operator<<(std::ostream& os, const GoToCase& c) { return os << c.name; }

class GoToLineTest : public ::testing::TestWithParam<GoToCase> {};

TEST_P(GoToLineTest, MovesToTheLineAndOffersTheNumberAgainInThatEditorOnly) {
    const GoToCase& c = GetParam();
    UiHarness ui;
    TFileTextEditor* first = nullptr;
    TFileTextEditor* second = nullptr;
    ui.Then([&] {
        second = OpenFile(ui, "other.asm", "x\r\n");
        first = OpenFile(ui, "lines.asm", "one\r\ntwo\r\nthree\r\nfour\r\n");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
    });
    ui.Then([&] { c.ask(ui); });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(" Go to line number ")) << ui.Screen().ScreenText();
        ui.Type("3");
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_EQ(first->CaretPos, tv::TPoint(0, 2));
        EXPECT_EQ(first->JumpLineText, "3");
        EXPECT_NE(ui.Row(kIndicatorRow).find("\xCD 3:1 \xCD"), std::string::npos) << ui.Row(kIndicatorRow);
        c.ask(ui);
    });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(" Go to line number "));
        EXPECT_NE(ui.Row(RowOf(ui, "Enter new line number")).find(" 3 "), std::string::npos);
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        EXPECT_EQ(second->JumpLineText, "");
        EXPECT_EQ(first->CaretPos, tv::TPoint(0, 2));
    });
    ui.Run();
}

INSTANTIATE_TEST_SUITE_P(Ways, GoToLineTest,
                         ::testing::Values(GoToCase{"CtrlJL", [](UiHarness& ui) { PressCtrl(ui, tv::kbCtrlJ, 'l'); }},
                                           GoToCase{"SearchMenu",
                                                    [](UiHarness& ui) {
                                                        ui.Press(tv::kbAltS);
                                                        ui.Press('g');
                                                    }},
                                           // The indicator sends the command to the application, which
                                           // routes it to the focused editor.
                                           GoToCase{
                                               "IndicatorDoubleClick",
                                               [](UiHarness& ui) { ui.Click(kIndicatorColumn, kIndicatorRow, true); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SearchCommandsTest, AnEmptyTabRulerSendsEveryTabToTheNextLine) {
    UiHarness ui;
    TFileTextEditor* e = nullptr;
    ui.Then([&] {
        e = OpenFile(ui, "tabs.asm", "a\r\nb\r\n");
        ASSERT_NE(e, nullptr);
        PressCtrl(ui, tv::kbCtrlO, 'i');
    });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(" Tab Settings ")) << ui.Screen().ScreenText();
        ui.Press(tv::kbCtrlY);
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_EQ(e->TabRuler, "");
        ui.Press(tv::kbTab);
    });
    ui.Then([&] {
        EXPECT_EQ(e->CaretPos, tv::TPoint(0, 1));
        EXPECT_EQ(e->Text(), "a\r\nb\r\n");
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
