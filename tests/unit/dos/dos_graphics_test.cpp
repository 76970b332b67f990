// Mode 13h: the mode set, pixels through the BIOS, the DAC through its ports
// and the BIOS, the retrace bit, other graphics modes, and the picture the
// display sends.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dos/bios/scan_codes.hpp"
#include "dos/display.hpp"
#include "dos/hardware/vga_default_palette.hpp"
#include "dos/hardware/video_timing.hpp"
#include "unit/dos/support/dos_test_fixture.hpp"

namespace kestrel::dos::test {
namespace {

// `show` prints AL as two hex digits and a blank, keeping every register.
constexpr std::string_view kPrelude = R"(
    jmp start
show:
    push ax
    push dx
    call print_byte
    mov ah, 02h
    mov dl, ' '
    int 21h
    pop dx
    pop ax
    ret
start:
)";

// Output puts kPrelude in front so every body can call show. standardOutput is not cleared here,
// so a caller that runs more than once clears it itself.
class DosGraphicsTest : public DosProgramTest {
protected:
    // Runs the body with standard output redirected and returns what it printed.
    std::string Output(std::string_view body) {
        const ProgramExit exit = RunBody(std::string(kPrelude) + std::string(body));
        EXPECT_EQ(exit.kind, ExitKind::Normal) << exit.message;
        return console_.standardOutput;
    }
};

// The 5555h fill is wiped by mode 13h, giving 00 at both ends of the 64000 bytes, and mode 93h
// keeps the 77h just stored. The BIOS data area then holds mode 13h at 49h and 28h, 40 columns, at
// 4Ah, and 0Fh returns the same pair in AL and AH; mode 3 gives 03 and 50h, 80 columns.
TEST_F(DosGraphicsTest, ModeSetClearsTheScreenAndSetsTheBiosDataArea) {
    EXPECT_EQ(Output(R"(
    mov ax, 0A000h
    mov es, ax
    xor di, di
    mov cx, 32000
    mov ax, 5555h
    rep stosw
    mov ax, 0013h
    int 10h
    mov al, [es:0]
    call show
    mov al, [es:63999]
    call show
    mov byte [es:100], 77h
    mov ax, 0093h          ; bit 7: keep the picture
    int 10h
    mov al, [es:100]
    call show
    push ds
    mov ax, 40h
    mov ds, ax
    mov al, [49h]
    call show
    mov al, [4Ah]
    pop ds
    call show
    mov ah, 0Fh
    int 10h
    call show
    mov al, ah
    call show
    mov ax, 0003h
    int 10h
    mov ah, 0Fh
    int 10h
    call show
    mov al, ah
    call show
)"),
              "00 00 77 13 28 13 28 03 50 ");
}

// 20*320+10 is 6410, the byte of column 10 on row 20. Column 320 is one past the last; a write
// wrapping to the next row would land at offset 320. In text mode the read still sets AL, to 00,
// rather than leaving FF.
TEST_F(DosGraphicsTest, PixelsAreWrittenAndReadThroughTheBios) {
    EXPECT_EQ(Output(R"(
    mov ax, 0013h
    int 10h
    mov ax, 0C85h          ; all eight bits are colour in mode 13h
    mov cx, 10
    mov dx, 20
    int 10h
    mov ah, 0Dh
    int 10h
    call show
    mov ax, 0A000h
    mov es, ax
    mov al, [es:20*320+10]
    call show
    mov ax, 0C2Ah          ; beyond the right edge: nothing is written
    mov cx, 320
    mov dx, 0
    int 10h
    mov al, [es:320]       ; where a wrapped write would land
    call show
    mov ah, 0Dh            ; reading outside the screen gives 0
    mov cx, 5
    mov dx, 200
    int 10h
    call show
    mov ax, 0003h          ; in text mode the pixel calls do nothing
    int 10h
    mov ax, 0C01h
    xor cx, cx
    xor dx, dx
    int 10h
    mov ax, 0DFFh
    int 10h
    call show
)"),
              "85 85 00 00 00 ");
}

// Writes to 3C9h go red, green, blue and then move to the next register, and 7Fh is kept as 3Fh.
// After an index goes to 3C7h, reading 3C7h gives 03, and each read of 3C9h gives the next level,
// the fourth being register 8's red. 3C6h, the pixel mask, reads FF. 1012h and 1017h move three
// bytes per register between memory and the DAC.
TEST_F(DosGraphicsTest, DacRoundTripsThroughPortsAndBios) {
    EXPECT_EQ(Output(R"(
    mov dx, 3C8h           ; register 5 by the ports, levels masked to six bits
    mov al, 5
    out dx, al
    inc dx
    mov al, 10h
    out dx, al
    mov al, 20h
    out dx, al
    mov al, 7Fh
    out dx, al
    mov ax, 1015h          ; ... read back by the BIOS
    mov bx, 5
    int 10h
    mov al, dh
    call show
    mov al, ch
    call show
    mov al, cl
    call show
    mov ax, 1010h          ; register 7 by the BIOS
    mov bx, 7
    mov dh, 1
    mov cx, 0203h
    int 10h
    mov dx, 3C7h           ; ... read back by the ports
    mov al, 7
    out dx, al
    in al, dx              ; the DAC is reading
    call show
    mov dx, 3C9h
    in al, dx
    call show
    in al, dx
    call show
    in al, dx
    call show
    in al, dx              ; on to register 8, red
    mov bl, al
    mov dx, 3C6h
    in al, dx
    call show
    mov ax, 1012h          ; three registers from a table
    mov bx, 254
    mov cx, 3
    push ds
    pop es
    mov dx, table
    int 10h
    mov ax, 1017h          ; and back
    mov bx, 254
    mov cx, 3
    mov dx, copy
    int 10h
    mov si, copy
    mov cx, 9
.each:
    lodsb
    call show
    loop .each
    mov dx, 3C8h           ; a write index makes the state 0
    out dx, al
    dec dx
    in al, dx
    call show
section .data
table db 1, 2, 3, 4, 5, 6, 3Fh, 3Eh, 3Dh
copy times 9 db 0EEh
)"),
              "10 20 3F 03 01 02 03 FF 01 02 03 04 05 06 3F 3E 3D 00 ");
}

// Spot checks of DefaultVgaColor across the table: the first 16 entries, equal levels at 20 and
// 31, the groups from 32 on, and 248, which is black.
TEST(VgaDefaultPaletteTest, FollowsTheBiosRings) {
    const std::pair<int, DacColor> cases[] = {
        {0, {0, 0, 0}},
        {1, {0, 0, 0x2A}},
        {6, {0x2A, 0x15, 0}},
        {15, {0x3F, 0x3F, 0x3F}},
        {20, {0x0E, 0x0E, 0x0E}},
        {31, {0x3F, 0x3F, 0x3F}},
        {32, {0, 0, 0x3F}},
        {40, {0x3F, 0, 0}},
        {43, {0x3F, 0x2F, 0}},
        {57, {0x27, 0x1F, 0x3F}},
        {80, {0x2D, 0x2D, 0x3F}},
        {104, {0, 0, 0x1C}},
        {131, {0x18, 0x0E, 0x1C}},
        {200, {0x08, 0x08, 0x10}},
        {247, {0x0B, 0x0C, 0x10}},
        {248, {0, 0, 0}},
    };
    for (const auto& [index, color] : cases) {
        EXPECT_EQ(DefaultVgaColor(static_cast<uint8_t>(index)), color) << index;
    }
}

// kFrame is 14285714 ns, one 70th of a second. At 0 nothing is set. At 31716 ns, 100 short of a
// 449th of the frame, only the display-disabled bit is set. 1000 ns before the frame ends both
// bits are set, and five frames plus 10 ns reads like a frame's start again.
TEST(VideoTimingTest, RetraceComesOnceAFrame) {
    using std::chrono::nanoseconds;
    constexpr int64_t kFrame = 1'000'000'000 / 70;
    EXPECT_EQ(VideoInputStatus(nanoseconds(0)), 0);
    EXPECT_EQ(VideoInputStatus(nanoseconds(kFrame / 449 - 100)), video_status::kDisplayDisabled);
    EXPECT_EQ(VideoInputStatus(nanoseconds(kFrame - 1000)),
              video_status::kVerticalRetrace | video_status::kDisplayDisabled);
    EXPECT_EQ(VideoInputStatus(nanoseconds(kFrame * 5 + 10)), 0);
}

// Each loop spins until bit 3 or bit 0 changes, so the status must follow the machine's time for
// the program to end at all.
TEST_F(DosGraphicsTest, WaitingForTheRetraceEnds) {
    EXPECT_EQ(Output(R"(
    mov cx, 10             ; ten frames, the usual way
    mov dx, 3DAh
.frame:
.inRetrace:
    in al, dx
    test al, 8
    jnz .inRetrace
.notYet:
    in al, dx
    test al, 8
    jz .notYet
    loop .frame
.lines:                    ; and the blanking between lines
    in al, dx
    test al, 1
    jz .lines
    mov al, 1
    call show
)"),
              "01 ");
}

// to_string writes the mode in decimal, 18 for 12h, which the assembler reads as the same number.
// In each mode the pixel read gives 00 and the teletype A never reaches redirected output. Mode
// 12h therefore yields 12 00 x.
TEST_F(DosGraphicsTest, OtherGraphicsModesAreAcceptedAndDrawNothing) {
    for (const int mode : {0x04, 0x05, 0x06, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12}) {
        console_.standardOutput.clear();
        const std::string body = "    mov ax, " + std::to_string(mode) + R"(
    int 10h
    mov ah, 0Fh
    int 10h
    call show
    mov ax, 0C0Fh
    mov cx, 1
    mov dx, 1
    int 10h
    mov ah, 0Dh
    int 10h
    call show
    mov ax, 0E41h
    int 10h
    mov dx, text
    mov ah, 09h
    int 21h
    mov ax, 0003h
    int 10h
section .data
text db "x$"
)";
        // Seven characters and the terminator fit easily in 16 bytes.
        char expected[16];
        std::snprintf(expected, sizeof expected, "%02X 00 x", mode);
        EXPECT_EQ(Output(body), expected) << mode;
    }
}

// The display as the machine drives it, on its own.
class GraphicsDisplayTest : public testing::Test {
protected:
    // Starts in colour text mode with the display running and host output marked as a terminal.
    GraphicsDisplayTest() {
        console_.outputIsTerminal = true;
        screen_.SetMode(video_mode::kColorText, true);
        display_.Start();
    }
    // Sets mode 13h first and then tells the display, which sends the first picture.
    void EnterVga256() {
        graphics_.SetMode(video_mode::kVga256, true);
        display_.EnterScreenMode();
    }

    // Members are built in declaration order, and bda_, the screens and display_ take references
    // to those above them, so display_ must stay last.
    Memory memory_;
    BiosDataArea bda_{memory_};
    TextScreen screen_{memory_, bda_};
    VgaDac dac_;
    GraphicsScreen graphics_{memory_, bda_, dac_};
    FakeConsole console_;
    Display display_{screen_, graphics_, dac_, memory_, console_};
};

// 199*320+319 is 63999, the last pixel. levels holds three bytes per colour, so colour 40's red is
// at 120 and its blue at 122. Refresh sends a picture only when video memory or the DAC changed.
TEST_F(GraphicsDisplayTest, SendsAPictureWhenPixelsOrColoursChangeOnly) {
    EnterVga256();
    ASSERT_EQ(console_.picturesShown, 1);
    display_.Refresh();
    EXPECT_EQ(console_.picturesShown, 1) << "nothing changed";
    memory_.Write8(GraphicsScreen::kAddress + 199 * 320 + 319, 40);
    display_.Refresh();
    ASSERT_EQ(console_.picturesShown, 2);
    EXPECT_EQ(console_.PixelAt(319, 199), 40);
    EXPECT_EQ(console_.picture.levels[40 * 3], 0x3F); // the default palette's red
    dac_.Set(40, {1, 2, 3});
    display_.Refresh();
    ASSERT_EQ(console_.picturesShown, 3);
    EXPECT_EQ(console_.picture.levels[40 * 3 + 2], 3);
    display_.Refresh();
    EXPECT_EQ(console_.picturesShown, 3);
}

// Returning to text mode makes Refresh send the page again rather than another picture.
TEST_F(GraphicsDisplayTest, TextModeShowsThePageAgain) {
    EnterVga256();
    const int screens = console_.screensShown;
    screen_.SetMode(video_mode::kColorText, true);
    display_.Refresh();
    EXPECT_EQ(console_.screensShown, screens + 1);
    EXPECT_EQ(console_.picturesShown, 1);
}

TEST_F(DosGraphicsTest, TheLastPictureIsShownBeforeTheProgramWaitsForAKey) {
    console_.outputIsTerminal = true;
    console_.inputIsTerminal = true;
    console_.keysAfterPicture = true;
    // The key comes while the program waits for it, not after a picture
    // that a slow machine showed while it was still drawing.
    console_.keysAfterWaits = 1;
    console_.keys.push_back(KeyForCharacter(' '));
    // A palette ramp by the ports, then lines: a horizontal one by string
    // stores, a diagonal by the BIOS; a key; back to text.
    RunBody(R"(
    mov ax, 0013h
    int 10h
    mov dx, 3C8h
    xor al, al
    out dx, al
    inc dx
    xor cx, cx
.ramp:
    mov al, cl
    shr al, 2
    out dx, al             ; red rises
    xor al, al
    out dx, al
    mov al, 63
    sub al, cl
    shr al, 2
    and al, 3Fh
    out dx, al             ; blue falls
    inc cl
    jnz .ramp
    mov ax, 0A000h
    mov es, ax
    mov di, 50*320
    mov cx, 320
    mov al, 200
    rep stosb
    xor cx, cx
.diagonal:
    mov dx, cx
    mov ax, 0C80h
    int 10h
    inc cx
    cmp cx, 200
    jb .diagonal
    xor ah, ah
    int 16h
    mov ax, 0003h
    int 10h
)");
    // Row 50 starts at 50*320, 16000, and is filled with 200; the diagonal uses 80h, all of it
    // colour in mode 13h. Colour 200 gets red 200>>2, 50, and blue 63-200 taken as a byte, 119,
    // shifted right twice to 29.
    ASSERT_GE(console_.picturesShown, 1);
    EXPECT_EQ(console_.PixelAt(0, 50), 200);
    EXPECT_EQ(console_.PixelAt(319, 50), 200);
    EXPECT_EQ(console_.PixelAt(0, 49), 0);
    EXPECT_EQ(console_.PixelAt(120, 120), 0x80);
    EXPECT_EQ(console_.PixelAt(199, 199), 0x80);
    EXPECT_EQ(console_.picture.levels[200 * 3], 200 >> 2);
    EXPECT_EQ(console_.picture.levels[200 * 3 + 2], ((63 - 200) & 0xFF) >> 2 & 0x3F);
    // The space was consumed by the program's wait, and the text page came back after mode 3.
    EXPECT_TRUE(console_.keys.empty());
    EXPECT_GT(console_.screensShown, 0); // the text page came back
}

} // namespace
} // namespace kestrel::dos::test
