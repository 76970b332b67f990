// The terminal back end in a real pseudo-terminal: xterm key sequences typed
// at term_probe arrive as the PC BIOS codes the framework expects.

#include <gtest/gtest.h>

#include <string>

#include "support/probe_driver.hpp"
#include "tv/keys.hpp"

namespace e2e {
namespace {

// Starts the probe binary named by KESTREL_TERM_PROBE in a fresh pseudo-terminal. A failed start
// reports the driver's error text and returns null. EXPECT is used instead of ASSERT because
// gtest's fatal assertions need a void function, so each caller asserts on the pointer itself.
std::unique_ptr<ProbeDriver> StartProbe(PtyOptions options = {}) {
    std::string error;
    auto probe = ProbeDriver::Start(KESTREL_TERM_PROBE, std::move(options), &error);
    EXPECT_TRUE(probe) << error;
    return probe;
}

// Formats a key event the way the probe reports it, with four upper-case hex digits each for code
// and shift state, so KeyText(0x2E03, 0x0004) is "K 2E03 0004". The 16-byte buffer holds those 11
// characters plus the terminator.
std::string KeyText(uint16_t code, uint16_t state) {
    char text[16];
    std::snprintf(text, sizeof text, "K %04X %04X", code, state);
    return text;
}

// One row of the key table: the bytes a terminal sends for the key, and the code and shift state
// the probe must report for them.
struct TypedKey {
    const char* name;
    std::string bytes;
    uint16_t code;
    uint16_t state;
};

// Lets gtest print a failing parameter by its name instead of by its bytes, which are mostly
// control characters.
void PrintTo(const TypedKey& key, std::ostream* os) { *os << key.name; }

constexpr uint16_t kShift = tv::kbShift;
constexpr uint16_t kCtrl = tv::kbCtrlShift;
constexpr uint16_t kAlt = tv::kbAltShift;

// The rows are sent in this order to one shared probe. Where Esc is followed by a character that
// is also a hex digit (f, e, 3), the literal is split in two, because a \x escape takes in every
// hex digit that follows it.
const TypedKey kXtermKeys[] = {
    {"F1", "\x1bOP", tv::kbF1, 0},
    {"F2", "\x1bOQ", tv::kbF2, 0},
    {"F3", "\x1bOR", tv::kbF3, 0},
    {"F4", "\x1bOS", tv::kbF4, 0},
    {"F5", "\x1b[15~", tv::kbF5, 0},
    {"F6", "\x1b[17~", tv::kbF6, 0},
    {"F7", "\x1b[18~", tv::kbF7, 0},
    {"F8", "\x1b[19~", tv::kbF8, 0},
    {"F9", "\x1b[20~", tv::kbF9, 0},
    {"F10", "\x1b[21~", tv::kbF10, 0},
    {"ShiftF1", "\x1b[1;2P", tv::kbShiftF1, kShift},
    {"ShiftF6", "\x1b[17;2~", tv::kbShiftF6, kShift},
    {"AltF3", "\x1b[1;3R", tv::kbAltF3, kAlt},
    {"AltF9", "\x1b[20;3~", tv::kbAltF9, kAlt},
    {"AltF10", "\x1b[21;3~", tv::kbAltF10, kAlt},
    {"CtrlF5", "\x1b[15;5~", tv::kbCtrlF5, kCtrl},
    {"CtrlF9", "\x1b[20;5~", tv::kbCtrlF9, kCtrl},
    {"AltX", "\x1bx", tv::kbAltX, kAlt},
    {"AltH", "\x1bh", tv::kbAltH, kAlt},
    {"AltF",
     "\x1b"
     "f",
     tv::kbAltF, kAlt},
    {"AltE",
     "\x1b"
     "e",
     tv::kbAltE, kAlt},
    {"AltS", "\x1bs", tv::kbAltS, kAlt},
    {"AltW", "\x1bw", tv::kbAltW, kAlt},
    {"Alt3",
     "\x1b"
     "3",
     tv::kbAlt3, kAlt},
    {"CtrlIns", "\x1b[2;5~", tv::kbCtrlIns, kCtrl},
    {"ShiftIns", "\x1b[2;2~", tv::kbShiftIns, kShift},
    {"ShiftDel", "\x1b[3;2~", tv::kbShiftDel, kShift},
    {"CtrlDel", "\x1b[3;5~", tv::kbCtrlDel, kCtrl},
    {"AltBackspace", "\x1b\x7f", tv::kbAltBack, kAlt},
    {"CtrlH", "\x08", 0x2308, kCtrl},
    {"CtrlJ", "\n", 0x240A, kCtrl},
    {"Backspace", "\x7f", tv::kbBack, 0},
    // Raw mode: the keys a cooked terminal would turn into signals or flow control.
    {"CtrlC", "\x03", 0x2E03, kCtrl},
    {"CtrlS", "\x13", 0x1F13, kCtrl},
    {"CtrlQ", "\x11", 0x1011, kCtrl},
    {"CtrlZ", "\x1a", 0x2C1A, kCtrl},
    {"CtrlBackslash", "\x1c", 0x2B1C, kCtrl},
    {"CtrlY", "\x19", 0x1519, kCtrl},
    {"CtrlK", "\x0b", 0x250B, kCtrl},
    {"Up", "\x1b[A", tv::kbUp, 0},
    {"Down", "\x1b[B", tv::kbDown, 0},
    {"Left", "\x1b[D", tv::kbLeft, 0},
    {"Right", "\x1b[C", tv::kbRight, 0},
    {"ShiftUp", "\x1b[1;2A", tv::kbUp, kShift},
    {"ShiftRight", "\x1b[1;2C", tv::kbRight, kShift},
    {"CtrlLeft", "\x1b[1;5D", tv::kbCtrlLeft, kCtrl},
    {"CtrlRight", "\x1b[1;5C", tv::kbCtrlRight, kCtrl},
    {"CtrlShiftLeft", "\x1b[1;6D", tv::kbCtrlLeft, kCtrl | kShift},
    {"CtrlPgUp", "\x1b[5;5~", tv::kbCtrlPgUp, kCtrl},
    {"CtrlPgDn", "\x1b[6;5~", tv::kbCtrlPgDn, kCtrl},
    {"CtrlHome", "\x1b[1;5H", tv::kbCtrlHome, kCtrl},
    {"CtrlEnd", "\x1b[1;5F", tv::kbCtrlEnd, kCtrl},
    {"Home", "\x1b[H", tv::kbHome, 0},
    {"End", "\x1b[F", tv::kbEnd, 0},
    {"PgUp", "\x1b[5~", tv::kbPgUp, 0},
    {"PgDn", "\x1b[6~", tv::kbPgDn, 0},
    {"Del", "\x1b[3~", tv::kbDel, 0},
    {"Tab", "\t", tv::kbTab, 0},
    {"ShiftTab", "\x1b[Z", tv::kbShiftTab, kShift},
    {"Enter", "\r", tv::kbEnter, 0},
    {"Esc", "\x1b", tv::kbEsc, 0},
    {"LetterA", "a", 0x1E61, 0},
    {"BoxCorner", "\xe2\x95\x94", 0x00C9, 0},
};

// All rows of kXtermKeys run against one probe process shared by the whole suite, so each key is
// decoded in whatever state the keys before it left.
class XtermKeyTest : public ::testing::TestWithParam<TypedKey> {
protected:
    // One probe for the whole table: starting a process per key would be slow.
    static void SetUpTestSuite() { probe_ = StartProbe(); }
    static void TearDownTestSuite() { probe_.reset(); }
    static inline std::unique_ptr<ProbeDriver> probe_;
};

TEST_P(XtermKeyTest, ArrivesAsBiosCode) {
    // SetUpTestSuite cannot stop the suite when the start fails, so each parameter checks the
    // shared probe itself. When no event arrives, the screen is printed to show what the probe
    // saw.
    ASSERT_TRUE(probe_);
    const TypedKey& key = GetParam();
    const auto event = probe_->Send(key.bytes);
    ASSERT_TRUE(event) << probe_->Terminal().ScreenText();
    EXPECT_EQ(*event, KeyText(key.code, key.state));
}

// Test names come from the name field, so a failure reads as
// Keys/XtermKeyTest.ArrivesAsBiosCode/CtrlLeft. Every name here is letters and digits only, as
// gtest requires.
INSTANTIATE_TEST_SUITE_P(Keys, XtermKeyTest, ::testing::ValuesIn(kXtermKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalInputTest, InsertKeyTogglesTheCursorShape) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->Terminal();
    // Underline (insert mode) once the probe has shown its cursor.
    EXPECT_TRUE(terminal.WaitFor([&] { return terminal.Screen().CursorVisible(); }));
    EXPECT_TRUE(terminal.WaitFor([&] { return terminal.Screen().CursorShape() == 2; }));
    // Ins arrives as a plain key with no shift state, and the probe answers it by switching the
    // cursor to shape 1.
    EXPECT_EQ(probe->Send("\x1b[2~"), KeyText(tv::kbIns, 0));
    EXPECT_TRUE(terminal.WaitFor([&] { return terminal.Screen().CursorShape() == 1; }));
    // The cursor sits on row 24 just after the two-cell prompt that CellsReadBackAsCp437 reads
    // from that row.
    EXPECT_EQ(terminal.Screen().CursorRow(), 24);
    EXPECT_EQ(terminal.Screen().CursorColumn(), 2);
}

// Whether Esc starts an Alt chord depends on the letter coming in the same write. "\x1bq" sent in
// one burst is reported as kbAltQ with the Alt state.
TEST(TerminalInputTest, EscAndALetterInOneBurstIsAltLetter) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->Send("\x1bq"), KeyText(tv::kbAltQ, kAlt));
    // The same bytes apart, as a user types them: Esc, then the letter.
    EXPECT_EQ(probe->Send("\x1b"), KeyText(tv::kbEsc, 0));
    // Sent alone, q is an ordinary key with its own code and no shift state, not an Alt chord
    // built from the Esc before it.
    EXPECT_EQ(probe->Send("q"), KeyText(0x1071, 0));
}

TEST(TerminalInputTest, MouseClicksDragsAndWheel) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->Terminal().Screen().MouseMode(), 2); // drags reported
    // SGR mouse reports count from 1 and the probe's events count from 0, so column 5, row 3
    // becomes 4 2. The third field is 1 for reports ending in M and 0 for the release ending in m.
    // The drag (32 added to button 0) at column 7 therefore keeps it at 1.
    EXPECT_EQ(probe->Send("\x1b[<0;5;3M"), "M 4 2 1 0 0000");
    EXPECT_EQ(probe->Send("\x1b[<32;7;3M"), "M 6 2 1 0 0000");
    EXPECT_EQ(probe->Send("\x1b[<0;7;3m"), "M 6 2 0 0 0000");
    EXPECT_EQ(probe->Send("\x1b[<65;1;1M"), "M 0 0 0 2 0000");
    EXPECT_EQ(probe->Send("\x1b[<18;2;2M"), "M 1 1 2 0 0004"); // Ctrl+right click
}

TEST(TerminalInputTest, ResizeIsReportedAndFollowed) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->Terminal();
    // The count is taken before resizing, so only an event that came after the resize can meet the
    // wait. The probe must both report the new size and redraw its size line.
    const int before = probe->EventCount();
    terminal.Resize(100, 30);
    ASSERT_TRUE(probe->WaitForEventCount(before + 1));
    EXPECT_EQ(probe->LastEvent(), "R 100 30");
    EXPECT_TRUE(terminal.WaitForText("size=100x30"));
}

TEST(TerminalInputTest, RowRequestsAskTheTerminalFor50RowsAndBack) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->Terminal();
    // The same sequence is sent twice and toggles the row count, first to 50 and then back to 25,
    // with the width staying 80. Send is given 2 here and returns the resize report, not the key's
    // own event.
    EXPECT_EQ(probe->Send("\x1b[24;3~", 2), "R 80 50");
    EXPECT_TRUE(terminal.WaitForText("size=80x50"));
    EXPECT_EQ(probe->Send("\x1b[24;3~", 2), "R 80 25");
    EXPECT_TRUE(terminal.WaitForText("size=80x25"));
}

// One colour-depth case: the environment the probe starts with, and the depth it should print as
// depth=....
struct ColorCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    const char* depth;
};

class TerminalColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(TerminalColorTest, TitleIsYellowOnBlue) {
    PtyOptions options;
    options.environment = GetParam().environment;
    auto probe = StartProbe(options);
    ASSERT_TRUE(probe);
    auto& terminal = probe->Terminal();
    // Waiting for the printed depth also means the title has been drawn before its cell is read.
    // On a timeout the first row is shown.
    EXPECT_TRUE(terminal.WaitForText(std::string("depth=") + GetParam().depth)) << terminal.RowText(0);
    const Cell title = terminal.CellAt(0, 0);
    EXPECT_EQ(title.utf8, "T");
    const std::string depth = GetParam().depth;
    // Each depth shows the same title its own way: as 16-colour indices, as 256-colour indices, or
    // as exact RGB.
    if (depth == "16") {
        EXPECT_EQ(title.foreground.index, 11); // bright yellow
        EXPECT_EQ(title.background.index, 4);  // blue
    } else if (depth == "256") {
        EXPECT_EQ(title.foreground.index, 227);
        EXPECT_EQ(title.background.index, 19);
    } else {
        EXPECT_EQ(title.foreground.rgb, (term::Rgb{255, 255, 85}));
        EXPECT_EQ(title.background.rgb, (term::Rgb{0, 0, 170}));
    }
}

// TERM alone selects 16 or 256 colours, while COLORTERM=truecolor on top of xterm-256color selects
// direct RGB.
INSTANTIATE_TEST_SUITE_P(
    Depths, TerminalColorTest,
    ::testing::Values(ColorCase{"xterm", {{"TERM", "xterm"}}, "16"},
                      ColorCase{"xterm256", {{"TERM", "xterm-256color"}}, "256"},
                      ColorCase{"truecolor", {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}}, "true"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalInputTest, CellsReadBackAsCp437) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    // UTF-8 typed for a box-drawing corner arrives as code 0x00C9, the same as the BoxCorner row
    // of the key table.
    EXPECT_EQ(probe->Send("\xe2\x95\x94"), KeyText(0x00C9, 0));
    // The prompt is CP437 0xAF, shown as U+00BB.
    EXPECT_EQ(probe->Terminal().RowText(24).substr(0, 3), "\xc2\xbb ");
    // RowText gives the row as UTF-8 and RowCp437 gives it as CP437 bytes, so the one prompt
    // character checks both conversions.
    EXPECT_EQ(probe->Terminal().RowCp437(24).substr(0, 2), "\xaf ");
}

} // namespace
} // namespace e2e
