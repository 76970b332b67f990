// The Find, Replace, Go to line number and Tab Settings dialogs run through
// the editor dialog function on the headless screen: what they show of the
// record they are given, and the record they hand back.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "editor/editor_dialog.hpp"
#include "editor/editor_dialog_codes.hpp"
#include "editor/editor_globals.hpp"
#include "tv/app/desktop.hpp"
#include "tv/history/history_list.hpp"
#include "tv/keys.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

// The dialog on top of the desktop, in screen coordinates.
tv::TRect DialogOnScreen() {
    // First() is the desktop's front-most view, which is the dialog EditorDialog has just put up.
    const tv::TView* dialog = tv::TProgram::DeskTop->First();
    // MakeGlobal turns dialog-local points into screen points. The Size corner lies just past the
    // last cell, so b - a equals width and height.
    return {dialog->MakeGlobal({0, 0}), dialog->MakeGlobal(dialog->Size)};
}

// What the screen shows from a point of the dialog on top, as long as expected.
std::string InDialog(UiHarness& ui, int x, int y, std::string_view expected) {
    const tv::TPoint at = DialogOnScreen().a + tv::TPoint{x, y};
    // Exactly expected.size() characters are taken, so callers compare the result with expected
    // directly.
    return ui.Row(at.y).substr(static_cast<size_t>(at.x), expected.size());
}

// The dialog is centred on the 80 x 23 desktop below the menu bar.
void ExpectCentred(int width, int height) {
    const tv::TRect r = DialogOnScreen();
    // Worked: the Find dialog is 38 x 12, so x = (80 - 38) / 2 = 21 and y = 1 + (23 - 12) / 2 = 6.
    // For Go to line, 39 x 7, the division rounds down, giving x = 20 and y = 9.
    EXPECT_EQ(r.a, tv::TPoint((80 - width) / 2, 1 + (23 - height) / 2));
    EXPECT_EQ(r.b - r.a, tv::TPoint(width, height));
}

// Whether the frame of the dialog on top carries the title.
bool TitleIs(UiHarness& ui, std::string_view title) {
    // The title is drawn in the dialog's top frame row, with a space on each side.
    return ui.Row(DialogOnScreen().a.y).find(" " + std::string(title) + " ") != std::string::npos;
}

// These are the three cells expected at the right end of each input line, beside its history.
constexpr std::string_view kHistoryIcon = "\xDE\x19\xDD";

TEST(SearchDialogsTest, FindShowsItsRecordAndKeepsTheBitsItHasNoBoxFor) {
    UiHarness ui;
    // efPromptReplace and efMakeBackup have no check box in Find, yet they come back in Options
    // unchanged, next to the efWholeWords that Alt+W adds.
    TFindDialogRec rec{"mov", efMatchCase | efPromptReplace | efMakeBackup};
    uint16_t result = 0;
    ui.Then([&] { result = EditorDialog(dlgFind, &rec); });
    ui.Then([&] {
        ExpectCentred(38, 12);
        EXPECT_TRUE(TitleIs(ui, "Find"));
        EXPECT_EQ(InDialog(ui, 2, 2, " Text to find"), " Text to find");
        EXPECT_EQ(InDialog(ui, 3, 3, " mov "), " mov ");
        EXPECT_EQ(InDialog(ui, 32, 3, kHistoryIcon), kHistoryIcon);
        EXPECT_EQ(InDialog(ui, 3, 5, " [X] Case sensitive"), " [X] Case sensitive");
        EXPECT_EQ(InDialog(ui, 3, 6, " [ ] Whole words only"), " [ ] Whole words only");
        EXPECT_NE(InDialog(ui, 14, 9, "    OK    ").find("OK"), std::string::npos);
        EXPECT_NE(InDialog(ui, 26, 9, "  Cancel  ").find("Cancel"), std::string::npos);
        ui.Type("xor"); // the text is selected: typing replaces it
        ui.Press(tv::kbAltW);
        ui.Press(tv::kbEnter);
    });
    ui.Run();
    EXPECT_EQ(result, tv::cmOK);
    EXPECT_EQ(rec.Find, "xor");
    EXPECT_EQ(rec.Options, efMatchCase | efWholeWords | efPromptReplace | efMakeBackup);
    // The accepted text becomes entry 0 of history list 10. The Replace dialog's find text uses
    // the same list.
    EXPECT_EQ(tv::HistoryStr(10, 0), "xor");
}

TEST(SearchDialogsTest, ReplaceShowsItsRecordAndReturnsTheFourOptions) {
    UiHarness ui;
    // efDoReplace has no box either. Alt+P clears Prompt on replace and Alt+R sets Replace all, so
    // the result is efReplaceAll | efDoReplace.
    TReplaceDialogRec rec{"mov", "add", efPromptReplace | efDoReplace};
    uint16_t result = 0;
    ui.Then([&] { result = EditorDialog(dlgReplace, &rec); });
    ui.Then([&] {
        ExpectCentred(40, 16);
        EXPECT_TRUE(TitleIs(ui, "Replace"));
        EXPECT_EQ(InDialog(ui, 2, 2, " Text to find"), " Text to find");
        EXPECT_EQ(InDialog(ui, 3, 3, " mov "), " mov ");
        EXPECT_EQ(InDialog(ui, 34, 3, kHistoryIcon), kHistoryIcon);
        EXPECT_EQ(InDialog(ui, 2, 5, " New text"), " New text");
        EXPECT_EQ(InDialog(ui, 3, 6, " add "), " add ");
        EXPECT_EQ(InDialog(ui, 34, 6, kHistoryIcon), kHistoryIcon);
        EXPECT_EQ(InDialog(ui, 3, 8, " [ ] Case sensitive"), " [ ] Case sensitive");
        EXPECT_EQ(InDialog(ui, 3, 9, " [ ] Whole words only"), " [ ] Whole words only");
        EXPECT_EQ(InDialog(ui, 3, 10, " [X] Prompt on replace"), " [X] Prompt on replace");
        EXPECT_EQ(InDialog(ui, 3, 11, " [ ] Replace all"), " [ ] Replace all");
        // Tab moves to New text, whose "add" is selected, so typing "sub" replaces it.
        ui.Press(tv::kbTab);
        ui.Type("sub");
        ui.Press(tv::kbAltP);
        ui.Press(tv::kbAltR);
        ui.Press(tv::kbEnter);
    });
    ui.Run();
    EXPECT_EQ(result, tv::cmOK);
    EXPECT_EQ(rec.Find, "mov");
    EXPECT_EQ(rec.Replace, "sub");
    EXPECT_EQ(rec.Options, efReplaceAll | efDoReplace);
    // Find text and new text go to two history lists, 10 and 11.
    EXPECT_EQ(tv::HistoryStr(10, 0), "mov");
    EXPECT_EQ(tv::HistoryStr(11, 0), "sub");
}

TEST(SearchDialogsTest, GoToLineEditsTheTextInPlaceUpToFourDigits) {
    UiHarness ui;
    std::string jump = "12";
    uint16_t result = 0;
    ui.Then([&] { result = EditorDialog(dlgGoToLine, &jump); });
    ui.Then([&] {
        ExpectCentred(39, 7);
        EXPECT_TRUE(TitleIs(ui, "Go to line number"));
        EXPECT_EQ(InDialog(ui, 3, 2, " Enter new line number"), " Enter new line number");
        EXPECT_EQ(InDialog(ui, 26, 2, " 12 "), " 12 ");
        EXPECT_EQ(InDialog(ui, 32, 2, kHistoryIcon), kHistoryIcon);
        EXPECT_NE(InDialog(ui, 26, 4, "   Help   ").find("Help"), std::string::npos);
        // The preset "12" is selected and replaced. The line takes at most four characters, so
        // "123456" yields "1234".
        ui.Type("123456");
        ui.Press(tv::kbEnter);
    });
    ui.Run();
    EXPECT_EQ(result, tv::cmOK);
    EXPECT_EQ(jump, "1234");
    EXPECT_EQ(tv::HistoryStr(5, 0), "1234");
}

TEST(SearchDialogsTest, TabSettingsShowTheRulerWithAnXUnderEveryBar) {
    UiHarness ui;
    std::string ruler(70, ' ');
    // Worked: k = 5, 10, ..., 70 writes 'x' at indices 4, 9, ..., 69, which are stops 5 to 70.
    for (std::size_t k = 5; k <= ruler.size(); k += 5) ruler[k - 1] = 'x';
    uint16_t result = 0;
    ui.Then([&] { result = EditorDialog(dlgTabSettings, &ruler); });
    ui.Then([&] {
        // The ruler dialog spans all 80 columns, and y = 1 + (23 - 8) / 2 = 8.
        ExpectCentred(80, 8);
        EXPECT_TRUE(TitleIs(ui, "Tab Settings"));
        EXPECT_EQ(InDialog(ui, 2, 2, " ....|....|"), " ....|....|");
        for (int k = 1; k <= 74; ++k) {
            const char bar = InDialog(ui, 2 + k, 2, "?")[0];
            EXPECT_EQ(bar, k % 5 == 0 ? '|' : '.') << k;
            // Input position k lies under ruler character k + 1.
            const char stop = InDialog(ui, 2 + k, 3, "?")[0];
            // With k = 5, column 7 shows '|' on row 2 and 'x', string index 4, on row 3. The input
            // therefore starts at column 3, and positions past 70 stay blank.
            EXPECT_EQ(stop, k % 5 == 0 && k <= 70 ? 'x' : ' ') << k;
        }
        for (int k = 1; k <= 7; ++k) {
            // Each number ends above its bar.
            const std::string number = std::to_string(10 * k);
            // Worked: "10" takes columns 11 and 12 of row 1, and the bar of 10 is at column 12 of
            // row 2.
            EXPECT_EQ(InDialog(ui, 10 * k + 1, 1, number), number);
            EXPECT_EQ(InDialog(ui, 10 * k + 2, 2, "|"), "|");
        }
        EXPECT_EQ(InDialog(ui, 38, 5, kHistoryIcon), kHistoryIcon);
        // The typed text replaces the whole selected ruler, leaving one stop at position 3.
        ui.Type("  x");
        ui.Press(tv::kbEnter);
    });
    ui.Run();
    EXPECT_EQ(result, tv::cmOK);
    EXPECT_EQ(ruler, "  x");
    EXPECT_EQ(tv::HistoryStr(14, 0), "  x");
}

// Records for every dialog of the table below, and whether any changed.
struct Records {
    TFindDialogRec find{"f", efMatchCase};
    TReplaceDialogRec replace{"r", "n", efPromptReplace};
    std::string jump = "7";
    std::string ruler = "    x";

    // Each code gets the record type EditorDialog expects for it. Any code other than the first
    // three, dlgTabSettings among them, gets the ruler string.
    void* For(uint16_t code) {
        switch (code) {
        case dlgFind: return &find;
        case dlgReplace: return &replace;
        case dlgGoToLine: return &jump;
        default: return &ruler;
        }
    }
    // Every field of every record is compared, so a write-back into any one of the four dialogs'
    // records is caught.
    bool operator==(const Records& o) const {
        return find.Find == o.find.Find && find.Options == o.find.Options && replace.Find == o.replace.Find &&
               replace.Replace == o.replace.Replace && replace.Options == o.replace.Options && jump == o.jump &&
               ruler == o.ruler;
    }
};

struct CancelCase {
    const char* name;
    uint16_t code;
    const char* title;
};

std::ostream& operator<<(std::ostream& os, const CancelCase& c) { return os << c.name; }

class SearchDialogCancelTest : public ::testing::TestWithParam<CancelCase> {};

TEST_P(SearchDialogCancelTest, EscAnswersCancelAndLeavesTheRecord) {
    const CancelCase& c = GetParam();
    UiHarness ui;
    Records records;
    uint16_t result = 0;
    ui.Then([&] { result = EditorDialog(c.code, records.For(c.code)); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains(c.title)) << ui.Screen().ScreenText();
        ui.Type("99");
        ui.Press(tv::kbEsc);
    });
    ui.Run();
    EXPECT_EQ(result, tv::cmCancel);
    // A freshly built Records holds the defaults. Equality shows that Esc wrote nothing back,
    // although "99" had been typed.
    EXPECT_TRUE(records == Records{});
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SearchDialogCancelTest,
                         ::testing::Values(CancelCase{"Find", dlgFind, " Find "},
                                           CancelCase{"Replace", dlgReplace, " Replace "},
                                           CancelCase{"GoToLine", dlgGoToLine, " Go to line number "},
                                           CancelCase{"TabSettings", dlgTabSettings, " Tab Settings "}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::test
