// The help window's viewer as a user works it: choosing and following cross
// references by keyboard and mouse, its colours, and re-wrapping on resize.

#include <gtest/gtest.h>

#include "core/help_contexts.hpp"
#include "tv/keys.hpp"
#include "ui/help/help_files.hpp"
#include "ui/help/help_ui.hpp"

namespace kestrel::test {
namespace {

// The contents topic of the fixture: its second line is
// "See the editor, errors and help." with the three references.
constexpr int kRefRow = 1;
// These are the columns where each reference starts in "See the editor, errors and help.": "See "
// ends at 4, "See the editor, " at 16 and "See the editor, errors and " at 27.
constexpr int kEditorColumn = 4;
constexpr int kErrorsColumn = 16;
constexpr int kHelpColumn = 27;

// Opens the help window on the contents topic, then runs the test's steps.
class HelpViewerTest : public ::testing::Test {
protected:
    HelpViewerTest() {
        WriteAllHelp(ui.ProgramDir());
        // Steps are queued and run only on ui.Run. F1 opens the help window and Shift+F1 switches
        // it to the contents, so every fixture test starts there.
        ui.Then([this] { ui.Press(tv::kbF1); });
        ui.Then([this] { ui.Press(tv::kbShiftF1); });
        // An ASSERT_EQ inside a lambda only returns from that lambda, so later steps still run
        // after a failure.
        ui.Then([this] { ASSERT_EQ(ShownTitle(Viewer()), TopicTitle(hcHelpContents)); });
    }

    THelpTextViewer* Viewer() { return HelpViewer(ui); }
    void ClickRef(int column, bool doubleClick = false) {
        // kRefRow is the contents topic's second line, which holds the three references.
        const tv::TPoint at = OnScreen(Viewer(), column, kRefRow);
        ui.Click(at.x, at.y, doubleClick);
    }

    UiHarness ui;
};

TEST_F(HelpViewerTest, TabCyclesThroughTheReferencesAndWraps) {
    // SelectedRef counts from 1. The first record is taken before any Tab, Tab after the third
    // reference wraps to 1, and Shift+Tab from 1 wraps back to 3 without leaving the topic.
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i)
        ui.Then([&] {
            seen.push_back(Viewer()->SelectedRef);
            ui.Press(tv::kbTab);
        });
    ui.Then([&] {
        seen.push_back(Viewer()->SelectedRef);
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1}));
        ui.Press(tv::kbShiftTab);
    });
    ui.Then([&] {
        EXPECT_EQ(Viewer()->SelectedRef, 3);
        EXPECT_EQ(ShownTitle(Viewer()), TopicTitle(hcHelpContents));
    });
    ui.Run();
}

TEST_F(HelpViewerTest, TabInATopicWithoutReferencesChangesNothing) {
    ui.Then([&] { ui.Press(tv::kbF1); }); // using help: no references
    ui.Then([&] {
        ASSERT_EQ(ShownTitle(Viewer()), TopicTitle(hcUsingHelp));
        ui.Press(tv::kbTab);
    });
    // With nothing to select, Tab keeps the index at 1, does not scroll and does not move focus
    // out of the viewer.
    ui.Then([&] {
        EXPECT_EQ(Viewer()->SelectedRef, 1);
        EXPECT_EQ(Viewer()->Delta, (tv::TPoint{0, 0}));
        EXPECT_TRUE(Viewer()->GetState(tv::sfFocused));
        EXPECT_EQ(ShownTitle(Viewer()), TopicTitle(hcUsingHelp));
    });
    ui.Run();
}

// This test uses no fixture. F1 is pressed with an editor open, and the first step checks that it
// shows the source window topic with its forty unwrapped lines.
TEST(HelpViewerScrollTest, TabBringsAReferenceBelowTheWindowIntoView) {
    UiHarness ui;
    WriteAllHelp(ui.ProgramDir());
    ui.Then([&] { ui.App().OpenEditor(""); });
    ui.Then([&] { ui.Press(tv::kbF1); });
    ui.Then([&] {
        ASSERT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(hcSourceWindow));
        ASSERT_EQ(HelpViewer(ui)->Delta.y, 0);
        ui.Press(tv::kbTab);
    });
    ui.Then([&] {
        THelpTextViewer* viewer = HelpViewer(ui);
        // The reference's line (after the title) is now the window's last row.
        const int refLine = kFarRefLine + 1;
        EXPECT_EQ(viewer->Delta.y, refLine - viewer->Size.y);
        const tv::TPoint at = OnScreen(viewer, 0, viewer->Size.y - 1);
        EXPECT_EQ(ui.Row(at.y).substr(static_cast<std::size_t>(at.x), 7), "Line 30");
        // 0x1E is the selected-reference colour, the same one the colours test checks.
        EXPECT_EQ(ui.Attr(at.x, at.y), 0x1E);
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(hcHelpContents));
        EXPECT_EQ(HelpViewer(ui)->Delta, (tv::TPoint{0, 0}));
    });
    ui.Run();
}

TEST_F(HelpViewerTest, EnterFollowsTheSelectedReference) {
    ui.Then([&] {
        // Tab moves from the first reference to the second, errors, whose topic is expected to be
        // hcErrorInformation's. The new topic starts with its first reference selected.
        ui.Press(tv::kbTab);
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_EQ(ShownTitle(Viewer()), TopicTitle(hcErrorInformation));
        EXPECT_EQ(Viewer()->SelectedRef, 1);
        EXPECT_TRUE(ui.ScreenContains(TopicTitle(hcErrorInformation)));
    });
    ui.Run();
}

TEST_F(HelpViewerTest, ADoubleClickFollowsAReference) {
    // kHelpColumn + 1 falls inside "help", the third reference.
    ui.Then([&] { ClickRef(kHelpColumn + 1, true); });
    ui.Then([&] { EXPECT_EQ(ShownTitle(Viewer()), TopicTitle(hcUsingHelp)); });
    ui.Run();
}

TEST_F(HelpViewerTest, ASingleClickOnlySelectsAReference) {
    // kErrorsColumn + 2 falls inside "errors"; one click selects it without following it.
    ui.Then([&] { ClickRef(kErrorsColumn + 2); });
    ui.Then([&] {
        EXPECT_EQ(Viewer()->SelectedRef, 2);
        EXPECT_EQ(ShownTitle(Viewer()), TopicTitle(hcHelpContents));
    });
    ui.Run();
}

TEST_F(HelpViewerTest, AClickOutsideTheReferencesChangesNothing) {
    // Tab first makes 2 the selection, so an unchanged 2 afterwards shows the click was ignored.
    ui.Then([&] { ui.Press(tv::kbTab); });
    ui.Then([&] { ClickRef(1); }); // "See"
    ui.Then([&] {
        EXPECT_EQ(Viewer()->SelectedRef, 2);
        EXPECT_EQ(ShownTitle(Viewer()), TopicTitle(hcHelpContents));
    });
    ui.Run();
}

TEST_F(HelpViewerTest, TextAndReferencesTakeTheHelpWindowColours) {
    ui.Then([&] {
        const tv::TPoint text = OnScreen(Viewer(), 0, 0);
        // Column 40 lies past the end of the 32-character line, so this checks the blank fill.
        const tv::TPoint blank = OnScreen(Viewer(), 40, kRefRow);
        const tv::TPoint selected = OnScreen(Viewer(), kEditorColumn, kRefRow);
        // This is the last of the ten characters of "the editor", which is selected when the topic
        // opens.
        const tv::TPoint selectedEnd = OnScreen(Viewer(), kEditorColumn + 9, kRefRow);
        const tv::TPoint ref = OnScreen(Viewer(), kErrorsColumn, kRefRow);
        // Column 15 is the space just before "errors", between two references.
        const tv::TPoint between = OnScreen(Viewer(), kErrorsColumn - 1, kRefRow);
        EXPECT_EQ(ui.Attr(text.x, text.y), 0x30);
        EXPECT_EQ(ui.Attr(blank.x, blank.y), 0x30);
        EXPECT_EQ(ui.Attr(selected.x, selected.y), 0x1E);
        EXPECT_EQ(ui.Attr(selectedEnd.x, selectedEnd.y), 0x1E);
        EXPECT_EQ(ui.Attr(ref.x, ref.y), 0x3E);
        EXPECT_EQ(ui.Attr(between.x, between.y), 0x30);
        // The frame of the active window.
        const tv::TPoint corner = ui.App().HelpWindow->MakeGlobal({0, 0});
        EXPECT_EQ(ui.Attr(corner.x, corner.y), 0x3F);
        EXPECT_EQ(ui.Row(selected.y).substr(static_cast<std::size_t>(selected.x), 10), "the editor");
    });
    ui.Run();
}

TEST_F(HelpViewerTest, GrowingTheWindowWrapsTheTopicAgain) {
    int narrowLines = 0;
    std::string narrowLine;
    // From the contents, F1 goes to the using-help topic, whose one long paragraph wraps to the
    // viewer's width.
    ui.Then([&] { ui.Press(tv::kbF1); }); // using help: one long paragraph
    ui.Then([&] {
        narrowLines = Viewer()->Limit.y;
        narrowLine = Viewer()->CurrentTopic->LineText(2);
        EXPECT_LE(narrowLine.size(), 47u);
        ui.Press(tv::kbF5); // zoom
    });
    ui.Then([&] {
        EXPECT_GT(Viewer()->Size.x, 46);
        // After zooming, the paragraph is wrapped again at the wider width, which gives fewer and
        // longer lines.
        EXPECT_LT(Viewer()->Limit.y, narrowLines);
        const std::string wideLine = Viewer()->CurrentTopic->LineText(2);
        EXPECT_GT(wideLine.size(), narrowLine.size());
        const tv::TPoint at = OnScreen(Viewer(), 0, 1);
        EXPECT_EQ(ui.Row(at.y).substr(static_cast<std::size_t>(at.x), wideLine.size()), wideLine);
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
