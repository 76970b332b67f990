/*
 * Checks KeyDecoder, which turns bytes read from a terminal into BIOS-style key events with a
 * shift state. A key code holds a scan code in its high byte and a character in its low byte, so
 * Ctrl+A is 0x1E01 and a plain a is 0x1E61. DecodeInput decodes a whole string at once. A
 * KeyDecoder used directly is fed with Feed and drained with Next, and it keeps an unfinished
 * escape sequence or UTF-8 character pending until more bytes come or FlushPending settles it.
 * Options choose what BS means and which terminal's function-key numbers apply.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "term/key_codes.hpp"
#include "term/key_decoder.hpp"

namespace term {
namespace {

// These are the expected controlKeyState values used in the table below.
constexpr uint16_t kNone = 0;
constexpr uint16_t kShift = kbShift;
constexpr uint16_t kCtrl = kbCtrlShift;
constexpr uint16_t kAlt = kbAltShift;

struct KeyCase {
    const char* name;
    std::string bytes;
    uint16_t code;
    uint16_t state;
};

// This lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeySequenceTest : public ::testing::TestWithParam<KeyCase> {};

// Each byte string must produce exactly one key input, and both the code and the shift state are
// checked.
TEST_P(KeySequenceTest, DecodesToOneBiosKey) {
    const KeyCase& c = GetParam();
    const auto inputs = DecodeInput(c.bytes);
    ASSERT_EQ(inputs.size(), 1u);
    ASSERT_EQ(inputs[0].kind, Input::Kind::Key);
    EXPECT_EQ(inputs[0].key.keyCode, c.code) << std::hex << "got 0x" << inputs[0].key.keyCode;
    EXPECT_EQ(inputs[0].key.controlKeyState, c.state) << std::hex << "got 0x" << inputs[0].key.controlKeyState;
}

// In xterm-style CSI sequences the number after the semicolon is 1 plus the modifier bits: 2 is
// Shift, 3 Alt, 5 Ctrl and 6 Ctrl+Shift, and 9, Meta, is taken as Alt. rxvt marks Shift with $ and
// Ctrl with ^, and an ESC before any key adds Alt. Control bytes become Ctrl codes with the
// letter's scan code, and non-ASCII UTF-8 becomes its CP437 byte with scan code 0, as é becomes
// 0x82.
const KeyCase kKeyCases[] = {
    // Function keys as xterm, VTE, tmux and the Linux console send them.
    {"F1_ss3", "\x1bOP", kbF1, kNone},
    {"F1_vt220", "\x1b[11~", kbF1, kNone},
    {"F1_linux", "\x1b[[A", kbF1, kNone},
    {"F2_ss3", "\x1bOQ", kbF2, kNone},
    {"F3_ss3", "\x1bOR", kbF3, kNone},
    {"F4_ss3", "\x1bOS", kbF4, kNone},
    {"F5_linux", "\x1b[[E", kbF5, kNone},
    {"F5", "\x1b[15~", kbF5, kNone},
    {"F6", "\x1b[17~", kbF6, kNone},
    {"F7", "\x1b[18~", kbF7, kNone},
    {"F8", "\x1b[19~", kbF8, kNone},
    {"F9", "\x1b[20~", kbF9, kNone},
    {"F10", "\x1b[21~", kbF10, kNone},
    {"F11", "\x1b[23~", kbF11, kNone},
    {"F12", "\x1b[24~", kbF12, kNone},
    {"ShiftF1", "\x1b[1;2P", kbShiftF1, kShift},
    {"ShiftF1_oldXterm", "\x1bO2P", kbShiftF1, kShift},
    {"ShiftF6", "\x1b[17;2~", kbShiftF6, kShift},
    {"ShiftF10", "\x1b[21;2~", kbShiftF10, kShift},
    {"ShiftF3_rxvt", "\x1b[25~", kbShiftF3, kShift},
    {"ShiftF10_rxvt", "\x1b[34~", kbShiftF10, kShift},
    {"CtrlF5", "\x1b[15;5~", kbCtrlF5, kCtrl},
    {"CtrlF9", "\x1b[20;5~", kbCtrlF9, kCtrl},
    {"CtrlF9_rxvt", "\x1b[20^", kbCtrlF9, kCtrl},
    {"AltF3", "\x1b[1;3R", kbAltF3, kAlt},
    {"AltF9", "\x1b[20;3~", kbAltF9, kAlt},
    {"AltF10", "\x1b[21;3~", kbAltF10, kAlt},
    {"MetaF10", "\x1b[21;9~", kbAltF10, kAlt},
    {"AltF9_escPrefix", "\x1b\x1b[20~", kbAltF9, kAlt},
    // Cursor keys, normal and application mode, with modifiers.
    {"Up", "\x1b[A", kbUp, kNone},
    {"Up_application", "\x1bOA", kbUp, kNone},
    {"Down", "\x1b[B", kbDown, kNone},
    {"Right", "\x1b[C", kbRight, kNone},
    {"Left", "\x1b[D", kbLeft, kNone},
    {"ShiftUp", "\x1b[1;2A", kbUp, kShift},
    {"ShiftLeft", "\x1b[1;2D", kbLeft, kShift},
    {"ShiftLeft_rxvt", "\x1b[d", kbLeft, kShift},
    {"CtrlLeft", "\x1b[1;5D", kbCtrlLeft, kCtrl},
    {"CtrlRight", "\x1b[1;5C", kbCtrlRight, kCtrl},
    {"CtrlLeft_rxvt", "\x1bOd", kbCtrlLeft, kCtrl},
    {"CtrlShiftRight", "\x1b[1;6C", kbCtrlRight, kShift | kCtrl},
    {"CtrlUp", "\x1b[1;5A", kbCtrlUp, kCtrl},
    {"CtrlDown", "\x1b[1;5B", kbCtrlDown, kCtrl},
    {"AltUp", "\x1b[1;3A", kbAltUp, kAlt},
    {"AltUp_escPrefix", "\x1b\x1b[A", kbAltUp, kAlt},
    {"Home", "\x1b[H", kbHome, kNone},
    {"Home_vt220", "\x1b[1~", kbHome, kNone},
    {"Home_rxvt", "\x1b[7~", kbHome, kNone},
    {"Home_application", "\x1bOH", kbHome, kNone},
    {"End", "\x1b[F", kbEnd, kNone},
    {"End_vt220", "\x1b[4~", kbEnd, kNone},
    {"ShiftEnd", "\x1b[1;2F", kbEnd, kShift},
    {"CtrlHome", "\x1b[1;5H", kbCtrlHome, kCtrl},
    {"CtrlEnd", "\x1b[1;5F", kbCtrlEnd, kCtrl},
    {"CtrlHome_vt220", "\x1b[1;5~", kbCtrlHome, kCtrl},
    {"PgUp", "\x1b[5~", kbPgUp, kNone},
    {"PgDn", "\x1b[6~", kbPgDn, kNone},
    {"ShiftPgDn", "\x1b[6;2~", kbPgDn, kShift},
    {"CtrlPgUp", "\x1b[5;5~", kbCtrlPgUp, kCtrl},
    {"CtrlPgDn", "\x1b[6;5~", kbCtrlPgDn, kCtrl},
    // Insert and Delete and the synthetic clipboard codes.
    {"Ins", "\x1b[2~", kbIns, kNone},
    {"Del", "\x1b[3~", kbDel, kNone},
    {"ShiftIns", "\x1b[2;2~", kbShiftIns, kShift},
    {"CtrlIns", "\x1b[2;5~", kbCtrlIns, kCtrl},
    {"ShiftDel", "\x1b[3;2~", kbShiftDel, kShift},
    {"ShiftDel_rxvt", "\x1b[3$", kbShiftDel, kShift},
    {"CtrlDel", "\x1b[3;5~", kbCtrlDel, kCtrl},
    {"CtrlIns_rxvt", "\x1b[2^", kbCtrlIns, kCtrl},
    // Editing keys sent as control bytes.
    {"Tab", "\t", kbTab, kNone},
    {"ShiftTab", "\x1b[Z", kbShiftTab, kShift},
    {"EnterCR", "\r", kbEnter, kNone},
    // A line feed is Ctrl+J (a prefix key of the editor), not Enter.
    {"CtrlJ", "\n", 0x240A, kCtrl},
    {"Esc", "\x1b", kbEsc, kNone},
    {"Backspace", "\x7f", kbBack, kNone},
    // BS is Ctrl+H, whose letter must survive a prefix key.
    {"CtrlH", "\x08", 0x2308, kCtrl},
    {"AltBackspace", "\x1b\x7f", kbAltBack, kAlt},
    {"AltEnter", "\x1b\r", kbAltEnter, kAlt},
    // Alt+key as an ESC prefix.
    {"AltX", "\x1bx", kbAltX, kAlt},
    {"AltH", "\x1bh", kbAltH, kAlt},
    {"AltF",
     "\x1b"
     "f",
     kbAltF, kAlt},
    {"AltS", "\x1bs", kbAltS, kAlt},
    {"AltShiftX", "\x1bX", kbAltX, kAlt | kShift},
    {"Alt1",
     "\x1b"
     "1",
     kbAlt1, kAlt},
    {"Alt9",
     "\x1b"
     "9",
     kbAlt9, kAlt},
    {"Alt0",
     "\x1b"
     "0",
     kbAlt0, kAlt},
    {"AltMinus", "\x1b-", kbAltMinus, kAlt},
    {"AltSpace", "\x1b ", kbAltSpace, kAlt},
    {"AltSlash", "\x1b/", 0x3500, kAlt},
    {"CtrlAltA", "\x1b\x01", kbAltA, kAlt | kCtrl},
    // Ctrl+letters as control bytes, in BIOS form.
    {"CtrlA", "\x01", 0x1E01, kCtrl},
    {"CtrlK", "\x0b", 0x250B, kCtrl},
    {"CtrlQ", "\x11", 0x1011, kCtrl},
    {"CtrlS", "\x13", 0x1F13, kCtrl},
    {"CtrlY", "\x19", 0x1519, kCtrl},
    {"CtrlZ", "\x1a", 0x2C1A, kCtrl},
    {"CtrlBackslash", "\x1c", 0x2B1C, kCtrl},
    {"CtrlRightBracket", "\x1d", 0x1B1D, kCtrl},
    {"CtrlAt", std::string(1, '\0'), 0x0300, kCtrl},
    // Printable characters with US-keyboard scan codes, others as CP437.
    {"LetterA", "a", 0x1E61, kNone},
    {"CapitalA", "A", 0x1E41, kShift},
    {"Space", " ", 0x3920, kNone},
    {"Digit1", "1", 0x0231, kNone},
    {"Exclamation", "!", 0x0221, kShift},
    {"Semicolon", ";", 0x273B, kNone},
    {"Tilde", "~", 0x297E, kShift},
    {"EAcute", "\xc3\xa9", 0x0082, kNone},
    {"LightShade", "\xe2\x96\x91", 0x00B0, kNone},
    {"BoxHorizontal", "\xe2\x94\x80", 0x00C4, kNone},
    {"AltEAcute", "\x1b\xc3\xa9", 0x0082, kAlt},
    // The application keypad.
    {"KeypadPlus", "\x1bOk", kbGrayPlus, kNone},
    {"KeypadMinus", "\x1bOm", kbGrayMinus, kNone},
    {"KeypadEnter", "\x1bOM", kbEnter, kNone},
    {"KeypadDigit", "\x1bOq", 0x0231, kNone},
    // CSI-u and xterm's modifyOtherKeys.
    {"CtrlTab_csiU", "\x1b[9;5u", kbCtrlTab, kCtrl},
    {"CtrlEnter_csiU", "\x1b[13;5u", kbCtrlEnter, kCtrl},
    {"AltA_csiU", "\x1b[97;3u", kbAltA, kAlt},
    {"CtrlBackspace_csiU", "\x1b[127;5u", kbCtrlBack, kCtrl},
    {"ShiftA_csiU", "\x1b[97;2u", 0x1E41, kShift},
    {"CtrlTab_modifyOtherKeys", "\x1b[27;5;9~", kbCtrlTab, kCtrl},
    {"CtrlShiftA_modifyOtherKeys", "\x1b[27;6;65~", 0x1E01, kCtrl | kShift},
};

// The last argument names each instance after its case, so a failure reads as
// Keys/KeySequenceTest.DecodesToOneBiosKey/CtrlF9.
INSTANTIATE_TEST_SUITE_P(Keys, KeySequenceTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Inputs are reduced to key codes, with 0xFFFF for anything that is not a key, so a stray non-key
// input still shows up in a comparison.
std::vector<uint16_t> Codes(const std::vector<Input>& inputs) {
    std::vector<uint16_t> codes;
    for (const auto& input : inputs) codes.push_back(input.kind == Input::Kind::Key ? input.key.keyCode : 0xFFFF);
    return codes;
}

// This pulls every ready input out of the decoder until Next returns nothing.
std::vector<uint16_t> Drain(KeyDecoder& decoder) {
    std::vector<Input> inputs;
    while (auto input = decoder.Next()) inputs.push_back(*input);
    return Codes(inputs);
}

TEST(KeyDecoderTest, DecodesSeveralKeysFromOneRead) {
    // One string yields its keys in order: b carries scan code 0x30, and the CSI and SS3 sequences
    // in the middle do not swallow the keys around them.
    EXPECT_EQ(Codes(DecodeInput("ab\x1b[A\x1bOP\r")), (std::vector<uint16_t>{0x1E61, 0x3062, kbUp, kbF1, kbEnter}));
}

TEST(KeyDecoderTest, LoneEscapeWaitsForTheDelay) {
    KeyDecoder decoder;
    // A lone ESC may start a sequence, so it stays pending and yields nothing until FlushPending,
    // called once the delay has passed, decides it was the Esc key.
    decoder.Feed("\x1b");
    EXPECT_TRUE(decoder.HasPending());
    EXPECT_FALSE(decoder.HasInput());
    decoder.FlushPending();
    EXPECT_FALSE(decoder.HasPending());
    EXPECT_EQ(Drain(decoder), std::vector<uint16_t>{kbEsc});
}

TEST(KeyDecoderTest, SequenceSplitAcrossReadsIsJoined) {
    KeyDecoder decoder;
    // The bytes of one sequence, spread over three reads, produce no input until the final ~
    // arrives; then Ctrl+F9 comes out with nothing left pending.
    decoder.Feed("\x1b[");
    decoder.Feed("20;");
    EXPECT_FALSE(decoder.HasInput());
    decoder.Feed("5~");
    EXPECT_EQ(Drain(decoder), std::vector<uint16_t>{kbCtrlF9});
    EXPECT_FALSE(decoder.HasPending());
}

TEST(KeyDecoderTest, Utf8SplitAcrossReadsIsJoined) {
    KeyDecoder decoder;
    // The first two bytes of a three-byte UTF-8 character wait for the third, and the whole
    // character is CP437 0xB0.
    decoder.Feed("\xe2\x96");
    EXPECT_FALSE(decoder.HasInput());
    decoder.Feed("\x91");
    EXPECT_EQ(Drain(decoder), std::vector<uint16_t>{0x00B0});
}

TEST(KeyDecoderTest, WhatIsLeftAtTheDelayIsTakenAsTyped) {
    struct Case {
        std::string bytes;
        std::vector<uint16_t> codes;
    };
    // After FlushPending nothing may stay pending: whatever was held is either turned into keys or
    // dropped, never kept for a later read.
    const Case cases[] = {
        {"\x1b\x1b", {kbEsc, kbEsc}}, // Esc pressed twice
        {"\x1b[", {0x1A00}},          // Alt+[
        {"\x1bO", {kbAltO}},          // Alt+Shift+O
        {"\x1b[1;5", {}},             // a cut-off sequence is noise
        {"\xe2\x96", {}},             // so is a cut-off character
        {"x\x1b", {0x2D78, kbEsc}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        KeyDecoder decoder;
        decoder.Feed(c.bytes);
        decoder.FlushPending();
        EXPECT_FALSE(decoder.HasPending());
        EXPECT_EQ(Drain(decoder), c.codes);
    }
}

TEST(KeyDecoderTest, IgnoresWhatIsNoKey) {
    struct Case {
        std::string bytes;
        std::vector<uint16_t> codes;
    };
    // Where a key follows the part that is dropped, it must still come out, which shows the
    // decoder resumes at the right byte, as k does after the rejected two-byte form.
    const Case cases[] = {
        {"\x1b[99~x", {0x2D78}},                    // unknown key number
        {"\x1b[200~hi\x1b[201~", {0x2368, 0x1769}}, // bracketed-paste markers
        {"\x1b[I\x1b[O", {}},                       // focus reports
        {"\x1b[?62;22c", {}},                       // a device attributes answer
        {"\xffz", {0x2C7A}},                        // a byte that is no UTF-8
        {"\xc0\xafk", {0x256B}},                    // an overlong form of '/'
        {"\xe2\x82\xac", {}},                       // the euro sign has no CP437 glyph
        {"\xf0\x9f\x98\x80y", {0x1579}},            // nor has an emoji
        {"\x1b[1;5\x1b[A", {kbUp}},                 // a sequence cut off by the next one
        {"\x1bOz", {kbAltO, 0x2C7A}},               // SS3 with no such key: Alt+O, then z
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Codes(DecodeInput(c.bytes)), c.codes);
    }
}

TEST(KeyDecoderTest, BackspaceByteDecidesWhatBsMeans) {
    KeyDecoderOptions options;
    // Setting backspaceByte to 0x08 makes BS the Backspace key with no Ctrl, where by default it
    // decodes as Ctrl+H.
    options.backspaceByte = 0x08;
    const auto inputs = DecodeInput("\x08", options);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].key.keyCode, kbBack);
    EXPECT_EQ(inputs[0].key.controlKeyState, 0);
}

TEST(KeyDecoderTest, LinuxConsoleShiftedFunctionKeys) {
    KeyDecoderOptions options;
    // On the Linux console 25~, 26~ and 34~ are Shift+F1, Shift+F2 and Shift+F8, whereas the
    // default table reads 25~ as Shift+F3 and 34~ as Shift+F10.
    options.flavor = KeyboardFlavor::LinuxConsole;
    EXPECT_EQ(Codes(DecodeInput("\x1b[25~\x1b[26~\x1b[34~", options)),
              (std::vector<uint16_t>{kbShiftF1, kbShiftF2, kbShiftF8}));
}

TEST(KeyDecoderTest, SurvivesRandomBytes) {
    // A fixed seed keeps the byte stream the same on every run.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    // A draw of 0 out of six picks ESC, so about one byte in six starts a sequence, far more often
    // than uniform bytes would.
    std::uniform_int_distribution<int> escapeBias(0, 5);
    KeyDecoder decoder;
    for (int round = 0; round < 2000; ++round) {
        std::string chunk;
        for (int i = 0; i < 16; ++i) chunk += static_cast<char>(escapeBias(random) == 0 ? 0x1b : byte(random));
        decoder.Feed(chunk);
        // Inputs are drained every round, so only the decoder's pending state carries from one
        // chunk to the next.
        while (decoder.Next()) {}
    }
    decoder.FlushPending();
    EXPECT_FALSE(decoder.HasPending());
    // Still in step afterwards.
    decoder.Feed("\x1b[A");
    decoder.FlushPending();
    // Flushing may have released keys that were never drained, so only the last code is checked to
    // be Up.
    std::vector<uint16_t> codes = Drain(decoder);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), kbUp);
}

} // namespace
} // namespace term
