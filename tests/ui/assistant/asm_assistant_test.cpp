// The ASM Assistant as a user meets it: File > New > ASM assistant, four
// modal pages, and the skeleton typed into a new untitled source window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant/finish_page.hpp"
#include "assistant/options_page.hpp"
#include "assistant/page_parts.hpp"
#include "assistant/segments_page.hpp"
#include "assistant/welcome_page.hpp"
#include "core/help_contexts.hpp"
#include "core/shared_counters.hpp"
#include "editor/file_text_editor.hpp"
#include "editor/source_window.hpp"
#include "help/help_text_viewer.hpp"
#include "help/help_text_window.hpp"
#include "tv/app/desktop.hpp"
#include "tv/controls/button.hpp"
#include "tv/controls/check_boxes.hpp"
#include "tv/controls/list_box.hpp"
#include "tv/controls/radio_buttons.hpp"
#include "tv/keys.hpp"
#include "ui/editor/editor_ui_support.hpp"
#include "ui/help/help_files.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

using Keys = std::vector<uint16_t>;

// Alt codes for t, d and b, the hot keys of the three segment check boxes on page 3; each press
// toggles its box.
const uint16_t kAltT = tv::GetAltCode('t');
const uint16_t kAltD = tv::GetAltCode('d');
const uint16_t kAltB = tv::GetAltCode('b');

// File > New > ASM assistant, by the menu's letters.
void OpenAssistant(UiHarness& ui) {
    // Alt+F opens the File menu.
    ui.Press(tv::kbAltF);
    // "n" opens New and "a" chooses ASM assistant in it.
    ui.Type("na");
}

// Each key is a separate event, pressed in order within the same step.
void PressAll(UiHarness& ui, const Keys& keys) {
    for (uint16_t key : keys) ui.Press(key);
}

// The innermost view being executed modally, which is how the pages and help windows are found.
tv::TView* TopView() { return tv::TGroup::TheTopView; }

// The page running modally: 1 to 4, or 0 when none is.
int ShownPage() {
    // Only the top view is checked, so a help window over a page, or no modal view at all, reads
    // as 0.
    if (dynamic_cast<TAsmAssistantWelcomePage*>(TopView())) return 1;
    if (dynamic_cast<TAsmAssistantOptionsPage*>(TopView())) return 2;
    if (dynamic_cast<TAsmAssistantSegmentsPage*>(TopView())) return 3;
    if (dynamic_cast<TAsmAssistantFinishPage*>(TopView())) return 4;
    return 0;
}

// Queues the steps that open the assistant and take it to a page with Next.
void GoToPage(UiHarness& ui, int page) {
    // Each step runs later inside ui.Run, so p is copied per step while ui, which outlives the
    // run, is captured by reference.
    ui.Then([&ui] { OpenAssistant(ui); });
    for (int p = 1; p < page; ++p)
        ui.Then([&ui, p] {
            // A wrong page stops that step with the screen text printed, before Enter could act on
            // the wrong dialog.
            ASSERT_EQ(ShownPage(), p) << ui.Screen().ScreenText();
            // Enter presses the focused button, which on a fresh page is Next.
            ui.Press(tv::kbEnter);
        });
}

// Null unless the desktop's current view is a source window.
TSourceWindow* FrontSourceWindow() { return dynamic_cast<TSourceWindow*>(tv::TProgram::DeskTop->Current); }

// Null when no help window is the modal view.
THelpTextWindow* ModalHelpWindow() { return dynamic_cast<THelpTextWindow*>(TopView()); }

// ---- the skeleton ------------------------------------------------------------

const std::string kHead = "\t\t\t;KESTREL ASM Assistant Assembler Project File\r\n";
// Expected skeleton pieces; every line ends in CRLF and the comments are set off by tabs.
const std::string kBits16 = "[BITS 16]\t\t;Set code generation to 16 bit mode\r\n";
const std::string kBits32 = "[BITS 32]\t\t;Set code generation to 32 bit mode\r\n";
const std::string kOrg0000 = "[ORG 0x0000]\t\t;Set code start address to 0000h\r\n";
const std::string kOrg0100 = "[ORG 0x0100]\t\t;Set code start address to 0100h\r\n";
// Each segment piece starts with two line breaks, so it stands after a blank line below what comes
// before.
const std::string kText = "\r\n\r\n[SEGMENT .text]\t\t;Main code segment\r\n";
const std::string kData = "\r\n\r\n[SEGMENT .data]\t\t;Initialised data segment\r\n";
const std::string kBss = "\r\n\r\n[SEGMENT .bss]\t\t;Uninitialised data segment\r\n";

// One path through the assistant: keys for pages 2 and 3 and the text the new window must hold.
struct SkeletonCase {
    const char* name;
    Keys optionsKeys;  // on page 2, before Next
    Keys segmentsKeys; // on page 3, before Next
    std::string text;  // of the new window
};

// gtest prints a failing parameter with this, so a failure names its case rather than dumping
// bytes.
std::ostream& operator<<(std::ostream& os, const SkeletonCase& c) { return os << c.name; }

class AsmSkeletonTest : public ::testing::TestWithParam<SkeletonCase> {};

TEST_P(AsmSkeletonTest, TheChoicesGiveThisTextInANewUntitledWindow) {
    const SkeletonCase& c = GetParam();
    UiHarness ui;
    // The page-2 steps queued here run before the steps that follow, in queue order.
    GoToPage(ui, 2);
    ui.Then([&] {
        ASSERT_EQ(ShownPage(), 2);
        PressAll(ui, c.optionsKeys);
        // Enter after the choices presses Next, since the choice keys do not move focus away from
        // a control that takes Enter.
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        ASSERT_EQ(ShownPage(), 3);
        PressAll(ui, c.segmentsKeys);
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        ASSERT_EQ(ShownPage(), 4);
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_EQ(ShownPage(), 0);
        TSourceWindow* window = FrontSourceWindow();
        ASSERT_NE(window, nullptr) << ui.Screen().ScreenText();
        // Two windows: the new one and the hidden clipboard window.
        EXPECT_EQ(Counters().SourceWindowCount, 2); // with the hidden clipboard window
        // An empty file name is what makes the window untitled.
        EXPECT_EQ(window->Editor->FileName, "");
        EXPECT_EQ(window->Editor->Text(), c.text);
        // The text counts as modified, which is why leaving later asks to save it.
        EXPECT_TRUE(window->Editor->Modified);
        // The caret stands on the empty last line.
        EXPECT_EQ(window->Editor->CaretOfs, window->Editor->TextLen);
        EXPECT_FALSE(window->Editor->HasSelection());
        EXPECT_TRUE(ui.ScreenContains(" Untitled "));
    });
    // Alt+X quits the program.
    ui.Then([&] { ui.Press(tv::kbAltX); });
    // Leaving asks about the new text, as about any modified window.
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Save untitled file?")) << ui.Screen().ScreenText();
        // Answering No closes without writing a file, so no dialog is left open at the end.
        ui.Press('n');
    });
    ui.Run();
}

// Traces: ThirtyTwoBit uses Alt+G then Down to move from 16 to 32 bit; OnlyBss uses Alt+S, two
// Downs to .bss and Space to check it; ComFileWithAllSegments uses Alt+S then Down to pick 0100h,
// then Alt+T, Alt+D and Alt+B; DataTwiceIsNoData checks and unchecks .data, leaving .text alone.
INSTANTIATE_TEST_SUITE_P(
    Choices, AsmSkeletonTest,
    ::testing::Values(SkeletonCase{"Defaults", {}, {}, kHead + kBits16 + kOrg0000},
                      SkeletonCase{"ThirtyTwoBit", {tv::kbAltG, tv::kbDown}, {}, kHead + kBits32 + kOrg0000},
                      SkeletonCase{
                          "OnlyBss", {}, {tv::kbAltS, tv::kbDown, tv::kbDown, ' '}, kHead + kBits16 + kOrg0000 + kBss},
                      SkeletonCase{"ComFileWithAllSegments",
                                   {tv::kbAltS, tv::kbDown},
                                   {kAltT, kAltD, kAltB},
                                   kHead + kBits16 + kOrg0100 + kText + kData + kBss},
                      SkeletonCase{"ThirtyTwoBitComWithText",
                                   {tv::kbAltG, tv::kbDown, tv::kbAltS, tv::kbDown},
                                   {tv::kbAltS, ' '},
                                   kHead + kBits32 + kOrg0100 + kText},
                      SkeletonCase{"DataTwiceIsNoData", {}, {kAltD, kAltD, kAltT}, kHead + kBits16 + kOrg0000 + kText}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the pages on the screen -------------------------------------------------

struct TextAt {
    // Added to the page's origin to get the screen column and row.
    int x; // relative to the page's top-left corner
    int y;
    std::string text;
};

// One page's layout: where it is centred, where its right-hand letters stand, and fixed texts to
// find.
struct PageCase {
    const char* name;
    int page;
    tv::TPoint origin; // of the centred page on the 80 x 25 screen
    // The right-hand S and M stand one and two columns left of this, on the next two rows.
    int right;         // the column of the right-hand A
    std::vector<TextAt> texts;
};

std::ostream& operator<<(std::ostream& os, const PageCase& c) { return os << c.name; }

class AsmAssistantPageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(AsmAssistantPageTest, ShowsItsTitleTextLettersAndControls) {
    const PageCase& c = GetParam();
    UiHarness ui;
    GoToPage(ui, c.page);
    ui.Then([&] {
        ASSERT_EQ(ShownPage(), c.page) << ui.Screen().ScreenText();
        // MakeGlobal of the page's own top-left gives its position on the screen.
        EXPECT_EQ(TopView()->MakeGlobal({0, 0}), c.origin);
        const std::string title = " ASM Assistant " + std::to_string(c.page) + "/4 ";
        // The title with the page number sits on the frame's top row.
        EXPECT_NE(ui.Row(c.origin.y).find(title), std::string::npos) << ui.Row(c.origin.y);
        for (const TextAt& t : c.texts) {
            const int x = c.origin.x + t.x;
            const int y = c.origin.y + t.y;
            // Compares exactly the text's length, starting at its column, so anything else on the
            // row is ignored.
            EXPECT_EQ(ui.Row(y).substr(static_cast<size_t>(x), t.text.size()), t.text) << "row " << t.y;
        }
        struct Letter {
            int x, y;
            char c;
            uint8_t attr;
        };
        // The left letters step down and right from column 2; the right ones mirror them, stepping
        // down and left. For Welcome, right is 39, so A, S and M stand at columns 39, 38 and 37 of
        // rows 2 to 4.
        const Letter letters[] = {
            {2, 2, 'A', kLetterAAttr},       {3, 3, 'S', kLetterSAttr},           {4, 4, 'M', kLetterMAttr},
            {c.right, 2, 'A', kLetterAAttr}, {c.right - 1, 3, 'S', kLetterSAttr}, {c.right - 2, 4, 'M', kLetterMAttr},
        };
        for (const Letter& l : letters) {
            const int x = c.origin.x + l.x;
            const int y = c.origin.y + l.y;
            // Both the character and its colour attribute must match.
            EXPECT_EQ(ui.Row(y)[static_cast<size_t>(x)], l.c) << l.x << "," << l.y;
            EXPECT_EQ(ui.Attr(x, y), l.attr) << l.x << "," << l.y;
        }
        // The page's text, in the dialog's ordinary colour.
        EXPECT_EQ(ui.Attr(c.origin.x + c.texts.front().x, c.origin.y + c.texts.front().y), 0x70);
        // The first button inserted, Next or Finish, has the focus.
        auto* group = static_cast<tv::TGroup*>(TopView());
        auto* focused = dynamic_cast<tv::TButton*>(group->Current);
        ASSERT_NE(focused, nullptr);
        // Next and Finish both send cmOK; only their help contexts tell them apart.
        EXPECT_EQ(focused->Command, tv::cmOK);
        EXPECT_EQ(focused->HelpCtx, c.page == 4 ? hcFinishButton : hcNextButton);
        // Esc leaves the page, and the next step checks that no page is left.
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] { EXPECT_EQ(ShownPage(), 0); });
    ui.Run();
}

// The 38-character run placed between the two end characters of the closing rows of the frames on
// pages 2 and 3.
const std::string kLine38(38, '\xC4');

INSTANTIATE_TEST_SUITE_P(Pages, AsmAssistantPageTest,
                         ::testing::Values(PageCase{"Welcome",
                                                    1,
                                                    {19, 8},
                                                    39,
                                                    {{8, 2, "ASM Assistant helps you to"},
                                                     {12, 3, "create a framework"},
                                                     {8, 4, "for your assembler project"},
                                                     {27, 6, "Next >>"},
                                                     {8, 6, "Cancel"}}},
                                           PageCase{"Options",
                                                    2,
                                                    {13, 3},
                                                    50,
                                                    {{8, 2, "Select the options which you wish to"},
                                                     {10, 3, "include in your assembler project"},
                                                     {7, 6, "\xDA Code Generation "},
                                                     {8, 7, " (\x07) 16 bit"},
                                                     {8, 8, " ( ) 32 bit (386+)"},
                                                     {7, 9, "\xC0" + kLine38 + "\xD9"},
                                                     {7, 10, "\xDA Start Address"},
                                                     {7, 11, "\xB3 0000h (DOS .SYS file)"},
                                                     {7, 12, "\xB3 0100h (DOS .COM file)"},
                                                     {7, 13, "\xC0" + kLine38 + "\xD9"},
                                                     {38, 15, "Next >>"},
                                                     {8, 15, "Cancel"},
                                                     {24, 15, "Help"}}},
                                           PageCase{"Segments",
                                                    3,
                                                    {13, 4},
                                                    50,
                                                    {{8, 2, "Select which segments you would like"},
                                                     {8, 3, "ASM Assistant to automatically insert"},
                                                     {13, 4, "into your assembler project"},
                                                     {7, 6, "\xDA Segments\xC4"},
                                                     {8, 7, " [ ] .text (main code segment)"},
                                                     {8, 8, " [ ] .data (initialised data)"},
                                                     {8, 9, " [ ] .bss  (uninitialised data)"},
                                                     {7, 10, "\xC0" + kLine38 + "\xD9"},
                                                     {38, 12, "Next >>"},
                                                     {8, 12, "Cancel"},
                                                     {24, 12, "Help"}}},
                                           PageCase{"Finish",
                                                    4,
                                                    {20, 8},
                                                    37,
                                                    {{9, 2, "ASM Assistant will now"},
                                                     {9, 3, "create your assembler"},
                                                     {16, 4, "project"},
                                                     {25, 6, "Finish"},
                                                     {8, 6, "Cancel"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- focus, hot keys and Tab ---------------------------------------------------

TEST(AsmAssistantFocusTest, AltGAndAltSFocusTheControlsTheirLabelsName) {
    UiHarness ui;
    GoToPage(ui, 2);
    ui.Then([&] {
        auto* page = dynamic_cast<TAsmAssistantOptionsPage*>(TopView());
        ASSERT_NE(page, nullptr);
        // Alt+G should focus the code-generation radio buttons.
        ui.Press(tv::kbAltG);
    });
    ui.Then([&] {
        auto* page = dynamic_cast<TAsmAssistantOptionsPage*>(TopView());
        EXPECT_NE(dynamic_cast<tv::TRadioButtons*>(page->Current), nullptr);
        // Alt+S should move focus to the start-address list.
        ui.Press(tv::kbAltS);
    });
    ui.Then([&] {
        auto* page = dynamic_cast<TAsmAssistantOptionsPage*>(TopView());
        EXPECT_EQ(page->Current, page->StartAddressList);
        // Enter with the list focused still advances, as the next step finds page 3.
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        auto* page = dynamic_cast<TAsmAssistantSegmentsPage*>(TopView());
        ASSERT_NE(page, nullptr);
        // Alt+S on page 3 belongs to another label and should focus the segment boxes.
        ui.Press(tv::kbAltS);
    });
    ui.Then([&] {
        auto* page = dynamic_cast<TAsmAssistantSegmentsPage*>(TopView());
        EXPECT_EQ(page->Current, page->SegmentBoxes);
        ui.Press(tv::kbEsc);
    });
    ui.Run();
}

// Tab walks the controls in the order they were inserted, from Next round
// to Next.
TEST(AsmAssistantFocusTest, TabFollowsTheOrderOfTheControls) {
    UiHarness ui;
    GoToPage(ui, 2);
    std::vector<std::string> order;
    // Six steps, each recording focus and then pressing Tab, so the sixth records after five Tabs,
    // back round to Next.
    for (int i = 0; i < 6; ++i)
        ui.Then([&] {
            auto* page = dynamic_cast<TAsmAssistantOptionsPage*>(TopView());
            ASSERT_NE(page, nullptr);
            tv::TView* v = page->Current;
            if (auto* b = dynamic_cast<tv::TButton*>(v))
                order.push_back(b->Title);
            else if (dynamic_cast<tv::TRadioButtons*>(v))
                order.push_back("radio");
            else if (v == page->StartAddressList)
                order.push_back("list");
            // Tab moves to the next control only after the current one is recorded.
            ui.Press(tv::kbTab);
        });
    ui.Then([&] { ui.Press(tv::kbEsc); });
    ui.Run();
    // Checked after ui.Run, since order is filled while the queued steps run.
    EXPECT_EQ(order, (std::vector<std::string>{"~N~ext >>", "~C~ancel", "~H~elp", "radio", "list", "~N~ext >>"}));
}

// ---- help ------------------------------------------------------------------

enum class Ask { F1, HelpButton };

// One way of asking for help on a page, and the topic context it must show.
struct HelpCase {
    const char* name;
    int page;
    Keys before; // on the page, before asking
    Ask ask;
    uint16_t context;
};

std::ostream& operator<<(std::ostream& os, const HelpCase& c) { return os << c.name; }

class AsmAssistantHelpTest : public ::testing::TestWithParam<HelpCase> {};

// Finds the first subview whose command is cmHelp and returns a point three columns into its top
// row; (-1, -1) when the page has no help button.
tv::TPoint HelpButtonOnScreen() {
    auto* page = static_cast<tv::TGroup*>(TopView());
    tv::TView* help = page->FirstThat([](tv::TView* v) {
        auto* button = dynamic_cast<tv::TButton*>(v);
        return button != nullptr && button->Command == tv::cmHelp;
    });
    return help != nullptr ? help->MakeGlobal({3, 0}) : tv::TPoint{-1, -1};
}

TEST_P(AsmAssistantHelpTest, ShowsTheTopicOfTheFocusedControlAndThePageStays) {
    const HelpCase& c = GetParam();
    UiHarness ui;
    // Writes the help files into the program directory so that each topic can be found and shown.
    WriteKestrelHelp(ui.ProgramDir());
    GoToPage(ui, c.page);
    ui.Then([&] {
        ASSERT_EQ(ShownPage(), c.page);
        PressAll(ui, c.before);
    });
    ui.Then([&] {
        // F1 asks for the focused control's topic, while the Help button asks for the page's. Thus
        // OptionsF1 with Next focused shows hcNextButton, but OptionsCodeGenerationF1 after Alt+G
        // shows hcAsmAssistantOptions.
        if (c.ask == Ask::F1) {
            ui.Press(tv::kbF1);
        } else {
            const tv::TPoint at = HelpButtonOnScreen();
            ASSERT_GE(at.x, 0);
            ui.Click(at.x, at.y);
        }
    });
    ui.Then([&] {
        THelpTextWindow* help = ModalHelpWindow();
        ASSERT_NE(help, nullptr) << ui.Screen().ScreenText();
        // The topic's title line must match, and the screen must show it too.
        EXPECT_EQ(help->Viewer->CurrentTopic->LineText(1), TopicTitle(c.context));
        EXPECT_TRUE(ui.ScreenContains(TopicTitle(c.context)));
        ui.Press(tv::kbEsc);
    });
    // Closing help returns to the same page still running modally; a second Esc then cancels the
    // page.
    ui.Then([&] {
        EXPECT_EQ(ModalHelpWindow(), nullptr);
        EXPECT_EQ(ShownPage(), c.page);
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] { EXPECT_EQ(ShownPage(), 0); });
    ui.Run();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, AsmAssistantHelpTest,
    ::testing::Values(HelpCase{"WelcomeF1", 1, {}, Ask::F1, hcNextButton},
                      HelpCase{"WelcomeCancelF1", 1, {tv::kbTab}, Ask::F1, hcCancelButton},
                      HelpCase{"OptionsF1", 2, {}, Ask::F1, hcNextButton},
                      HelpCase{"OptionsCodeGenerationF1", 2, {tv::kbAltG}, Ask::F1, hcAsmAssistantOptions},
                      HelpCase{"OptionsStartAddressF1", 2, {tv::kbAltS}, Ask::F1, hcAsmAssistantOptions},
                      HelpCase{"OptionsHelpButton", 2, {}, Ask::HelpButton, hcAsmAssistantOptions},
                      HelpCase{"SegmentsF1", 3, {}, Ask::F1, hcNextButton},
                      HelpCase{"SegmentsBoxesF1", 3, {tv::kbAltS}, Ask::F1, hcAsmAssistantSegments},
                      HelpCase{"SegmentsHelpButton", 3, {}, Ask::HelpButton, hcAsmAssistantSegments},
                      HelpCase{"FinishF1", 4, {}, Ask::F1, hcFinishButton}),
    [](const auto& info) { return std::string(info.param.name); });

// Help in the middle of a page loses nothing chosen on it.
TEST(AsmAssistantHelpTest, ChoicesMadeBeforeHelpAreKept) {
    UiHarness ui;
    WriteKestrelHelp(ui.ProgramDir());
    GoToPage(ui, 2);
    // F1 comes after the choices in the same step, so the help window opens over an already
    // changed page.
    ui.Then([&] { PressAll(ui, {tv::kbAltG, tv::kbDown, tv::kbAltS, tv::kbDown, tv::kbF1}); });
    ui.Then([&] {
        ASSERT_NE(ModalHelpWindow(), nullptr);
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        ASSERT_EQ(ShownPage(), 2);
        // The three Enters press Next on pages 2 and 3 and Finish on page 4; no segment box was
        // checked.
        PressAll(ui, {tv::kbEnter, tv::kbEnter, tv::kbEnter});
    });
    ui.Then([&] {
        TSourceWindow* window = FrontSourceWindow();
        ASSERT_NE(window, nullptr);
        // 32 bit and 0100h survive the help window; no segment follows.
        EXPECT_EQ(window->Editor->Text(), kHead + kBits32 + kOrg0100);
    });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

// ---- cancelling --------------------------------------------------------------

enum class Leave { Esc, CancelButton, CloseIcon };

// Where the assistant is left and by which action.
struct CancelCase {
    const char* name;
    int page;
    Keys before; // choices made on the way, on pages 2 and 3
    Leave leave;
};

std::ostream& operator<<(std::ostream& os, const CancelCase& c) { return os << c.name; }

class AsmAssistantCancelTest : public ::testing::TestWithParam<CancelCase> {};

TEST_P(AsmAssistantCancelTest, OpensNoWindow) {
    const CancelCase& c = GetParam();
    UiHarness ui;
    ui.Then([&] { OpenAssistant(ui); });
    // Choices are made on every page passed on the way, so a cancel after changes must still open
    // nothing.
    for (int p = 1; p < c.page; ++p)
        ui.Then([&, p] {
            ASSERT_EQ(ShownPage(), p);
            if (p == 2) PressAll(ui, {tv::kbAltG, tv::kbDown, tv::kbAltS, tv::kbDown});
            if (p == 3) PressAll(ui, {kAltT, kAltD, kAltB});
            ui.Press(tv::kbEnter);
        });
    ui.Then([&] {
        ASSERT_EQ(ShownPage(), c.page);
        switch (c.leave) {
        case Leave::Esc: ui.Press(tv::kbEsc); break;
        // Alt+C presses the Cancel button.
        case Leave::CancelButton: ui.Press(tv::kbAltC); break;
        case Leave::CloseIcon: {
            // A point three columns into the page's top frame row, where the close icon is
            // clicked.
            const tv::TPoint corner = TopView()->MakeGlobal({3, 0});
            ui.Click(corner.x, corner.y);
            break;
        }
        }
    });
    ui.Then([&] {
        // No page may be left on top after leaving.
        EXPECT_EQ(ShownPage(), 0) << ui.Screen().ScreenText();
        EXPECT_EQ(Counters().SourceWindowCount, 1); // the hidden clipboard window alone
        EXPECT_EQ(FrontSourceWindow(), nullptr);
        EXPECT_FALSE(ui.ScreenContains("Untitled"));
    });
    ui.Run();
}

INSTANTIATE_TEST_SUITE_P(Pages, AsmAssistantCancelTest,
                         ::testing::Values(CancelCase{"WelcomeEsc", 1, {}, Leave::Esc},
                                           CancelCase{"WelcomeCancel", 1, {}, Leave::CancelButton},
                                           CancelCase{"OptionsCloseIcon", 2, {}, Leave::CloseIcon},
                                           CancelCase{"SegmentsCancel", 3, {}, Leave::CancelButton},
                                           CancelCase{"FinishEsc", 4, {}, Leave::Esc},
                                           CancelCase{"FinishCancel", 4, {}, Leave::CancelButton},
                                           CancelCase{"FinishCloseIcon", 4, {}, Leave::CloseIcon}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the new window ------------------------------------------------------------

TEST(AsmAssistantWindowTest, ClosingTheNewWindowAsksToSaveIt) {
    UiHarness ui;
    GoToPage(ui, 4);
    ui.Then([&] {
        ASSERT_EQ(ShownPage(), 4);
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        ASSERT_NE(FrontSourceWindow(), nullptr);
        // Alt+F3 closes the front window.
        ui.Press(tv::kbAltF3);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Save untitled file?")) << ui.Screen().ScreenText();
        // Answering No closes the window without saving.
        ui.Press('n');
    });
    ui.Then([&] {
        EXPECT_EQ(FrontSourceWindow(), nullptr);
        // Only the clipboard window is left.
        EXPECT_EQ(Counters().SourceWindowCount, 1);
    });
    ui.Run();
}

// The skeleton in the window, as the screen shows it: the tabs expand to
// the editor's tab stops.
TEST(AsmAssistantWindowTest, TheSkeletonIsShownFromTheTopOfTheWindow) {
    UiHarness ui;
    GoToPage(ui, 4);
    ui.Then([&] { ui.Press(tv::kbEnter); });
    ui.Then([&] {
        ASSERT_NE(FrontSourceWindow(), nullptr);
        // The header line starts with three tabs, so it is searched for on the row instead of at a
        // fixed column.
        EXPECT_NE(ui.Row(3).find(";KESTREL ASM Assistant Assembler Project File"), std::string::npos) << ui.Row(3);
        // The window's text starts at screen column 2, with the BITS and ORG lines on the two rows
        // below the header.
        EXPECT_EQ(ui.Row(4).substr(2, 9), "[BITS 16]");
        EXPECT_EQ(ui.Row(5).substr(2, 12), "[ORG 0x0000]");
    });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

} // namespace
} // namespace kestrel::test
