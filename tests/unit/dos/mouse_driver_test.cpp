// INT 33h: the mouse driver's answers to a program and what the terminal's
// reports do to them, and its text cursor in the picture.

#include <gtest/gtest.h>

#include <vector>

#include "dos/bios/bios_data_area.hpp"
#include "dos/bios/graphics_screen.hpp"
#include "dos/bios/text_screen.hpp"
#include "dos/display.hpp"
#include "dos/hardware/vga_dac.hpp"
#include "dos/memory.hpp"
#include "dos/mouse/mouse_driver.hpp"
#include "dos/mouse/virtual_screen.hpp"
#include "unit/dos/support/dos_test_fixture.hpp"
#include "unit/dos/support/fake_console.hpp"

namespace kestrel::dos::test {
namespace {

// The four general registers as the driver leaves them after one call.
struct Answer {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
};

class MouseDriverTest : public testing::Test {
protected:
    // Text mode 03h, and a console that says both its input and its output are a terminal, since
    // the driver's reset finds a mouse only when the input is a terminal.
    void SetUp() override {
        bda_.Initialize();
        screen_.SetMode(0x03, true);
        console_.inputIsTerminal = true;
        console_.outputIsTerminal = true;
        display_.Start();
    }

    // Loads AX to DX (BX, CX and DX default to 0), lets the driver handle the call and returns the
    // four registers as it changed them.
    Answer Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
        Registers regs;
        regs[AX] = ax;
        regs[BX] = bx;
        regs[CX] = cx;
        regs[DX] = dx;
        driver_.Service(regs);
        return {regs[AX], regs[BX], regs[CX], regs[DX]};
    }

    // The pointer on a terminal cell with these buttons held.
    void Report(int column, int row, uint8_t buttons = 0) { driver_.PointerReported({column, row, buttons, -1, -1}); }

    // The attribute of a cell in the picture the terminal gets.
    uint8_t ShownAttribute(int row, int column) {
        // Refreshes first so that the picture sent to the console includes the mouse cursor as it
        // stands now.
        display_.Refresh();
        return console_.ScreenAttribute(row, column);
    }

    Memory memory_;
    BiosDataArea bda_{memory_};
    TextScreen screen_{memory_, bda_};
    FakeConsole console_;
    VgaDac dac_;
    GraphicsScreen graphics_{memory_, bda_, dac_};
    Display display_{screen_, graphics_, dac_, memory_, console_};
    // Last among the members because it holds references to console_, display_, bda_ and memory_,
    // which must already be built.
    MouseDriver driver_{console_, display_, bda_, memory_};
};

TEST_F(MouseDriverTest, ResetFindsAThreeButtonMouseAtTheCentre) {
    // Function 00h answers AX = FFFFh for a mouse found and BX = 3 for its buttons.
    const Answer reset = Call(0x0000);
    EXPECT_EQ(reset.ax, 0xFFFF);
    EXPECT_EQ(reset.bx, 3);
    const Answer state = Call(0x0003);
    EXPECT_EQ(state.bx, 0);
    // The centre of the 640x200 virtual screen.
    EXPECT_EQ(state.cx, 320);
    EXPECT_EQ(state.dx, 100);
    EXPECT_TRUE(console_.pointerReports);
    EXPECT_TRUE(display_.InScreenMode()); // so that terminal cells are page cells
}

TEST_F(MouseDriverTest, ResetWithoutATerminalFindsNoMouse) {
    console_.inputIsTerminal = false;
    EXPECT_EQ(Call(0x0000).ax, 0);
    // Function 21h leaves AX as it was instead of answering FFFFh.
    EXPECT_EQ(Call(0x0021).ax, 0x0021); // no software reset either
    EXPECT_FALSE(console_.pointerReports);
    EXPECT_FALSE(display_.InScreenMode());
}

TEST_F(MouseDriverTest, SoftwareResetRestoresTheStateButNotTheTerminal) {
    // Function 07h narrows the horizontal range to 100..200 and function 04h moves to 150, 50;
    // function 21h must bring back the centre and the full range, so that a move to 0 is no longer
    // clamped to 100.
    Call(0x0007, 0, 100, 200);
    Call(0x0004, 0, 150, 50);
    const Answer reset = Call(0x0021);
    EXPECT_EQ(reset.ax, 0xFFFF);
    EXPECT_EQ(reset.bx, 3);
    EXPECT_EQ(Call(0x0003).cx, 320);
    Call(0x0004, 0, 0, 0);
    EXPECT_EQ(Call(0x0003).cx, 0); // the full range again
    // Unlike function 00h, function 21h does not turn the terminal's pointer reports on.
    EXPECT_FALSE(console_.pointerReports);
}

TEST_F(MouseDriverTest, VersionIsAPs2Driver) {
    const Answer version = Call(0x0024);
    EXPECT_EQ(version.bx, 0x0805);
    // Only the high byte of CX is checked.
    EXPECT_EQ(version.cx >> 8, 0x04);
}

TEST_F(MouseDriverTest, UnknownFunctionLeavesTheRegisters) {
    // Function F0h is not handled, so every register keeps what was loaded.
    const Answer answer = Call(0x00F0, 0x1111, 0x2222, 0x3333);
    EXPECT_EQ(answer.ax, 0x00F0);
    EXPECT_EQ(answer.bx, 0x1111);
    EXPECT_EQ(answer.cx, 0x2222);
    EXPECT_EQ(answer.dx, 0x3333);
}

// A range may be given high first, as the reversed case shows; setX and setY are raw 16-bit
// values, so 0xFFF0 reaches the driver as is.
struct RangeCase {
    const char* name;
    uint16_t xFirst, xSecond, yFirst, ySecond; // CX, DX of 07h and 08h
    uint16_t setX, setY;                       // 04h
    uint16_t x, y;                             // what 03h gives
};

void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

class MouseRangeTest : public MouseDriverTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(MouseRangeTest, PositionStaysInTheRanges) {
    const RangeCase& c = GetParam();
    // A reset first, so every case starts from the full range and the centre.
    Call(0x0000);
    Call(0x0007, 0, c.xFirst, c.xSecond);
    Call(0x0008, 0, c.yFirst, c.ySecond);
    Call(0x0004, 0, c.setX, c.setY);
    const Answer state = Call(0x0003);
    EXPECT_EQ(state.cx, c.x);
    EXPECT_EQ(state.dx, c.y);
}

// Worked values: "negative" takes 0xFFF0 and 0xFFFF as below the minimum and clamps to 0, 0;
// "reversed_ranges" treats 160..80 as 80..160 and 64..16 as 16..64, so x 400 becomes 160 and y 0
// becomes 16.
INSTANTIATE_TEST_SUITE_P(Ranges, MouseRangeTest,
                         testing::Values(RangeCase{"inside", 0, 639, 0, 199, 100, 50, 100, 50},
                                         RangeCase{"past_the_screen", 0, 639, 0, 199, 700, 300, 639, 199},
                                         RangeCase{"negative", 0, 639, 0, 199, 0xFFF0, 0xFFFF, 0, 0},
                                         RangeCase{"below_the_minimum", 80, 160, 16, 64, 8, 8, 80, 16},
                                         RangeCase{"above_the_maximum", 80, 160, 16, 64, 400, 150, 160, 64},
                                         RangeCase{"reversed_ranges", 160, 80, 64, 16, 400, 0, 160, 16}),
                         [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// Setting a range moves a pointer already outside it: x 320 rises to 400, and y 100 rises to 120,
// the low end of the reversed 150..120.
TEST_F(MouseDriverTest, NarrowerRangeMovesThePointerIntoIt) {
    Call(0x0000);
    Call(0x0007, 0, 400, 500);
    Call(0x0008, 0, 150, 120); // reversed
    const Answer state = Call(0x0003);
    EXPECT_EQ(state.cx, 400);
    EXPECT_EQ(state.dx, 120);
}

// A terminal cell is 8 virtual pixels each way: cell (10, 5) is (80, 40); cell (79, 24) is (632,
// 192), and the new horizontal range 0..63 clamps x to 63.
TEST_F(MouseDriverTest, TerminalCellsAreEightVirtualPixelsAndClampedToTheRanges) {
    Call(0x0000);
    Report(10, 5);
    Answer state = Call(0x0003);
    EXPECT_EQ(state.cx, 80);
    EXPECT_EQ(state.dx, 40);
    Call(0x0007, 0, 0, 63);
    Report(79, 24);
    state = Call(0x0003);
    EXPECT_EQ(state.cx, 63);
    EXPECT_EQ(state.dx, 192);
}

// The place gives the terminal cell, then a pixel in the picture, -1 when the terminal reports
// none; expected is the virtual point.
struct PlaceCase {
    uint8_t mode;
    mouse::PointerPlace place;
    mouse::VirtualPoint expected;
};

class PointerPlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PointerPlaceTest, ModeDecidesWhatTheCellCovers) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(mouse::PointerToVirtual(c.mode, c.place), c.expected);
}

// Worked values: in mode 07h cell (79, 24) gives (632, 192), and in mode 13h pixel (100, 50) gives
// (200, 50) and pixel (319, 199) gives (638, 199).
INSTANTIATE_TEST_SUITE_P(Modes, PointerPlaceTest,
                         testing::Values(PlaceCase{0x03, {{10, 5}, -1, -1}, {80, 40}},
                                         // A text mode ignores a picture the console may still think it shows.
                                         PlaceCase{0x03, {{10, 5}, 100, 50}, {80, 40}},
                                         PlaceCase{0x07, {{79, 24}, -1, -1}, {632, 192}},
                                         // Mode 13h: a pixel is two virtual pixels wide and one high.
                                         PlaceCase{0x13, {{10, 5}, 100, 50}, {200, 50}},
                                         PlaceCase{0x13, {{0, 0}, 319, 199}, {638, 199}},
                                         PlaceCase{0x93, {{0, 0}, 0, 0}, {0, 0}},
                                         // No picture on the terminal (too few colours): the cell as in text.
                                         PlaceCase{0x13, {{10, 5}, -1, -1}, {80, 40}},
                                         // A graphics mode that is not drawn.
                                         PlaceCase{0x12, {{10, 5}, 100, 50}, {80, 40}}));

TEST_F(MouseDriverTest, MotionCountersAreMickeysSinceTheLastCall) {
    Call(0x0000);
    Report(10, 5);
    Report(14, 6);
    Report(12, 8);
    Answer motion = Call(0x000B);
    EXPECT_EQ(motion.cx, 16);      // 2 cells of 8 pixels, a mickey each
    EXPECT_EQ(motion.dx, 3 * 16);  // 3 cells of 8 pixels, two mickeys each
    EXPECT_EQ(Call(0x000B).cx, 0); // read and cleared
    // From cell (12, 8) to (2, 0): x is -10 cells, -80 pixels, -80 mickeys, and y is -8 cells, -64
    // pixels, -128 mickeys.
    Report(2, 0);
    motion = Call(0x000B);
    // The counters come back as 16-bit two's-complement values, so they are read as signed.
    EXPECT_EQ(static_cast<int16_t>(motion.cx), -80);
    EXPECT_EQ(static_cast<int16_t>(motion.dx), -128);
}

TEST_F(MouseDriverTest, MotionCountersFollowTheHandPastTheRanges) {
    Call(0x0000);
    // A horizontal range of only 0..8, so the position clamps while the hand moves 20 cells.
    Call(0x0007, 0, 0, 8);
    Report(0, 0);
    Report(20, 0);
    // 20 cells of 8 pixels, a mickey each, counted even though the position stopped at 8.
    EXPECT_EQ(Call(0x000B).cx, 160);
    EXPECT_EQ(Call(0x0003).cx, 8);
}

struct ButtonCase {
    const char* name;
    std::vector<uint8_t> held; // the buttons of successive reports, in one read
    uint16_t first;            // what 03h gives after them
    uint16_t second;           // and when asked again
};

void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }

class MouseButtonTest : public MouseDriverTest, public testing::WithParamInterface<ButtonCase> {};

// Every report is at the same cell, so only the button bits change; 03h is read twice to tell a
// press shown once from a button still held.
TEST_P(MouseButtonTest, ButtonsAreTheLastReportsWithEveryPressShownOnce) {
    Call(0x0000);
    for (uint8_t held : GetParam().held) {
        Report(1, 1, held);
    }
    EXPECT_EQ(Call(0x0003).bx, GetParam().first);
    EXPECT_EQ(Call(0x0003).bx, GetParam().second);
}

// Worked cases: in "quick_click" the press and release both come before the first read, so the
// press is shown once and the second read gives 0; in "left_let_go_under_right" left was pressed
// since the last read, so the first read shows 3, then 2.
INSTANTIATE_TEST_SUITE_P(Buttons, MouseButtonTest,
                         testing::Values(ButtonCase{"none", {}, 0, 0}, ButtonCase{"left", {1}, 1, 1},
                                         ButtonCase{"quick_click", {1, 0}, 1, 0}, ButtonCase{"right", {2}, 2, 2},
                                         ButtonCase{"middle", {4}, 4, 4}, ButtonCase{"left_and_right", {1, 3}, 3, 3},
                                         ButtonCase{"left_let_go_under_right", {1, 3, 2}, 3, 2},
                                         ButtonCase{"moves_while_held", {1, 1, 1}, 1, 1}),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(MouseDriverTest, PressSeenOnceIsNotShownAgain) {
    Call(0x0000);
    // The first read shows the press; the release that follows then reads as 0, with no extra
    // showing of it.
    Report(1, 1, PointerEvent::kLeft);
    EXPECT_EQ(Call(0x0003).bx, 1);
    Report(1, 1, 0);
    EXPECT_EQ(Call(0x0003).bx, 0);
}

TEST_F(MouseDriverTest, PressAndReleaseCountsWithTheirLastPositions) {
    Call(0x0000);
    Report(1, 1, PointerEvent::kLeft);
    Report(2, 1, 0);
    Report(3, 3, PointerEvent::kLeft);
    Report(4, 2, PointerEvent::kLeft | PointerEvent::kRight);

    // Left was pressed twice, at cells (1, 1) and (3, 3), so BX is 2 and CX, DX are (3, 3) in
    // virtual pixels, (24, 24); at cell (4, 2) left was already held.
    Answer presses = Call(0x0005, 0);
    EXPECT_EQ(presses.ax, 3); // the buttons held now
    EXPECT_EQ(presses.bx, 2);
    EXPECT_EQ(presses.cx, 24);
    EXPECT_EQ(presses.dx, 24);
    EXPECT_EQ(Call(0x0005, 0).bx, 0); // read and cleared

    const Answer releases = Call(0x0006, 0);
    // Left was let go once, at cell (2, 1), which is (16, 8).
    EXPECT_EQ(releases.bx, 1);
    EXPECT_EQ(releases.cx, 16);
    EXPECT_EQ(releases.dx, 8);

    // Right was pressed once, at cell (4, 2), which is (32, 16).
    presses = Call(0x0005, 1);
    EXPECT_EQ(presses.bx, 1);
    EXPECT_EQ(presses.cx, 32);
    EXPECT_EQ(presses.dx, 16);
    // Right was never let go and the middle button was never pressed.
    EXPECT_EQ(Call(0x0006, 1).bx, 0);
    EXPECT_EQ(Call(0x0005, 2).bx, 0);
}

TEST_F(MouseDriverTest, CursorIsShownOnlyWhenTheCounterReachesZero) {
    Call(0x0000);
    Report(10, 5);
    // 07h is the plain cell and 70h the inverted one.
    EXPECT_EQ(ShownAttribute(5, 10), 0x07); // hidden after the reset
    Call(0x0002);                           // -2
    Call(0x0001);                           // -1
    EXPECT_EQ(ShownAttribute(5, 10), 0x07);
    Call(0x0001); // 0: shown
    EXPECT_EQ(ShownAttribute(5, 10), 0x70);
    Call(0x0001); // stays at 0
    Call(0x0002);
    EXPECT_EQ(ShownAttribute(5, 10), 0x07);
}

TEST_F(MouseDriverTest, CursorInvertsTheCellInThePictureNotInVideoMemory) {
    screen_.Put(0, 5, 10, 'A', 0x1E);
    Call(0x0000);
    Call(0x0001);
    Report(10, 5);
    // 0x1E ^ 0x77 is 0x69: the low three bits of both colour nibbles are flipped.
    EXPECT_EQ(ShownAttribute(5, 10), 0x1E ^ 0x77);
    EXPECT_EQ(console_.ScreenRow(5)[10], 'A');
    EXPECT_EQ(screen_.Attribute(0, 5, 10), 0x1E); // the program reads its own cell
    EXPECT_EQ(ShownAttribute(0, 0), 0x07);

    Report(11, 5); // the cursor follows the pointer
    EXPECT_EQ(ShownAttribute(5, 10), 0x1E);
    // No refresh is needed here, since ShownAttribute on the line above has just refreshed the
    // picture.
    EXPECT_EQ(console_.ScreenAttribute(5, 11), 0x70);

    Call(0x0002);
    EXPECT_EQ(ShownAttribute(5, 11), 0x07);
}

TEST_F(MouseDriverTest, SoftwareCursorMasksShapeTheCell) {
    screen_.Put(0, 12, 40, 'A', 0x1E);
    Call(0x0000);
    // With BX = 0 function 0Ah takes a screen mask in CX and a cursor mask in DX; the cell becomes
    // (cell AND 00FFh) XOR 4F2Ah.
    Call(0x000A, 0, 0x00FF, 0x4F00 | '*');
    Call(0x0001);
    display_.Refresh();
    // The pointer is still at the centre, (320, 100), which is cell (40, 12); 'A' with 1Eh ANDed
    // with 00FFh keeps 'A' and clears the attribute, and the XOR then gives attribute 4Fh and 'A'
    // ^ '*'.
    EXPECT_EQ(console_.ScreenAttribute(12, 40), 0x4F); // the centre, 320x100
    EXPECT_EQ(console_.ScreenRow(12)[40], 'A' ^ '*');
}

TEST_F(MouseDriverTest, ProgramEndTakesTheCursorAndTheReportsAway) {
    Call(0x0000);
    Call(0x0001);
    Report(3, 3);
    EXPECT_EQ(ShownAttribute(3, 3), 0x70);
    // ProgramEnded both removes the shown cursor and turns the terminal's pointer reports off.
    driver_.ProgramEnded();
    EXPECT_EQ(ShownAttribute(3, 3), 0x07);
    EXPECT_FALSE(console_.pointerReports);
}

// The program's event handler (0Ch, 14h), as far as the driver decides.
class MouseEventTest : public MouseDriverTest {
protected:
    // Loads the event mask in CX and the handler address in ES:DX, and returns all the registers
    // so that the previous handler swapped out by function 14h can be read.
    Registers SetHandler(uint16_t function, uint16_t mask, uint16_t segment, uint16_t offset) {
        Registers regs;
        regs[AX] = function;
        regs[CX] = mask;
        regs.segment[ES] = segment;
        regs[DX] = offset;
        driver_.Service(regs);
        return regs;
    }
};

TEST_F(MouseEventTest, OnlyEventsInTheMaskWaitForTheHandler) {
    Call(0x00);
    Report(10, 5);
    // The mask bit 04h is left release; the motion and the press that follow are outside it and
    // leave nothing waiting.
    SetHandler(0x0C, 0x04, 0x2000, 0x0100); // left release only
    Report(12, 5);
    Report(12, 5, PointerEvent::kLeft);
    EXPECT_FALSE(driver_.EventWaiting());
    Report(12, 5);
    EXPECT_TRUE(driver_.EventWaiting());
}

TEST_F(MouseEventTest, SwapReturnsThePreviousHandler) {
    Call(0x00);
    SetHandler(0x0C, 0x02, 0x1234, 0x5678);
    // Function 14h installs the new handler and answers the previous mask in CX and the previous
    // address in ES:DX.
    const Registers previous = SetHandler(0x14, 0x7F, 0x2000, 0x0010);
    EXPECT_EQ(previous[CX], 0x02);
    EXPECT_EQ(previous.segment[ES], 0x1234);
    EXPECT_EQ(previous[DX], 0x5678);
    // Swapping in zeros reads back the handler installed by the previous swap.
    const Registers current = SetHandler(0x14, 0, 0, 0);
    EXPECT_EQ(current[CX], 0x7F);
    EXPECT_EQ(current.segment[ES], 0x2000);
    EXPECT_EQ(current[DX], 0x0010);
}

TEST_F(MouseEventTest, NoSecondEventWhileTheHandlerRuns) {
    Call(0x00);
    SetHandler(0x0C, 0x7F, 0x2000, 0x0100);
    // A press and then a release, both inside mask 7Fh, so two events are queued.
    Report(10, 5, PointerEvent::kLeft);
    Report(10, 5);
    ASSERT_TRUE(driver_.EventWaiting());
    // While the handler's interrupt is raised, the release waits behind it and is not offered
    // until the handler returns.
    driver_.EventInterruptRaised();
    EXPECT_FALSE(driver_.EventWaiting());
    driver_.EventHandlerReturned();
    EXPECT_TRUE(driver_.EventWaiting());
}

TEST_F(MouseEventTest, ResetRemovesTheHandlerAndItsEvents) {
    // Both the full reset (00h) and the software reset (21h) must drop the handler and the event
    // already waiting, and 14h then reads back a mask of 0.
    for (const uint16_t reset : {0x00, 0x21}) {
        Call(0x00);
        SetHandler(0x0C, 0x7F, 0x2000, 0x0100);
        Report(10, 5, PointerEvent::kLeft);
        Call(reset);
        EXPECT_FALSE(driver_.EventWaiting());
        Report(10, 5);
        EXPECT_FALSE(driver_.EventWaiting());
        EXPECT_EQ(SetHandler(0x14, 0, 0, 0)[CX], 0);
    }
}

// The arrow in mode 13h, drawn into the picture the terminal gets.
class MouseGraphicsCursorTest : public MouseDriverTest {
protected:
    // Every byte of video memory is filled with this value, so any other colour seen in the
    // picture comes from the cursor.
    static constexpr uint8_t kBackground = 0x20;

    // Mode 13h, video memory filled with kBackground, then reset and show the cursor and move it
    // to virtual (200, 50); a mode 13h pixel is two virtual pixels wide, so that is pixel (100,
    // 50).
    void SetUp() override {
        MouseDriverTest::SetUp();
        graphics_.SetMode(video_mode::kVga256, true);
        for (uint32_t i = 0; i < GraphicsScreen::kBytes; ++i) {
            memory_.Write8(GraphicsScreen::kSegment, static_cast<uint16_t>(i), kBackground);
        }
        Call(0x00);
        Call(0x01);
        Call(0x04, 0, 200, 50); // pixel (100, 50)
    }

    uint8_t Shown(int x, int y) {
        display_.Refresh();
        return console_.PixelAt(x, y);
    }

    // The cursor is drawn only into the picture the terminal gets, so video memory must still hold
    // nothing but kBackground.
    bool VideoMemoryUntouched() const {
        for (uint32_t i = 0; i < GraphicsScreen::kBytes; ++i) {
            if (memory_.Read8(GraphicsScreen::kSegment, static_cast<uint16_t>(i)) != kBackground) {
                return false;
            }
        }
        return true;
    }
};

// An offset from the hot spot and the colour expected there in the picture.
struct ArrowPixel {
    int dx;
    int dy;
    uint8_t shown;
};

TEST_F(MouseGraphicsCursorTest, ArrowIsDrawnInThePictureAtThePointer) {
    // The tip is the hot spot: black outline, white inside, the rest kept.
    const ArrowPixel pixels[] = {
        {0, 0, 0x00},         {1, 0, 0x00},         {2, 0, kBackground},  {0, 1, 0x00},         {1, 1, 0x0F},
        {2, 1, 0x00},         {3, 1, kBackground},  {1, 8, 0x0F},         {8, 8, 0x0F},         {9, 8, 0x00},
        {10, 8, kBackground}, {-1, 0, kBackground}, {0, -1, kBackground}, {0, 16, kBackground},
    };
    // Offsets (-1, 0) and (0, -1) check that nothing is drawn left of or above the tip, and (0,
    // 16) that nothing is drawn below the arrow's 16 rows.
    for (const ArrowPixel& pixel : pixels) {
        SCOPED_TRACE(testing::Message() << "at (" << pixel.dx << ", " << pixel.dy << ")");
        EXPECT_EQ(Shown(100 + pixel.dx, 50 + pixel.dy), pixel.shown);
    }
    EXPECT_TRUE(VideoMemoryUntouched());
}

TEST_F(MouseGraphicsCursorTest, HidingTakesTheArrowAway) {
    // (101, 51) lies inside the arrow, so it is white while the cursor is shown.
    ASSERT_EQ(Shown(101, 51), 0x0F);
    Call(0x02);
    EXPECT_EQ(Shown(101, 51), kBackground);
    EXPECT_EQ(Shown(100, 50), kBackground);
}

TEST_F(MouseGraphicsCursorTest, ArrowFollowsThePointer) {
    // Virtual x 20 is pixel 10 in mode 13h.
    Call(0x04, 0, 20, 10); // pixel (10, 10)
    EXPECT_EQ(Shown(11, 11), 0x0F);
    EXPECT_EQ(Shown(101, 51), kBackground);
}

TEST_F(MouseGraphicsCursorTest, ArrowIsClippedAtTheEdge) {
    // Virtual 638 is pixel 319, the last column, so only the tip column fits, and the pixel left
    // of it keeps the background.
    Call(0x04, 0, 638, 199); // pixel (319, 199)
    EXPECT_EQ(Shown(319, 199), 0x00);
    EXPECT_EQ(Shown(318, 199), kBackground);
}

TEST_F(MouseGraphicsCursorTest, SetGraphicsCursorTakesTheHotSpotAndMasks) {
    // A screen mask that keeps every pixel and a cursor mask of one pair of
    // pixels at the top left, with the hot spot two right and three down.
    constexpr uint16_t kMasks = 0x0200;
    // Sixteen screen-mask words at ES:DX followed by sixteen cursor-mask words 32 bytes on; only
    // the first cursor word has bits set, its top two.
    for (int i = 0; i < 16; ++i) {
        memory_.Write16(0x1000, static_cast<uint16_t>(kMasks + i * 2), 0xFFFF);
        memory_.Write16(0x1000, static_cast<uint16_t>(kMasks + 32 + i * 2), i == 0 ? 0xC000 : 0x0000);
    }
    Registers regs;
    regs[AX] = 0x09;
    regs[BX] = 2;
    regs[CX] = 3;
    regs.segment[ES] = 0x1000;
    regs[DX] = kMasks;
    driver_.Service(regs);
    // With the hot spot at (2, 3), the masks' top-left corner lands at (100 - 2, 50 - 3) = (98,
    // 47); the screen mask keeps the background and the two cursor bits XOR it with 0Fh at x 98
    // and 99.
    EXPECT_EQ(Shown(98, 47), kBackground ^ 0x0F);
    EXPECT_EQ(Shown(99, 47), kBackground ^ 0x0F);
    EXPECT_EQ(Shown(100, 47), kBackground);
    EXPECT_EQ(Shown(100, 50), kBackground);
    EXPECT_EQ(Shown(101, 51), kBackground);
    EXPECT_TRUE(VideoMemoryUntouched());
}

// Real programs through INT 33h.
class MouseProgramTest : public DosProgramTest {};

TEST_F(MouseProgramTest, VectorPointsAtAHandlerThatAnswersTheReset) {
    console_.inputIsTerminal = true;
    console_.outputIsTerminal = true;
    RunBody(R"(
    xor ax, ax
    mov es, ax
    les bx, [es:33h*4]
    mov ax, es
    or ax, bx
    jz no_handler
    cmp byte [es:bx], 0CFh      ; a bare IRET is no driver
    je no_handler
    xor ax, ax
    int 33h
    push bx
    call print_hex
    pop ax
    call print_hex
    mov al, 0
    jmp exit
no_handler:
    mov al, 1
    jmp exit
)");
    ASSERT_GT(console_.screensShown, 0); // the reset went full-screen
    // The program prints AX (FFFF) first and then BX popped into AX (0003), four hex digits each.
    EXPECT_EQ(console_.ScreenRow(0).substr(0, 8), "FFFF0003");
    // The reset turned the terminal's pointer reports on exactly once.
    EXPECT_EQ(console_.pointerReportsTurnedOn, 1);
    EXPECT_FALSE(console_.pointerReports); // off again at the end
}

TEST_F(MouseProgramTest, ProgramWaitsForAClickAndReadsItsCell) {
    console_.inputIsTerminal = true;
    console_.outputIsTerminal = true;
    // Queued pointer reports; the third holds the left button down at cell (10, 5), which the
    // program's polling of 03h waits for.
    console_.pointer = {{30, 2, 0}, {10, 5, 0}, {10, 5, PointerEvent::kLeft}, {10, 5, 0}};
    const ProgramExit exit = RunBody(R"(
    xor ax, ax
    int 33h
    mov ax, 1
    int 33h
wait_press:
    mov ax, 3
    int 33h
    test bx, 1
    jz wait_press
    mov ax, cx
    call print_hex
    mov ax, dx
    call print_hex
)");
    EXPECT_EQ(exit.kind, ExitKind::Normal);
    // Cell (10, 5) in virtual pixels: 80 is 0050h and 40 is 0028h.
    EXPECT_EQ(console_.ScreenRow(0).substr(0, 8), "00500028");
    // After the program ends, no inverted cell is left at the pointer.
    EXPECT_EQ(console_.ScreenAttribute(5, 10), 0x07); // no cursor left behind
}

TEST_F(MouseProgramTest, HandlerGetsTheEventsWithTheProgramsRegistersKept) {
    console_.inputIsTerminal = true;
    console_.outputIsTerminal = true;
    // Reports before the handler is set carry no event: no motion yet, no
    // button.
    console_.pointer.assign(8, {10, 5, 0});
    console_.pointer.push_back({12, 5, PointerEvent::kLeft});
    console_.pointer.push_back({12, 5, 0});
    const ProgramExit exit = RunBody(R"(
    xor ax, ax
    int 33h
    mov ax, 0Ch
    mov cx, 7Fh
    push cs
    pop es
    mov dx, handler
    int 33h
    cli                         ; the press and the release come with IF clear
wait_press:
    mov ax, 3
    int 33h
    test bx, 1
    jz wait_press
wait_release:
    mov ax, 3
    int 33h
    test bx, 1
    jnz wait_release
    mov al, [calls]
    call print_byte             ; none yet
    mov ax, 1111h
    mov bx, 2222h
    mov cx, 3333h
    mov dx, 4444h
    mov si, 5555h
    mov di, 6666h
    mov bp, 7777h
    sti
wait_calls:
    cmp byte [calls], 2
    jb wait_calls
    push bp
    push di
    push si
    push dx
    push cx
    push bx
    push ax
    mov cx, 7
print_registers:
    pop ax
    call print_hex
    loop print_registers
    call newline
    mov si, log
    mov cx, 8
print_log:
    lodsw
    call print_hex
    loop print_log
    mov al, 0
    jmp exit

handler:                        ; records AX, BX, CX and DX, spoils the rest
    mov di, [cs:next]
    mov [cs:di], ax
    mov [cs:di+2], bx
    mov [cs:di+4], cx
    mov [cs:di+6], dx
    add word [cs:next], 8
    inc byte [cs:calls]
    xor bp, bp
    xor si, si
    retf

section .data
calls: db 0
next: dw log
log: times 16 dw 0
)");
    EXPECT_EQ(exit.kind, ExitKind::Normal);
    // Row 0 is the call count, 00 before STI since nothing reached the handler while IF was clear,
    // then AX to BP as the program set them, whatever the handler spoiled; row 1 is the log: AX
    // 0003h (motion and left press), BX 0001h, CX 0060h (12 * 8), DX 0028h (5 * 8), then AX 0004h
    // (left release) with no button held at the same place.
    EXPECT_EQ(console_.ScreenRow(0).substr(0, 30), "001111222233334444555566667777");
    // Left press with motion, then left release, at cell (12, 5).
    EXPECT_EQ(console_.ScreenRow(1).substr(0, 32), "00030001006000280004000000600028");
}

} // namespace
} // namespace kestrel::dos::test
