// Terminal key sequences to PC keys.

#include <gtest/gtest.h>

#include <string>

#include "dos/bios/scan_codes.hpp"
#include "dos/console/key_decoder.hpp"
#include "term/key_codes.hpp"
#include "term/key_encoder.hpp"

namespace kestrel::dos {
namespace {

// Flush after Feed emits whatever is still pending. Without it a lone ESC, which could start a
// sequence, would produce no key, and the "\x1b" case expects the Esc key 011Bh.
std::vector<KeyStroke> Decode(std::string_view bytes) {
    KeyDecoder decoder;
    std::vector<KeyStroke> keys;
    decoder.Feed(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), keys);
    decoder.Flush(keys);
    return keys;
}

// shiftState holds the shift bits the decoder must report alongside the code.
struct SequenceCase {
    const char* bytes;
    uint16_t code; // scan code << 8 | character
    uint8_t shiftState;
};

// Prints the code in hex so that a failing case shows its expected BIOS key.
void PrintTo(const SequenceCase& c, std::ostream* out) { *out << std::hex << c.code; }

class KeySequenceTest : public testing::TestWithParam<SequenceCase> {};

// Each sequence must decode to exactly one key.
TEST_P(KeySequenceTest, DecodesToTheBiosKey) {
    const auto keys = Decode(GetParam().bytes);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].BiosCode(), GetParam().code) << std::hex << keys[0].BiosCode();
    EXPECT_EQ(keys[0].shiftState, GetParam().shiftState);
}

// The xterm modifier parameter picks the shift state: 2 Shift, 3 Alt, 5 Ctrl, so "\x1b[1;5A" is
// Ctrl+Up, 8D00h. "\x1b[[A" and "\x1bOP" are both F1, 3B00h. UTF-8 "é" (C3 A9) becomes code page
// 437 byte 82h with scan code 0.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeySequenceTest,
    testing::Values(SequenceCase{"a", 0x1E61, 0}, SequenceCase{"A", 0x1E41, shift::kLeftShift},
                    SequenceCase{"\r", 0x1C0D, 0}, SequenceCase{"\x7f", 0x0E08, 0}, SequenceCase{"\t", 0x0F09, 0},
                    SequenceCase{"\x03", 0x2E03, shift::kCtrl}, SequenceCase{"\x1b[A", 0x4800, 0},
                    SequenceCase{"\x1b[1;5A", 0x8D00, shift::kCtrl}, SequenceCase{"\x1b[1;3D", 0x9B00, shift::kAlt},
                    SequenceCase{"\x1b[1;2C", 0x4D00, shift::kLeftShift}, SequenceCase{"\x1bOP", 0x3B00, 0},
                    SequenceCase{"\x1b[15~", 0x3F00, 0}, SequenceCase{"\x1b[20~", 0x4300, 0},
                    SequenceCase{"\x1b[20;5~", 0x6600, shift::kCtrl}, SequenceCase{"\x1b[20;3~", 0x7000, shift::kAlt},
                    SequenceCase{"\x1b[24~", 0x8600, 0}, SequenceCase{"\x1b[3~", 0x5300, 0},
                    SequenceCase{"\x1b[3;2~", 0x5300, shift::kLeftShift}, SequenceCase{"\x1b[H", 0x4700, 0},
                    SequenceCase{"\x1b[5~", 0x4900, 0}, SequenceCase{"\x1b[Z", 0x0F00, shift::kLeftShift},
                    SequenceCase{"\x1b[[A", 0x3B00, 0}, SequenceCase{"\x1bx", 0x2D00, shift::kAlt},
                    SequenceCase{"\x1b"
                                 "1",
                                 0x7800, shift::kAlt},
                    SequenceCase{"\x1b", 0x011B, 0}, SequenceCase{"\xc3\xa9", 0x0082, 0},
                    SequenceCase{"\xe2\x95\x90", 0x00CD, 0}));

// Byte 1Ch is not passed on as a character; it is marked as Ctrl+Break.
TEST(KeyDecoder, CtrlBackslashIsCtrlBreak) {
    const auto keys = Decode("\x1c");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_TRUE(keys[0].ctrlBreak);
}

// "\x1b[" alone is held as pending rather than read as Esc and '['; the next Feed completes Down
// (5000h) and then gives 'q' (1071h).
TEST(KeyDecoder, WaitsForTheRestOfASplitSequence) {
    KeyDecoder decoder;
    std::vector<KeyStroke> keys;
    decoder.Feed(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("\x1b["), 2), keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(decoder.HasPending());
    decoder.Feed(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("Bq"), 2), keys);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].BiosCode(), 0x5000);
    EXPECT_EQ(keys[1].BiosCode(), 0x1071);
}

// An unknown CSI sequence is dropped whole, not split into stray characters.
TEST(KeyDecoder, UnknownSequencesAndCharactersWithoutGlyphAreDropped) {
    EXPECT_TRUE(Decode("\x1b[99~").empty());
    EXPECT_TRUE(Decode("\xe2\x82\xac").empty()); // the euro sign: not in code page 437
}

// SGR mouse reports carry 1-based column;row, so 11;6 becomes (10, 5). 32 is motion with the left
// button held, a final 'm' is a release with no buttons, and 2 is the right button. None of them
// become keys, even when no pointer list is given.
TEST(KeyDecoder, MouseReportsGoToThePointerAndNeverToTheKeys) {
    KeyDecoder decoder;
    std::vector<KeyStroke> keys;
    std::vector<PointerEvent> pointer;
    const std::string_view bytes = "a\x1b[<0;11;6M\x1b[<32;12;6Mb\x1b[<0;12;6m\x1b[<2;1;1M";
    decoder.Feed(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), keys, &pointer);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].character, 'a');
    EXPECT_EQ(keys[1].character, 'b');
    const std::vector<PointerEvent> expected = {
        {10, 5, PointerEvent::kLeft}, {11, 5, PointerEvent::kLeft}, {11, 5, 0}, {0, 0, PointerEvent::kRight}};
    EXPECT_EQ(pointer, expected);
    EXPECT_TRUE(Decode("\x1b[<0;11;6M\x1b[<0;11;6m").empty()); // dropped without a pointer to take them
}

// The IDE passes the keys typed into a debugged program's screen on as a
// terminal's bytes: the machine reads them as the BIOS keys they are.
TEST(KeyDecoder, KeysTheIdeSendsArriveAsTheirBiosKeys) {
    // Pairs an IDE key code with the BIOS key the program must read for it.
    struct Case {
        uint16_t ideKey; // the IDE's code for the key
        uint16_t bios;   // what the program reads
    };
    const Case cases[] = {
        {0x1E61, 0x1E61},
        {0x2E03, 0x2E03},
        {0x1709, 0x1709},
        {term::kbEnter, 0x1C0D},
        {term::kbCtrlEnter, 0x1C0A},
        {term::kbAltEnter, 0x1C00},
        {term::kbEsc, 0x011B},
        {term::kbBack, 0x0E08},
        {term::kbAltBack, 0x0E00},
        {term::kbShiftTab, 0x0F00},
        {term::kbF1, 0x3B00},
        {term::kbCtrlF9, 0x6600},
        {term::kbAltF12, 0x8C00},
        {term::kbCtrlLeft, 0x7300},
        {term::kbAltUp, 0x9800},
        {term::kbShiftDel, 0x5300},
        {term::kbCtrlIns, 0x9200},
        {term::kbAltX, 0x2D00},
        {term::kbAlt0, 0x8100},
        {0x0082, 0x0082},
        {0x00DB, 0x00DB},
    };
    // Each key goes through the encoder's terminal bytes and back through the decoder, and must
    // come out as exactly one key.
    for (const Case& c : cases) {
        const auto keys = Decode(term::TerminalBytesForKey(c.ideKey));
        ASSERT_EQ(keys.size(), 1u) << std::hex << c.ideKey;
        EXPECT_EQ(keys[0].BiosCode(), c.bios) << std::hex << c.ideKey << " read as " << keys[0].BiosCode();
    }
    // Ctrl+\ stays the terminal's stand-in for Ctrl+Break.
    const auto keys = Decode(term::TerminalBytesForKey(0x2B1C));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_TRUE(keys[0].ctrlBreak);
}

// KeyForCharacter gives the scan code of the US key that types the character, for example '!' on
// the 1 key (02h). A character with no key, such as 82h, gets scan code 0.
TEST(ScanCodes, TypedCharactersCarryTheirKeysScanCode) {
    EXPECT_EQ(KeyForCharacter('!').BiosCode(), 0x0221);
    EXPECT_EQ(KeyForCharacter(' ').BiosCode(), 0x3920);
    EXPECT_EQ(KeyForCharacter('~').BiosCode(), 0x297E);
    EXPECT_EQ(KeyForCharacter(0x1A).BiosCode(), 0x2C1A); // Ctrl+Z
    EXPECT_EQ(KeyForCharacter(0x82).BiosCode(), 0x0082); // typed, not on a key
    EXPECT_EQ(KeyForAltCharacter('a')->BiosCode(), 0x1E00);
    EXPECT_EQ(KeyForAltCharacter('0')->BiosCode(), 0x8100);
    EXPECT_EQ(KeyForNamedKey(NamedKey::F1, shift::kLeftShift).BiosCode(), 0x5400);
    EXPECT_EQ(KeyForNamedKey(NamedKey::F12, shift::kAlt).BiosCode(), 0x8C00);
}

} // namespace
} // namespace kestrel::dos
