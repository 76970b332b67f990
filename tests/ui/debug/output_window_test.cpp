// The output window and the user screen: the program's text screen in its
// own colours, its cursor, and the note for a graphics mode.

#include <gtest/gtest.h>

#include "debug/views/output_window.hpp"
#include "debug/views/user_screen.hpp"
#include "tv/keys.hpp"
#include "ui/debug/debug_ui_support.hpp"

namespace kestrel::test {
namespace {

// Fills all cells with a blank on attribute 0x07, then writes three coloured strings. "blinking"
// has bit 7 set in its attribute, and "last row" sits on the screen's last row. The cursor is
// placed just after "blinking".
ScreenFrame Frame(bool blink = true) {
    ScreenFrame frame;
    for (size_t i = 0; i < ScreenFrame::kCells; ++i) {
        frame.cells[2 * i] = ' ';
        frame.cells[2 * i + 1] = 0x07;
    }
    auto put = [&](int row, int column, std::string_view text, uint8_t attr) {
        for (size_t i = 0; i < text.size(); ++i) {
            // The cells are character and attribute pairs, row by row: cell index = row * kColumns
            // + column + i, times 2.
            const size_t at = 2 * (static_cast<size_t>(row) * ScreenFrame::kColumns + static_cast<size_t>(column) + i);
            frame.cells[at] = static_cast<uint8_t>(text[i]);
            frame.cells[at + 1] = attr;
        }
    };
    put(0, 0, "Hello, world", 0x1E);
    put(1, 0, "blinking", 0x9F);
    put(24, 70, "last row", 0x4F);
    frame.cursorRow = 1;
    frame.cursorColumn = 8;
    frame.blink = blink;
    return frame;
}

TEST(OutputWindowTest, ShowsTheProgramsTextInItsColoursAndItsCursor) {
    UiHarness ui;
    TOutputWindow* window = nullptr;
    ui.Then([&] {
        window = OpenWindow(std::make_unique<TOutputWindow>(tv::TRect(0, 0, 40, 10)));
        // The window's inside maps the program's screen from its top left, so the cursor at (8, 1)
        // shows at the inside origin plus (8, 1).
        window->Show(Frame());
    });
    ui.Then([&] {
        EXPECT_EQ(ui.Row(kInsideTop).substr(kInsideLeft, 12), "Hello, world");
        EXPECT_EQ(ui.Attr(kInsideLeft, kInsideTop), 0x1E);
        // Bit 7 blinks on the program's screen; the IDE's does not blink.
        EXPECT_EQ(ui.Attr(kInsideLeft, kInsideTop + 1), 0x1F);
        EXPECT_TRUE(ui.Screen().Cursor().visible);
        EXPECT_EQ(ui.Screen().Cursor().where, (tv::TPoint{kInsideLeft + 8, kInsideTop + 1}));
        // With blink off, bit 7 is a bright background bit, so 0x9F must be kept rather than
        // turned into 0x1F.
        window->Show(Frame(false));
    });
    ui.Then([&] { EXPECT_EQ(ui.Attr(kInsideLeft, kInsideTop + 1), 0x9F) << "bright background mode keeps bit 7"; });
    ui.Run();
}

TEST(OutputWindowTest, ScrollsToTheRestOfTheScreen) {
    UiHarness ui;
    ui.Then([&] {
        OpenWindow(std::make_unique<TOutputWindow>(tv::TRect(0, 0, 40, 10)))->Show(Frame());
        // More presses than the 80 x 25 screen can scroll, so the view ends at its bottom right
        // corner within the 38 x 8 inside.
        for (int i = 0; i < 30; ++i) ui.Press(tv::kbDown);
        for (int i = 0; i < 60; ++i) ui.Press(tv::kbRight);
    });
    ui.Then([&] {
        // The last row of the 80x25 screen is the window's last inside row.
        const std::string last = ui.Row(kInsideTop + 7).substr(kInsideLeft, 38);
        EXPECT_NE(last.find("last row"), std::string::npos) << last;
    });
    ui.Run();
}

// In a graphics mode neither the text nor the cursor is shown, only the note.
TEST(OutputWindowTest, AGraphicsModeShowsANote) {
    UiHarness ui;
    ui.Then([&] {
        ScreenFrame frame = Frame();
        frame.graphics = true;
        OpenWindow(std::make_unique<TOutputWindow>(tv::TRect(0, 0, 60, 12)))->Show(frame);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("The program shows a graphics screen."));
        EXPECT_FALSE(ui.ScreenContains("Hello, world"));
        EXPECT_FALSE(ui.Screen().Cursor().visible);
    });
    ui.Run();
}

// end is the input that should dismiss the user screen.
struct EndCase {
    const char* name;
    std::function<void(UiHarness&)> end;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class UserScreenTest : public ::testing::TestWithParam<EndCase> {};

// The user screen covers all 25 rows, the menu bar and status line included, with the cursor at
// the program's own (8, 1). The input that ends it must be consumed: TheTopView must be null
// afterwards, with no menu or dialog open. reached is set only in the last step, so it stays false
// if Run stops before that step.
TEST_P(UserScreenTest, CoversTheScreenUntilAKeyOrClickWhichItConsumes) {
    UiHarness ui;
    bool reached = false;
    ui.Then([&] { ShowUserScreen(Frame()); });
    ui.Then([&] {
        EXPECT_EQ(ui.Row(0).substr(0, 12), "Hello, world") << "over the menu bar";
        EXPECT_EQ(ui.Row(24).substr(70, 8), "last row") << "over the status line";
        EXPECT_EQ(ui.Attr(0, 0), 0x1E);
        EXPECT_EQ(ui.Screen().Cursor().where, (tv::TPoint{8, 1}));
        GetParam().end(ui);
    });
    ui.Then([&] {
        EXPECT_EQ(ui.Row(0).find("Hello"), std::string::npos);
        EXPECT_EQ(tv::TGroup::TheTopView, nullptr) << "no menu or dialog took the key";
        reached = true;
    });
    ui.Run();
    EXPECT_TRUE(reached) << "the key did not reach the application";
}

// Each of these inputs would do something on its own: F10 opens the menu, Alt+X quits, and a click
// at (5, 0) falls on the menu bar row.
INSTANTIATE_TEST_SUITE_P(Ends, UserScreenTest,
                         ::testing::Values(EndCase{"Letter", [](UiHarness& ui) { ui.Type("x"); }},
                                           EndCase{"MenuKey", [](UiHarness& ui) { ui.Press(tv::kbF10); }},
                                           EndCase{"QuitKey", [](UiHarness& ui) { ui.Press(tv::kbAltX); }},
                                           EndCase{"Click", [](UiHarness& ui) { ui.Click(5, 0); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UserScreenGraphicsTest, ShowsTheNote) {
    UiHarness ui;
    ui.Then([&] {
        ScreenFrame frame = Frame();
        frame.graphics = true;
        ShowUserScreen(frame);
    });
    ui.Then([&] {
        // Row 12 is the middle of the 25 rows; Enter ends the screen so the run can finish.
        EXPECT_NE(ui.Row(12).find("The program shows a graphics screen."), std::string::npos);
        ui.Press(tv::kbEnter);
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
