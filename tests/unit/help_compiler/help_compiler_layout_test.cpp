/*
 * Compiles one source holding every kind of block (heading, wrapped text, list, fixed block,
 * flags, processor line and nasm example) and checks the paragraphs, cross references and contexts
 * recorded for it. Smaller tests then cover code page 437 conversion, comments, a byte order mark,
 * dash lines inside text, and the exact bytes of a one-topic file. Each paragraph ends in "\r\r",
 * except the last of a topic, which ends in a single "\r".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/help_compiler/help_compiler_fixture.hpp"

namespace kestrel::testing {
namespace {

// The test header's hcHigh holds 10000, so labels start at 10001.
constexpr uint16_t kFlagsTopic = 10001; // "@flags" sorts before "@two"
constexpr uint16_t kTwoTopic = 10002;

// The ::flags and ::cpu lines directly follow a fixed block with no blank line, yet each becomes
// its own paragraph. In the plain fixed block, "{x|@two}" shows as x and "{{" as one brace, while
// the nasm block keeps "{bx|1}" as literal text.
constexpr const char* kEveryBlock = "::topic hcFirst @flags\n"
                                    "= Title\n"
                                    "\n"
                                    "First line with {a ref|@two}\n"
                                    "  and more.\n"
                                    "\n"
                                    "- item {one|hcFirst}\n"
                                    "  continued\n"
                                    "- item two\n"
                                    "\n"
                                    "```\n"
                                    "a\tb {x|@two}\n"
                                    "{{literal}\n"
                                    "```\n"
                                    "::flags O* C0\n"
                                    "::cpu 80186\n"
                                    "\n"
                                    "```nasm\n"
                                    "\tmov ax, {bx|1}\n"
                                    "```\n"
                                    "\n"
                                    "::topic @two\n"
                                    "Last.\n";

// The wrap flag and text one compiled paragraph must have.
struct ExpectedParagraph {
    bool wrap;
    std::string text;
};

class HelpCompilerLayout : public ::testing::Test {
protected:
    // The asserts stop the test before it indexes topics[0] or topics[1] if the compile failed or
    // gave a different topic count.
    void SetUp() override {
        result_ = CompileSource(kEveryBlock);
        ASSERT_TRUE(result_.Ok()) << DiagnosticTexts(result_).front();
        ASSERT_EQ(result_.topics.size(), 2u);
    }

    HelpCompileResult result_;
};

TEST_F(HelpCompilerLayout, EachBlockBecomesItsParagraphsEndingInAnEmptyLineButTheLast) {
    // Lines of a text paragraph join with one blank. Each list item is its own paragraph, and only
    // the last item is followed by the empty line. A tab expands to column 8. The flags row marks
    // O with * and C with 0, and every other flag with -. Heading, fixed, flags, processor and
    // example paragraphs are not wrapped.
    const std::vector<ExpectedParagraph> expected{
        {false, "Title\r\r"},
        {true, "First line with a ref and more.\r\r"},
        {true, "- item one continued\r"},
        {true, "- item two\r\r"},
        {false, "a       b x\r{literal}\r\r"},
        {false, "Flags    O D I T S Z A P C\r         * - - - - - - - 0\r\r"},
        {false, "Processor  80186 and later\r\r"},
        {false, "        mov ax, {bx|1}\r"},
    };
    const auto& paragraphs = result_.topics[0].paragraphs;
    ASSERT_EQ(paragraphs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(paragraphs[i].wrap, expected[i].wrap) << "paragraph " << i;
        EXPECT_EQ(paragraphs[i].text, expected[i].text) << "paragraph " << i;
    }
}

TEST_F(HelpCompilerLayout, CrossReferencesCountTheirOffsetsFromOneOverAllParagraphs) {
    struct Expected {
        uint16_t context;
        int offset;
        int length;
    };
    // The sums follow the paragraph lengths: "Title\r\r" is 7, the text paragraph 33, the two
    // items 21 and 12 (73 together), and the fixed block 23. The nasm "{bx|1}" adds no reference,
    // so four remain.
    const std::vector<Expected> expected{
        {kTwoTopic, 1 + 7 + 16, 5},    // after "Title\r\r" and "First line with "
        {100, 1 + 7 + 33 + 7, 3},      // after the first paragraphs and "- item "
        {kTwoTopic, 1 + 73 + 10, 1},   // after the list and "a       b " (the tab expanded)
        {kFlagsTopic, 1 + 73 + 23, 5}, // "Flags", leading to the topic labelled @flags
    };
    const auto& refs = result_.topics[0].crossRefs;
    ASSERT_EQ(refs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(refs[i].context, expected[i].context) << "reference " << i;
        EXPECT_EQ(refs[i].offset, expected[i].offset) << "reference " << i;
        EXPECT_EQ(refs[i].length, expected[i].length) << "reference " << i;
    }
}

TEST_F(HelpCompilerLayout, TopicsCarryTheirContextsAndALoneParagraphEndsInOneLineEnd) {
    // Contexts follow source order: hcFirst (100), then the number given to @flags.
    EXPECT_EQ(result_.topics[0].contexts, (std::vector<uint16_t>{100, kFlagsTopic}));
    EXPECT_EQ(result_.topics[1].contexts, (std::vector<uint16_t>{kTwoTopic}));
    ASSERT_EQ(result_.topics[1].paragraphs.size(), 1u);
    EXPECT_EQ(result_.topics[1].paragraphs[0].text, "Last.\r");
}

// Each UTF-8 character becomes one code page 437 byte. The heading still ends in "\r\r" because
// another paragraph follows it.
TEST(HelpCompilerText, IsConvertedToCodePage437) {
    const HelpCompileResult result = CompileSource("::topic hcFirst\n= 5 \xC2\xB0"
                                                   "C \xC2\xB1 1\n\nM\xC3\xBC"
                                                   "ller \xE2\x94\x80\xE2\x94\x80 \xC2\xB5s\n");
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.topics[0].paragraphs.size(), 2u);
    EXPECT_EQ(result.topics[0].paragraphs[0].text, "5 \xF8"
                                                   "C \xF1 1\r\r");
    EXPECT_EQ(result.topics[0].paragraphs[1].text, "M\x81ller \xC4\xC4 \xE6s\r");
}

// With no marks, or with "-", all nine flags show "-". With no topic labelled @flags, the word
// "Flags" is not made a cross reference, unlike in kEveryBlock.
TEST(HelpCompilerText, FlagsWithoutATopicLabelledFlagsAreNoCrossReference) {
    for (const char* flags : {"::flags", "::flags -"}) {
        const HelpCompileResult result = CompileSource(std::string("::topic hcFirst\n") + flags + "\n");
        ASSERT_TRUE(result.Ok()) << flags;
        EXPECT_TRUE(result.topics[0].crossRefs.empty());
        EXPECT_EQ(result.topics[0].paragraphs[0].text, "Flags    O D I T S Z A P C\r         - - - - - - - - -\r");
    }
}

// A comment line between two text lines is dropped without splitting the paragraph, so "one" and
// "two" join; inside a ``` block the same line is kept as text.
TEST(HelpCompilerText, CommentsAreLeftOutButKeptInsideFixedBlocks) {
    const HelpCompileResult result = CompileSource("# about this file\n"
                                                   "::topic hcFirst\n"
                                                   "one\n"
                                                   "# between two lines\n"
                                                   "two\n"
                                                   "```\n"
                                                   "# shown\n"
                                                   "```\n");
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.topics[0].paragraphs.size(), 2u);
    EXPECT_EQ(result.topics[0].paragraphs[0].text, "one two\r\r");
    EXPECT_EQ(result.topics[0].paragraphs[1].text, "# shown\r");
}

// The byte order mark is removed before lines are read, so the first line is still seen as
// ::topic.
TEST(HelpCompilerText, ALeadingByteOrderMarkIsNoText) {
    const HelpCompileResult result = CompileSource("\xEF\xBB\xBF::topic hcFirst\ntext\n");
    ASSERT_TRUE(result.Ok()) << DiagnosticTexts(result).front();
    EXPECT_EQ(result.topics[0].paragraphs[0].text, "text\r");
}

// A dash line only starts a list at the start of a block; after "minus" it continues the
// paragraph.
TEST(HelpCompilerText, ADashLineInsideATextParagraphIsText) {
    const HelpCompileResult result = CompileSource("::topic hcFirst\nminus\n- one\n");
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.topics[0].paragraphs.size(), 1u);
    EXPECT_EQ(result.topics[0].paragraphs[0].text, "minus - one\r");
}

TEST(HelpCompilerBytes, AOneTopicFileHoldsHeaderTopicAndIndex) {
    const HelpCompileResult result = CompileSource("::topic hcFirst\nHi {me|hcFirst}\n");
    ASSERT_TRUE(result.Ok());
    // Rows of 12, 4, 9, 7, 6 and 6 bytes make 44, so length - 8 is 36 and the index record starts
    // at 32. The topic record starts at 12, the position the index gives. "me" follows "Hi ", so
    // its offset, counting from 1, is 4.
    const std::vector<uint8_t> expected{
        'F',  'B',  'H', 'F', 36,  0,   0,   0,   32,   0, 0, 0, // signature, length - 8, index position
        0x21, 0x4E, 1,   0,                                      // topic record 20001, one paragraph
        6,    0,    1,   'H', 'i', ' ', 'm', 'e', '\r',          // six bytes, wrapped
        1,    0,    100, 0,   4,   0,   2,                       // one cross reference: hcFirst at 4, two bytes
        0x22, 0x4E, 1,   0,   1,   0,                            // index record 20002, one context of one
        100,  0,    12,  0,   0,   0,                            // hcFirst at the topic's position
    };
    EXPECT_EQ(result.bytes, expected);
}

} // namespace
} // namespace kestrel::testing
