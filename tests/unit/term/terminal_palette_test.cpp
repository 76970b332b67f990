// The terminal's answers are picked out of the keys, and the palette they
// tell is checked, set and put back.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "term/sgr_encoder.hpp"
#include "term/terminal_palette.hpp"
#include "term/terminal_replies.hpp"

namespace term {
namespace {

// One case for the reply filter: the reads are fed in order, and the answers must be removed from
// them wherever the cuts fall.
struct FilterCase {
    const char* name;
    std::vector<std::string> reads; // what each read from the terminal gave
    std::string keys;               // what must reach the key decoder
    int palette;                    // palette answers taken
    int attributes;                 // device-attribute answers taken

    // Lets gtest print a failing parameter by its case name instead of dumping its byte strings.
    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
};

class ReplyFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ReplyFilterTest, SeparatesAnswersFromKeys) {
    const FilterCase& c = GetParam();
    TerminalReplyFilter filter;
    std::string keys;
    for (const std::string& read : c.reads) keys += filter.Feed(read);
    // Release hands back whatever the filter still held after the last read, such as the bare ESC
    // ] in the AltBracket case, so those held bytes count as keys.
    keys += filter.Release();
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(static_cast<int>(filter.TakePaletteReplies().size()), c.palette);
    EXPECT_EQ(filter.DeviceAttributeReplies(), c.attributes);
}

// Answers come in two forms: an OSC 4 colour reply ended by ESC backslash or BEL, and a
// device-attribute reply of the form ESC [ ? ... c. A reply with a non-rgb colour or with index
// 999 is swallowed but not kept, while an unterminated 80-byte string, other OSC strings and the
// paste markers pass through as keys.
INSTANTIATE_TEST_SUITE_P(
    Reads, ReplyFilterTest,
    ::testing::Values(FilterCase{"StringTerminator", {"\x1b]4;1;rgb:aaaa/0000/0000\x1b\\"}, "", 1, 0},
                      FilterCase{"Bell", {"\x1b]4;15;rgb:ff/ff/ff\a"}, "", 1, 0},
                      FilterCase{"Attributes", {"\x1b[?62;22c"}, "", 0, 1},
                      FilterCase{"KeysAroundAnswers",
                                 {"a\x1b[A\x1b]4;0;rgb:0/0/0\a"
                                  "b\x1b[?1;2cc"},
                                 "a\x1b[Ab"
                                 "c",
                                 1,
                                 1},
                      FilterCase{"CutAnywhere", {"\x1b]4;3;rgb:00", "/aa/aa\x1b", "\\\x1b[?6", "c"}, "", 1, 1},
                      FilterCase{"LoneEscapeIsTheEscKey", {"x\x1b"}, "x\x1b", 0, 0},
                      FilterCase{"AltBracketAtTheEndIsHeldThenReleased", {"\x1b]"}, "\x1b]", 0, 0},
                      FilterCase{"OtherSequencesPass",
                                 {"\x1b[1;5A\x1b]52;c;aGk=\a\x1b[200~p\x1b[201~"},
                                 "\x1b[1;5A\x1b]52;c;aGk=\a\x1b[200~p\x1b[201~",
                                 0,
                                 0},
                      FilterCase{"ANonColourIsNotKept", {"\x1b]4;2;cmyk:1/2/3/4\a"}, "", 0, 0},
                      FilterCase{"AnIndexOutOfRangeIsNotKept", {"\x1b]4;999;rgb:0/0/0\a"}, "", 0, 0},
                      FilterCase{"AnEndlessStringIsNotAnAnswer",
                                 {"\x1b]4;1;" + std::string(80, 'x')},
                                 "\x1b]4;1;" + std::string(80, 'x'),
                                 0,
                                 0}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(ColorSpecTest, ScalesEachChannelToEightBits) {
    struct Case {
        const char* color;
        bool valid;
        Rgb rgb;
    };
    // Each channel takes one to four hex digits of either case and is brought to eight bits: f,
    // ff, fff and ffff all give 0xFF, and 800 gives 0x80. Two channels, five digits, non-hex
    // digits, trailing bytes, another prefix and an empty string are all rejected.
    const Case cases[] = {
        {"rgb:ffff/aaaa/5555", true, {0xFF, 0xAA, 0x55}},
        {"rgb:ff/aa/55", true, {0xFF, 0xAA, 0x55}},
        {"rgb:f/a/5", true, {0xFF, 0xAA, 0x55}},
        {"rgb:fff/000/800", true, {0xFF, 0x00, 0x80}},
        {"rgb:AAAA/0/0", true, {0xAA, 0, 0}},
        {"rgb:ff/aa", false, {}},
        {"rgb:fffff/0/0", false, {}},
        {"rgb:gg/0/0", false, {}},
        {"rgb:ff/aa/55\x1b[2J", false, {}},
        {"rgbi:1/0/0", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        Rgb rgb;
        EXPECT_EQ(ParseRgbColor(c.color, rgb), c.valid) << c.color;
        if (c.valid) {
            EXPECT_EQ(rgb, c.rgb) << c.color;
        }
    }
}

// Builds one reply per palette index, from 0 to kPaletteEntries minus one, with the colour string
// colorOf gives; the captureless lambdas in the tests convert to this function pointer.
std::vector<PaletteReply> Answers(std::string_view (*colorOf)(int)) {
    std::vector<PaletteReply> replies;
    for (int i = 0; i < kPaletteEntries; ++i) replies.push_back({i, std::string(colorOf(i))});
    return replies;
}

TEST(TerminalPaletteTest, SettingTheVgaColoursIsWhatTheCheckAccepts) {
    TerminalReplyFilter filter;
    // A terminal answers with what it was told, in its own digits.
    std::string told = VgaPaletteSetting();
    std::string answered;
    // Each ESC ] 4 ; entry of the setting is cut off at its ESC backslash and given a BEL ending
    // instead, which turns the commands into replies; the filter must take them all and pass no
    // keys.
    for (size_t at = 0; (at = told.find("\x1b]4;", at)) != std::string::npos; at += 4) {
        const size_t end = told.find("\x1b\\", at);
        answered += told.substr(at, end - at) + "\a";
    }
    EXPECT_EQ(filter.Feed(answered), "");
    EXPECT_TRUE(ShowsVgaPalette(filter.TakePaletteReplies()));
}

TEST(TerminalPaletteTest, AThemedPaletteIsNotTakenForVga) {
    // All entries are black except index 3, and the check must reject this set.
    const auto themed = Answers([](int i) -> std::string_view { return i == 3 ? "rgb:0000/cdcd/cdcd" : "rgb:0/0/0"; });
    EXPECT_FALSE(ShowsVgaPalette(themed));
}

TEST(TerminalPaletteTest, RestoreWritesBackEveryEntryAsTold) {
    auto replies = Answers([](int) -> std::string_view { return "rgb:1234/5678/9abc"; });
    const std::string restore = PaletteRestore(replies);
    EXPECT_NE(restore.find("\x1b]4;0;rgb:1234/5678/9abc\x1b\\"), std::string::npos);
    EXPECT_NE(restore.find("\x1b]4;15;rgb:1234/5678/9abc\x1b\\"), std::string::npos);
    // Dropping the last reply leaves one index unanswered, and then no restore is produced at all.
    replies.pop_back();
    EXPECT_EQ(PaletteRestore(replies), "") << "an entry that did not answer cannot be put back";
}

TEST(TerminalPaletteTest, QueryEndsWithTheDeviceAttributesQuestion) {
    const std::string query = PaletteQuery();
    // The query asks for each entry with ?, starting at index 0 and ending at 15, and then appends
    // the device-attributes request ESC [ c.
    EXPECT_TRUE(query.starts_with("\x1b]4;0;?\x1b\\"));
    EXPECT_TRUE(query.ends_with("\x1b]4;15;?\x1b\\\x1b[c"));
}

TEST(SgrEncoderTest, AVgaPaletteTakesTheShortCodesAtEveryDepth) {
    for (ColorDepth depth : {ColorDepth::Color16, ColorDepth::Color256, ColorDepth::TrueColor}) {
        std::string out;
        // With the third constructor argument true, attribute 0x1E encodes to the same short SGR
        // codes at all three depths, not to 256-colour or RGB forms.
        SgrEncoder(depth, false, true).Append(out, 0x1E, std::nullopt);
        EXPECT_EQ(out, "\x1b[0;93;44m") << static_cast<int>(depth);
    }
}

} // namespace
} // namespace term
