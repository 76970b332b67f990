// Bracketed paste: the bytes between ESC [ 200 ~ and ESC [ 201 ~ arrive as one
// paste whatever they hold, however the reads cut them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/key_codes.hpp"
#include "term/key_decoder.hpp"
#include "term/paste_text.hpp"

namespace term {
namespace {

// Tests build their input by wrapping a payload in these two markers; with bracketedPaste off they
// carry no meaning, as the last test shows.
constexpr std::string_view kStart = "\x1b[200~";
constexpr std::string_view kEnd = "\x1b[201~";

KeyDecoderOptions Bracketed() {
    KeyDecoderOptions options;
    options.bracketedPaste = true;
    return options;
}

// What came out: "key:XXXX" for keys, "paste:<text>" for pastes.
std::vector<std::string> Outputs(KeyDecoder& decoder) {
    std::vector<std::string> out;
    // Drains the decoder: Next is called until it returns an empty optional, and any input kind
    // other than Paste or Key is left out of the list.
    while (auto in = decoder.Next()) {
        if (in->kind == Input::Kind::Paste) {
            out.push_back("paste:" + in->paste.text + (in->paste.truncated ? "(cut)" : ""));
        } else if (in->kind == Input::Kind::Key) {
            char code[8];
            // The key code goes out as at least four uppercase hex digits, and snprintf keeps the
            // text within the eight-byte buffer.
            std::snprintf(code, sizeof code, "%04X", in->key.keyCode);
            out.push_back(std::string("key:") + code);
        }
    }
    return out;
}

struct PasteCase {
    const char* name;
    std::string bytes;
    std::string text;
};

class PasteTextTest : public ::testing::TestWithParam<PasteCase> {};

// The whole paste goes in with one Feed, and afterwards nothing may be held, so the end marker has
// to close the paste at once.
TEST_P(PasteTextTest, BecomesOnePaste) {
    KeyDecoder decoder(Bracketed());
    decoder.Feed(std::string(kStart) + GetParam().bytes + std::string(kEnd));
    EXPECT_EQ(Outputs(decoder), std::vector<std::string>{"paste:" + GetParam().text});
    EXPECT_FALSE(decoder.HasPending());
}

// The expected texts show the conversions: CR LF, a lone CR and a lone LF all become LF;
// multi-byte UTF-8 becomes single bytes; bytes with no glyph and control bytes vanish, so an
// escape sequence loses only its ESC; an empty paste still yields one Paste.
INSTANTIATE_TEST_SUITE_P(Texts, PasteTextTest,
                         ::testing::Values(PasteCase{"PlainLinesWithEveryLineEnd", "a\r\nb\rc\nd", "a\nb\nc\nd"},
                                           PasteCase{"TabsAndBlanksKept", "\tmov ax, 1  \n", "\tmov ax, 1  \n"},
                                           PasteCase{"Utf8AsCp437",
                                                     "gr\xc3\xbc\xc3\x9f"
                                                     "e \xe2\x96\x88",
                                                     "gr\x81\xe1"
                                                     "e \xdb"},
                                           PasteCase{"NoGlyphAndControlsDropped",
                                                     "a\xe4\xb8\xad\x1b\x07"
                                                     "b\x7f",
                                                     "ab"},
                                           PasteCase{"EscapeSequencesInsideAreText", "x\x1b[Ay", "x[Ay"},
                                           PasteCase{"StartMarkerInsideIsText", "1\x1b[200~2", "1[200~2"},
                                           PasteCase{"Empty", "", ""}),
                         [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

TEST(PasteDecoderTest, KeysBeforeAndAfterStayKeys) {
    KeyDecoder decoder(Bracketed());
    // The CR inside the markers becomes a newline in the paste, while the CR after the end marker
    // is decoded as a key of its own.
    decoder.Feed("a" + std::string(kStart) + "b\r" + std::string(kEnd) + "\r");
    EXPECT_EQ(Outputs(decoder), (std::vector<std::string>{"key:1E61", "paste:b\n", "key:1C0D"}));
}

TEST(PasteDecoderTest, ReadsCutAnywhereGiveTheSamePaste) {
    const std::string whole = std::string(kStart) + "mov ax, 1\r\n\xc3\xbc\x1b" + std::string(kEnd) + "z";
    // Every split point from one byte to size minus one is tried, so cuts fall inside both markers
    // and inside the two-byte UTF-8 sequence; the ESC before the end marker is dropped, as in the
    // control-byte case.
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        KeyDecoder decoder(Bracketed());
        decoder.Feed(whole.substr(0, cut));
        // Once the paste has begun, a pause never turns its bytes into keys.
        if (cut >= kStart.size()) decoder.FlushPending();
        decoder.Feed(whole.substr(cut));
        EXPECT_EQ(Outputs(decoder), (std::vector<std::string>{"paste:mov ax, 1\n\x81", "key:2C7A"})) << cut;
    }
}

TEST(PasteDecoderTest, BytesHeldInsideAPasteDoNotWaitForTheEscapeDelay) {
    KeyDecoder decoder(Bracketed());
    // The bytes after abc are the start of the end marker: they are held without counting as
    // pending for the escape delay, and no paste is released until 1~ completes the marker.
    decoder.Feed(std::string(kStart) + "abc\x1b[20");
    EXPECT_FALSE(decoder.HasPending());
    EXPECT_FALSE(decoder.HasInput());
    decoder.Feed("1~");
    EXPECT_EQ(Outputs(decoder), std::vector<std::string>{"paste:abc"});
}

TEST(PasteDecoderTest, AHugePasteIsCutAndMarked) {
    KeyDecoder decoder(Bracketed());
    decoder.Feed(kStart);
    // Eight 64 KiB chunks make 524288 bytes. The paste is cut to kMaxPasteBytes with truncated
    // set, and it still comes out as a single input after the end marker.
    const std::string chunk(64 * 1024, 'x');
    for (int i = 0; i < 8; ++i) decoder.Feed(chunk);
    decoder.Feed(kEnd);
    auto in = decoder.Next();
    ASSERT_TRUE(in.has_value());
    EXPECT_EQ(in->kind, Input::Kind::Paste);
    EXPECT_TRUE(in->paste.truncated);
    EXPECT_EQ(in->paste.text.size(), kMaxPasteBytes);
}

TEST(PasteDecoderTest, WithoutBracketedPasteTheMarkersAreIgnoredAndTheTextTyped) {
    KeyDecoder decoder;
    decoder.Feed(std::string(kStart) + "ab" + std::string(kEnd));
    EXPECT_EQ(Outputs(decoder), (std::vector<std::string>{"key:1E61", "key:3062"}));
}

} // namespace
} // namespace term
