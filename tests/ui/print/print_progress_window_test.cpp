// The print progress window on the desktop: the bar's length at each count,
// the status row's texts and colours, and the wait for any event at the end.

#include <gtest/gtest.h>

#include <string>

#include "print/print_progress_on_desktop.hpp"
#include "print/print_progress_window.hpp"
#include "tv/app/desktop.hpp"
#include "tv/keys.hpp"
#include "tv/view_flags.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

// The character each bar cell is drawn with; ReadWindow stops counting at the first other
// character.
constexpr uint8_t kBlock = 0xFE;

// What the window shows, read off the screen.
struct Shown {
    int blocks = 0;          // blocks on the bar row from the bar's column
    std::string status;      // the 40 cells of the status row
    std::string statusAttrs; // their attributes as one character each: N normal, B blinking, ? other
};

// Maps window-relative rows and columns to screen cells through MakeGlobal. It counts consecutive
// block cells from the bar column up to, but not including, the window's last column, checking
// each for the bar colour. The status row is cut to its fixed width, and each attribute becomes
// one letter so that whole rows compare as strings.
Shown ReadWindow(UiHarness& ui, const TPrintProgressWindow& window) {
    const tv::TPoint origin = window.MakeGlobal({0, 0});
    Shown shown;
    const std::string barRow = ui.Row(origin.y + kPrintBarRow);
    for (int x = origin.x + kPrintBarColumn; x < origin.x + window.Size.x - 1; ++x) {
        if (static_cast<uint8_t>(barRow[static_cast<std::size_t>(x)]) != kBlock) break;
        EXPECT_EQ(ui.Attr(x, origin.y + kPrintBarRow), kPrintBarColor);
        ++shown.blocks;
    }
    const int y = origin.y + kPrintStatusRow;
    shown.status = ui.Row(y).substr(static_cast<std::size_t>(origin.x + kPrintStatusColumn), kPrintStatusWidth);
    for (int i = 0; i < kPrintStatusWidth; ++i) {
        const uint8_t attr = ui.Attr(origin.x + kPrintStatusColumn + i, y);
        shown.statusAttrs.push_back(attr == 0x1F ? 'N' : attr == 0x9F ? 'B' : '?');
    }
    return shown;
}

// The wait text is clipped to the status width, and all of its cells are expected in the normal
// attribute.
const std::string kWaitRow = std::string(kPrintPleaseWait).substr(0, kPrintStatusWidth);
const std::string kWaitAttrs(kPrintStatusWidth, 'N');
const std::string kCompletedRow = "  Printing completed  : Press Any Key   ";
// Counting the completed row: two blanks, 18 letters of "Printing completed", two blanks, a colon
// and a blank make 24 normal cells; "Press Any Key" makes 13 blinking ones; 3 trailing blanks are
// normal, for 40 in all.
const std::string kCompletedAttrs = std::string(24, 'N') + std::string(13, 'B') + std::string(3, 'N');

// A total, a progress count and the bar length expected for it. In the table, the percentage
// rounds up to units of 5 with at least one block: 6% gives 2, 11% gives 3 and 96% gives 20.
// Counts outside 0..total draw no block.
struct ProgressCase {
    const char* name;
    int32_t total;
    int32_t n;
    int blocks;

    friend void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.name; }
};

class PrintProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(PrintProgressTest, TheBarFollowsThePercentage) {
    UiHarness ui;
    ui.Then([&] {
        PrintProgressOnDesktop window("Printing file", GetParam().total);
        window->UpdateProgress(GetParam().n);
        // Percent is the integer n * 100 / total: 65520 * 100 / 65521 gives 99, still a full bar
        // of 20 blocks, and 101 out of 100 gives 101.
        EXPECT_EQ(window->Percent, GetParam().n * 100 / GetParam().total);
        EXPECT_EQ(window->Finished, 0);
        const Shown shown = ReadWindow(ui, *window);
        EXPECT_EQ(shown.blocks, GetParam().blocks);
        // The window's own bar text must hold exactly the drawn blocks, so model and screen agree.
        EXPECT_EQ(window->Bar, std::string(static_cast<std::size_t>(GetParam().blocks), '\xFE'));
        EXPECT_EQ(shown.status, kWaitRow);
        EXPECT_EQ(shown.statusAttrs, kWaitAttrs);
    });
    ui.Run();
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PrintProgressTest,
    ::testing::Values(ProgressCase{"OneByteBeforeItGoes", 2, 0, 1}, ProgressCase{"EmptyText", 1, 0, 1},
                      ProgressCase{"TwoPercent", 100, 2, 1}, ProgressCase{"FivePercent", 100, 5, 1},
                      ProgressCase{"SixPercent", 100, 6, 2}, ProgressCase{"TenPercent", 100, 10, 2},
                      ProgressCase{"ElevenPercent", 100, 11, 3}, ProgressCase{"NinetyFivePercent", 100, 95, 19},
                      ProgressCase{"NinetySixPercent", 100, 96, 20}, ProgressCase{"HalfOfTwo", 2, 1, 10},
                      ProgressCase{"LargestText", 65521, 65520, 20}, ProgressCase{"PastTheEnd", 100, 101, 0},
                      ProgressCase{"BelowZero", 100, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintProgressWindowTest, LooksAsDrawnWithItsScaleAndNoCloseIcon) {
    UiHarness ui;
    ui.Then([&] {
        PrintProgressOnDesktop window("Printing file", 100);
        EXPECT_EQ(window->Size, tv::TPoint(42, 7));
        // wfClose is clear, and the title row is checked below for the frame's icon text being
        // absent.
        EXPECT_EQ(window->Flags & tv::wfClose, 0);
        // Centred on the desktop.
        EXPECT_EQ(window->Origin,
                  tv::TPoint((tv::TProgram::DeskTop->Size.x - 42) / 2, (tv::TProgram::DeskTop->Size.y - 7) / 2));
        const tv::TPoint origin = window->MakeGlobal({0, 0});
        const std::string top = ui.Row(origin.y);
        EXPECT_NE(top.find("Printing file"), std::string::npos) << top;
        EXPECT_EQ(top.find("[\xFE]"), std::string::npos) << top;
        // The scale text lies on the window's third row, 11 columns in from its left edge.
        EXPECT_EQ(ui.Row(origin.y + 2).substr(static_cast<std::size_t>(origin.x + 11), 20), kPrintScale);
        // A fresh window with nothing printed still shows one block.
        EXPECT_EQ(ReadWindow(ui, *window).blocks, 1);
    });
    ui.Then([&] { EXPECT_FALSE(ui.ScreenContains("Printing file")) << "the window left the desktop"; });
    ui.Run();
}

TEST(PrintProgressWindowTest, AtTheEndSaysCompletedAndWaitsForAnyEvent) {
    UiHarness ui;
    bool waited = false;
    ui.Then([&] {
        PrintProgressOnDesktop window("Printing file", 100);
        // 99 out of 100 only moves the bar; 100 is the count that finishes, shows the completed
        // status and then waits.
        window->UpdateProgress(99);
        // Comes back only after the step below has given it an event.
        window->UpdateProgress(100);
        waited = true;
        EXPECT_EQ(window->Finished, 1);
        EXPECT_EQ(window->Percent, 100);
    });
    ui.Then([&] {
        // This step runs while UpdateProgress(100) is still waiting, so the previous step has not
        // yet reached its assignment.
        EXPECT_FALSE(waited);
        // The window is reached through the desktop's current view, because the step that owns it
        // is suspended in the wait.
        const auto* window = dynamic_cast<TPrintProgressWindow*>(tv::TProgram::DeskTop->Current);
        ASSERT_NE(window, nullptr);
        const Shown shown = ReadWindow(ui, *window);
        EXPECT_EQ(shown.blocks, 20);
        EXPECT_EQ(shown.status, kCompletedRow);
        EXPECT_EQ(shown.statusAttrs, kCompletedAttrs);
        // A mouse button counts as much as a key.
        ui.Click(0, 10);
    });
    ui.Then([&] { EXPECT_TRUE(waited); });
    ui.Run();
}

TEST(PrintProgressWindowTest, DrawsTheScreenOnlyWhenTheBarOrStatusChanges) {
    UiHarness ui;
    ui.Then([&] {
        // The loop stops at 60000, one short of the total, so the completion wait is never entered
        // and only bar growth can cause a flush.
        PrintProgressOnDesktop window("Printing file", 60001);
        const int before = ui.Screen().FlushCount();
        for (int32_t n = 1; n < 60001; ++n) window->UpdateProgress(n);
        // One flush per block added, never one per byte.
        EXPECT_LE(ui.Screen().FlushCount() - before, 20);
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
