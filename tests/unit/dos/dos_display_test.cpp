// What the user sees: text streamed while a program only writes through DOS,
// the full 80x25 page once it uses the video BIOS or video memory.

#include "unit/dos/support/dos_test_fixture.hpp"

namespace kestrel::dos::test {
namespace {

// Calls the base SetUp first and then marks host output as a terminal, so every test here is
// checked through shownText and the screen.
class DosDisplayTest : public DosProgramTest {
protected:
    void SetUp() override {
        DosProgramTest::SetUp();
        console_.outputIsTerminal = true;
    }
};

// While only DOS writes, bytes go straight to shownText, the BEL included, and no full screen is
// sent.
TEST_F(DosDisplayTest, DosTextIsStreamedAsItComes) {
    RunBody(R"(
    mov dx, msg
    mov ah, 09h
    int 21h
section .data
msg db "one", 13, 10, "two", 7, 13, 10, "$"
)");
    EXPECT_EQ(console_.shownText, "one\r\ntwo\a\r\n");
    EXPECT_EQ(console_.screensShown, 0);
}

// DX 030Ah puts the cursor at row 3, column 10. 09h writes AAA there in 4Fh without moving it, and
// the teletype z then overwrites column 10, keeping its attribute, and moves the cursor to column
// 11.
TEST_F(DosDisplayTest, VideoBiosShowsThePageWithItsColours) {
    RunBody(R"(
    mov dx, before
    mov ah, 09h
    int 21h
    mov ah, 02h            ; cursor to row 3, column 10
    xor bh, bh
    mov dx, 030Ah
    int 10h
    mov ax, 0941h          ; 'A' three times, white on red
    mov bx, 004Fh
    mov cx, 3
    int 10h
    mov ah, 0Eh            ; teletype moves the cursor
    mov al, 'z'
    int 10h
section .data
before db "streamed", 13, 10, "$"
)");
    ASSERT_GT(console_.screensShown, 0);
    // The page keeps what DOS wrote before the switch.
    EXPECT_EQ(console_.ScreenRow(0).substr(0, 8), "streamed");
    EXPECT_EQ(console_.ScreenRow(3).substr(10, 3), "zAA");
    EXPECT_EQ(console_.ScreenAttribute(3, 10), 0x4F);
    EXPECT_EQ(console_.ScreenAttribute(3, 12), 0x4F);
    EXPECT_EQ(console_.screen.cursor, (CursorPosition{3, 11}));
}

// (24*80+79)*2 is 3998, the last cell of the page; the little-endian word puts 58h, X, in the
// character byte and 1Eh in the attribute byte.
TEST_F(DosDisplayTest, DirectWritesToVideoMemoryShowThePage) {
    RunBody(R"(
    mov ax, 0B800h
    mov es, ax
    mov word [es:(24*80+79)*2], 1E58h
)");
    ASSERT_GT(console_.screensShown, 0);
    EXPECT_EQ(console_.ScreenRow(24)[79], 'X');
    EXPECT_EQ(console_.ScreenAttribute(24, 79), 0x1E);
}

// DX 0100h starts the string at row 1, column 0, and 1301h leaves the cursor at column 5. The
// scrolls, with DX 014Fh, cover rows 0 and 1 across all 80 columns and leave the cursor alone.
TEST_F(DosDisplayTest, ScrollingAndWriteStringFollowTheBios) {
    RunBody(R"(
    mov ax, 0003h
    int 10h
    mov ax, 1301h          ; write string, move the cursor
    mov bx, 0007h
    mov cx, 5
    mov dx, 0100h
    push cs
    pop es
    mov bp, text
    int 10h
    mov ax, 0601h          ; scroll rows 0..1 up by one, new line in blue
    mov bh, 10h
    xor cx, cx
    mov dx, 014Fh
    int 10h
    mov ax, 0701h          ; and back down in green
    mov bh, 20h
    xor cx, cx
    mov dx, 014Fh
    int 10h
section .data
text db "Hello"
)");
    // Up: "Hello" rose to row 0 over a blue row 1; down: back to row 1.
    EXPECT_EQ(console_.ScreenRow(1).substr(0, 5), "Hello");
    EXPECT_EQ(console_.ScreenAttribute(1, 0), 0x07);
    EXPECT_EQ(console_.ScreenRow(0).substr(0, 5), "     ");
    EXPECT_EQ(console_.ScreenAttribute(0, 0), 0x20);
    EXPECT_EQ(console_.screen.cursor, (CursorPosition{1, 5}));
}

// Thirty lines of A overflow the 25 rows, so the teletype scrolls: the last A ends on row 23 and B
// on row 24.
TEST_F(DosDisplayTest, TeletypeScrollsAtTheBottom) {
    RunBody(R"(
    mov cx, 30
.line:
    mov ax, 0E41h
    int 10h
    mov ax, 0E0Dh
    int 10h
    mov ax, 0E0Ah
    int 10h
    loop .line
    mov ax, 0E42h
    int 10h
)");
    EXPECT_EQ(console_.ScreenRow(23)[0], 'A');
    EXPECT_EQ(console_.ScreenRow(24)[0], 'B');
    EXPECT_EQ(console_.screen.cursor, (CursorPosition{24, 1}));
}

// CX 2000h sets bit 5 of CH, which hides the cursor; 1003h with BL 0 turns blink off.
TEST_F(DosDisplayTest, CursorShapeAndBlinkReachThePicture) {
    RunBody(R"(
    mov ah, 01h
    mov cx, 2000h          ; hidden
    int 10h
    mov ax, 1003h          ; bright backgrounds instead of blink
    xor bl, bl
    int 10h
)");
    EXPECT_FALSE(console_.screen.cursorVisible);
    EXPECT_FALSE(console_.screen.blink);
}

// Reading the mode and the cursor changes nothing, so the DOS text is still streamed.
TEST_F(DosDisplayTest, QueriesAloneDoNotSwitchToTheFullScreen) {
    RunBody(R"(
    mov ah, 0Fh
    int 10h
    mov ah, 03h
    int 10h
    mov ah, 09h
    mov dx, msg
    int 21h
section .data
msg db "ok$"
)");
    EXPECT_EQ(console_.screensShown, 0);
    EXPECT_EQ(console_.shownText, "ok");
}

} // namespace
} // namespace kestrel::dos::test
