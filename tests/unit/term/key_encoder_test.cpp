// The bytes a terminal sends for a key, checked by decoding them again:
// every key the decoder knows comes back as itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/bios_keys.hpp"
#include "term/cp437.hpp"
#include "term/key_codes.hpp"
#include "term/key_decoder.hpp"
#include "term/key_encoder.hpp"
#include "term/paste_text.hpp"

namespace term {
namespace {

// The one key code the bytes decode to, or 0 when they are not one key.
uint16_t DecodedKey(const std::string& bytes) {
    const auto inputs = DecodeInput(bytes);
    // Input that decodes into several inputs, or into a non-key input, counts as a failure here.
    if (inputs.size() != 1 || inputs[0].kind != Input::Kind::Key) return 0;
    return inputs[0].key.keyCode;
}

// Each case gives a key code, the bytes the encoder is expected to produce, and a name for
// reporting.
struct EncodedKey {
    const char* name;
    uint16_t code;
    std::string bytes;
};

void PrintTo(const EncodedKey& c, std::ostream* os) { *os << c.name; }

class KeyEncoderTest : public ::testing::TestWithParam<EncodedKey> {};

// What xterm sends, and what the decoder makes of it again.
TEST_P(KeyEncoderTest, SendsTheTerminalsBytesThatDecodeToTheKey) {
    const EncodedKey& c = GetParam();
    // Both directions are checked: the code must encode to exactly these bytes, and the bytes must
    // decode back to the code.
    EXPECT_EQ(TerminalBytesForKey(c.code), c.bytes);
    EXPECT_EQ(DecodedKey(c.bytes), c.code) << std::hex << "0x" << DecodedKey(c.bytes);
}

// Ctrl+I, Ctrl+M and Ctrl+[ would share bytes with Tab, Enter and Esc, so they are sent in the
// modifyOtherKeys form 27;5;<character>~, as are Ctrl+Enter, Ctrl+Tab and Ctrl+Backspace. Ctrl+C
// and Ctrl+H keep their control bytes, Alt+Esc uses 27;3;27, and other Alt keys take an ESC
// prefix.
INSTANTIATE_TEST_SUITE_P(
    EveryFamily, KeyEncoderTest,
    ::testing::Values(EncodedKey{"letter", 0x1E61, "a"}, EncodedKey{"capital", 0x1E41, "A"},
                      EncodedKey{"digit", 0x0231, "1"}, EncodedKey{"space", 0x3920, " "},
                      EncodedKey{"symbol", 0x0D2B, "+"}, EncodedKey{"cp437_e_acute", 0x0082, "\xc3\xa9"},
                      EncodedKey{"cp437_box", 0x00C4, "\xe2\x94\x80"}, EncodedKey{"ctrl_c", 0x2E03, "\x03"},
                      EncodedKey{"ctrl_h", 0x2308, "\x08"}, EncodedKey{"ctrl_i", 0x1709, "\x1b[27;5;105~"},
                      EncodedKey{"ctrl_m", 0x320D, "\x1b[27;5;109~"},
                      EncodedKey{"ctrl_bracket", 0x1A1B, "\x1b[27;5;91~"},
                      EncodedKey{"ctrl_2", 0x0300, std::string(1, '\0')}, EncodedKey{"alt_x", kbAltX, "\x1bx"},
                      EncodedKey{"alt_1", kbAlt1,
                                 "\x1b"
                                 "1"},
                      EncodedKey{"alt_space", kbAltSpace, "\x1b "}, EncodedKey{"alt_minus", kbAltMinus, "\x1b-"},
                      EncodedKey{"enter", kbEnter, "\r"}, EncodedKey{"ctrl_enter", kbCtrlEnter, "\x1b[27;5;13~"},
                      EncodedKey{"alt_enter", kbAltEnter, "\x1b\r"}, EncodedKey{"tab", kbTab, "\t"},
                      EncodedKey{"shift_tab", kbShiftTab, "\x1b[Z"}, EncodedKey{"ctrl_tab", kbCtrlTab, "\x1b[27;5;9~"},
                      EncodedKey{"alt_tab", kbAltTab, "\x1b\t"}, EncodedKey{"backspace", kbBack, "\x7f"},
                      EncodedKey{"ctrl_backspace", kbCtrlBack, "\x1b[27;5;127~"},
                      EncodedKey{"alt_backspace", kbAltBack, "\x1b\x7f"}, EncodedKey{"escape", kbEsc, "\x1b"},
                      EncodedKey{"alt_escape", 0x0100, "\x1b[27;3;27~"}, EncodedKey{"f1", kbF1, "\x1bOP"},
                      EncodedKey{"shift_f1", kbShiftF1, "\x1b[1;2P"}, EncodedKey{"ctrl_f4", kbCtrlF4, "\x1b[1;5S"},
                      EncodedKey{"f5", kbF5, "\x1b[15~"}, EncodedKey{"ctrl_f9", kbCtrlF9, "\x1b[20;5~"},
                      EncodedKey{"alt_f10", kbAltF10, "\x1b[21;3~"}, EncodedKey{"f12", kbF12, "\x1b[24~"},
                      EncodedKey{"shift_f12", kbShiftF12, "\x1b[24;2~"}, EncodedKey{"up", kbUp, "\x1b[A"},
                      EncodedKey{"ctrl_left", kbCtrlLeft, "\x1b[1;5D"}, EncodedKey{"alt_down", kbAltDown, "\x1b[1;3B"},
                      EncodedKey{"home", kbHome, "\x1b[H"}, EncodedKey{"ctrl_end", kbCtrlEnd, "\x1b[1;5F"},
                      EncodedKey{"page_up", kbPgUp, "\x1b[5~"}, EncodedKey{"ctrl_page_down", kbCtrlPgDn, "\x1b[6;5~"},
                      EncodedKey{"insert", kbIns, "\x1b[2~"}, EncodedKey{"shift_insert", kbShiftIns, "\x1b[2;2~"},
                      EncodedKey{"ctrl_delete", kbCtrlDel, "\x1b[3;5~"},
                      EncodedKey{"alt_delete", kbAltDel, "\x1b[3;3~"}));

TEST(KeyEncoderTest, EveryKeyTheDecoderKnowsComesBack) {
    std::vector<uint16_t> codes;
    // Every NamedKey up to Escape is tried bare and with each single modifier.
    for (int key = 0; key <= static_cast<int>(NamedKey::Escape); ++key) {
        for (KeyModifiers mods :
             {KeyModifiers{}, KeyModifiers{.shift = true}, KeyModifiers{.ctrl = true}, KeyModifiers{.alt = true}}) {
            codes.push_back(NamedKeyEvent(static_cast<NamedKey>(key), mods).keyCode);
        }
    }
    // Printable ASCII is tried plain, with Ctrl and with Alt; CharacterKeyEvent's result is
    // dereferenced, so each of these must yield an event.
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        for (KeyModifiers mods : {KeyModifiers{}, KeyModifiers{.ctrl = true}, KeyModifiers{.alt = true}}) {
            codes.push_back(CharacterKeyEvent(c, mods)->keyCode);
        }
    }
    // Bytes 0x80 to 0xFF are used as bare codes with scan code 0, which is the form in which CP437
    // characters decode.
    for (int c = 0x80; c <= 0xFF; ++c) codes.push_back(static_cast<uint16_t>(c));
    for (uint16_t code : codes) {
        const std::string bytes = TerminalBytesForKey(code);
        // A code that encodes to nothing decodes to 0 and so fails here, as does one whose bytes
        // decode to a different key.
        EXPECT_EQ(DecodedKey(bytes), code) << std::hex << "0x" << code << " sent as " << testing::PrintToString(bytes);
    }
}

TEST(KeyEncoderTest, KeysWithoutAScanCodeOrATerminalForm) {
    struct Case {
        uint16_t code;
        std::string bytes;
    };
    // The framework's Ctrl+A is sent as byte 1, which decodes to 0x1E01 rather than back to
    // kbCtrlA, so only the encoding is checked. Codes with no terminal form produce an empty
    // string.
    const Case cases[] = {
        {kbCtrlA, "\x01"},           // the framework's Ctrl+letter codes carry no scan code
        {kbCtrlI, "\x1b[27;5;105~"}, // still not Tab
        {kbGrayPlus, "+"},           // the keypad's keys send their character
        {kbNoKey, ""},
        {kbCtrlPrtSc, ""},
        {0xFF00, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TerminalBytesForKey(c.code), c.bytes) << std::hex << c.code;
}

// A paste reaches a program that decodes a terminal's bytes: the text the
// views took from the terminal comes back the same from what is sent.
TEST(PasteEncoderTest, PastedTextComesBackThroughTheTerminalsDecoding) {
    // The text is in code page 437: 0x82 and 0xE1 are single bytes that must go out as UTF-8, and
    // the line feed and tab test line ends and control bytes.
    const std::string text = "mov al, '\x82'\n\tret ; caf\x82 \xE1\nlast";
    const std::string bytes = TerminalBytesForPaste(text);
    EXPECT_EQ(bytes.find('\n'), std::string::npos) << "lines end with Enter's byte";
    EXPECT_NE(bytes.find("\xC3\xA9"), std::string::npos) << "code page 437's 0x82 goes as UTF-8";
    // PasteFromUtf8 reads the bytes as the terminal's decoding would and must return the same
    // CP437 text, line feeds included, even though the bytes hold none.
    EXPECT_EQ(PasteFromUtf8(bytes).text, text);
}

} // namespace
} // namespace term
