// The real kestrel-dos in a pseudo-terminal drawing mode 13h: the picture's
// colours as the terminal shows them, exact in 24-bit colour and nearest in
// 256 colours, a note where the terminal has fewer, and the text page after.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/terminal/pty_terminal.hpp"
#include "unit/dos/support/dos_program.hpp"
#include "unit/dos/support/kestrel_dos_binary.hpp"
#include "unit/dos/support/temp_directory.hpp"

namespace kestrel::dos::test {
namespace {

using namespace std::chrono_literals;
using harness::PtyOptions;
using harness::PtyTerminal;

// Register 1 red, register 2 dark blue; the top half of the screen red, the
// bottom half blue, a green line by the BIOS across row 150; then a key and
// back to text.
constexpr std::string_view kHalves = R"(
    mov ax, 0013h
    int 10h
    mov dx, 3C8h
    mov al, 1
    out dx, al
    inc dx
    mov al, 63
    out dx, al
    xor al, al
    out dx, al
    out dx, al
    out dx, al             ; register 2: 0, 0, 42
    out dx, al
    mov al, 42
    out dx, al
    mov ax, 0A000h
    mov es, ax
    xor di, di
    mov cx, 320*100
    mov al, 1
    rep stosb
    mov cx, 320*100
    mov al, 2
    rep stosb
    xor cx, cx
    mov dx, 150
.line:
    mov ax, 0C00h + 48     ; 48: the default palette's green (0, 3Fh, 0)
    int 10h
    inc cx
    cmp cx, 320
    jb .line
    xor ah, ah
    int 16h
    mov ax, 0003h
    int 10h
    mov dx, done
    mov ah, 09h
    int 21h
section .data
done db "back in text$"
)";

// A colour as the program asks the terminal for it: direct, or by index in
// the 256-colour palette (whose RGB is the terminal's own business).
struct Expected {
    term::Rgb rgb;
    int index = -1;
    bool operator()(const harness::CellColor& color) const {
        return index >= 0 ? color.index == index : color.index < 0 && color.rgb == rgb;
    }
};

struct DepthCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    Expected red, blue, black;
};

class KestrelDosPictureTest : public testing::TestWithParam<DepthCase> {
protected:
    void SetUp() override {
        if (const auto why = KestrelDosTestsUnavailable()) {
            GTEST_SKIP() << *why;
        }
    }

    std::unique_ptr<PtyTerminal> Start(std::vector<std::pair<std::string, std::string>> environment) {
        std::string error;
        if (!WriteProgram(drive_.Path(), "DRAW.COM", DosProgram(kHalves), error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        PtyOptions options;
        options.argv = {KestrelDosBinary().string(), "DRAW.COM"};
        options.workingDirectory = drive_.Path().string();
        options.environment = std::move(environment);
        return PtyTerminal::Start(options);
    }

    TempDirectory drive_;
};

TEST_P(KestrelDosPictureTest, ShowsTheDrawnColours) {
    const DepthCase& c = GetParam();
    auto process = Start(c.environment);
    ASSERT_TRUE(process);
    // 80x25: the picture is 66 cells wide from column 7; rows 0..11 are red
    // only, row 12 red over blue, row 18 holds the green line (row 150 of 200).
    const auto background = [&](int column, int row) { return process->CellAt(column, row).background; };
    // The picture reaches the terminal in several writes: wait for its last
    // cell before reading any.
    ASSERT_TRUE(process->WaitFor([&] { return c.blue(background(40, 20)) && c.blue(background(72, 24)); }, 10s))
        << process->ScreenText();
    EXPECT_TRUE(c.red(background(40, 5)));
    EXPECT_TRUE(c.red(background(8, 0)));
    EXPECT_TRUE(c.blue(background(72, 24)));
    EXPECT_TRUE(c.black(background(6, 10))); // the border
    EXPECT_TRUE(c.black(background(73, 10)));
    const harness::Cell middle = process->CellAt(40, 12);
    EXPECT_EQ(middle.codePoint, U'\u2580');
    EXPECT_TRUE(c.red(middle.foreground));
    EXPECT_TRUE(c.blue(middle.background));
    // Averaging: the green line's row of samples mixes green into the blue.
    const harness::Cell line = process->CellAt(40, 18);
    EXPECT_NE(line.foreground.rgb, line.background.rgb);

    process->Send(" ");
    EXPECT_EQ(process->WaitForExitCode(5s), 0);
    EXPECT_TRUE(process->WaitForText("back in text", 2s)) << process->ScreenText();
    EXPECT_TRUE(process->Screen().CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Depths, KestrelDosPictureTest,
    testing::Values(DepthCase{"TrueColor", {{"COLORTERM", "truecolor"}}, {{255, 0, 0}}, {{0, 0, 170}}, {{0, 0, 0}}},
                    // The nearest of the 256: FF0000 is 196, 0000AA is 19 (0000AF), black 16.
                    DepthCase{"Color256", {{"TERM", "xterm-256color"}}, {{}, 196}, {{}, 19}, {{}, 16}}),
    [](const testing::TestParamInfo<DepthCase>& info) { return info.param.name; });

class KestrelDosFewColoursTest : public KestrelDosPictureTest {};

TEST_F(KestrelDosFewColoursTest, SaysWhyThereIsNoPicture) {
    auto process = Start({{"TERM", "xterm"}});
    ASSERT_TRUE(process);
    EXPECT_TRUE(process->WaitForText("fewer than 256 colours", 10s)) << process->ScreenText();
    process->Send(" ");
    EXPECT_EQ(process->WaitForExitCode(5s), 0);
    EXPECT_TRUE(process->WaitForText("back in text", 2s)) << process->ScreenText();
}

} // namespace
} // namespace kestrel::dos::test
