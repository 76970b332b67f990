/*
 * Checks how THelpTopicText lays paragraphs out in lines at a width. Unwrapped paragraphs break
 * only at CR. Wrapped ones also break after a blank once the line is full. Runs past the length
 * limit are cut. Line numbers outside the text read as empty. Each SetLayoutWidth redoes the whole
 * layout. LineText may remember where it last was, and LineCount and CrossRefAt may be called
 * between LineText calls, without changing any line's text.
 */
#include "help/help_topic_text.hpp"

#include <gtest/gtest.h>

#include <random>

#include "help/help_format.hpp"
#include "help_bytes.hpp"

namespace kestrel::help_test {
namespace {

const std::string kCr = "\r";

THelpTopicText Topic(std::vector<HelpParagraph> paragraphs, std::vector<HelpCrossRef> refs = {}) {
    return THelpTopicText(std::move(paragraphs), std::move(refs));
}

TEST(HelpTopicLayoutTest, ParagraphsBreakIntoLinesAtAWidth) {
    const std::string word15 = "abcdefghijklmno";
    // The blank that ends a wrapped line stays on it, so at width 10 "alpha beta " is 11
    // characters. A single word longer than the width stays whole on its own line. At width 11,
    // "abc def gh" is 10 characters: its CR is not shown, and the second CR gives the empty line.
    const struct {
        const char* name;
        std::vector<HelpParagraph> paragraphs;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"unwrapped text breaks at CR", {{false, "ab" + kCr + "cd"}}, 80, {"ab", "cd"}},
        {"a closing CR adds no empty line", {{false, "ab" + kCr}}, 80, {"ab"}},
        {"CR CR gives an empty line", {{false, "ab" + kCr + kCr + "cd"}}, 80, {"ab", "", "cd"}},
        {"a lone CR is one empty line", {{false, kCr}}, 80, {""}},
        {"unwrapped text ignores the width", {{false, "alpha beta gamma"}}, 10, {"alpha beta gamma"}},
        {"wrapping keeps the blank at the end of the line", {{true, "alpha beta gamma"}}, 10, {"alpha beta ", "gamma"}},
        {"a word wider than the line stays whole with its blank", {{true, word15 + " pq"}}, 10, {word15 + " ", "pq"}},
        {"a word wider than the line at the end", {{true, "ab " + word15}}, 10, {"ab ", word15}},
        {"text that fits is one line", {{true, "short"}}, 10, {"short"}},
        {"text exactly as wide as the line", {{true, "abcd efghi"}}, 10, {"abcd efghi"}},
        {"a line one short of the width keeps its CR out and the blank line after it",
         {{true, "abc def gh" + kCr + kCr}, {false, "next"}},
         11,
         {"abc def gh", "", "next"}},
        {"a line as wide as the width before its CR",
         {{true, "abc def ghi" + kCr + kCr + "j"}},
         11,
         {"abc def ghi", "", "j"}},
        {"a CR inside wrapped text still breaks", {{true, "ab" + kCr + "cd ef gh ij"}}, 6, {"ab", "cd ef ", "gh ij"}},
        {"a paragraph of length 0 has no lines", {{false, ""}, {true, ""}, {false, "x"}}, 80, {"x"}},
        {"paragraphs follow each other", {{false, "Title" + kCr}, {true, "one two"}}, 4, {"Title", "one ", "two"}},
        {"no paragraphs, no lines", {}, 80, {}},
        {"width 1", {{true, "ab cd"}}, 1, {"ab ", "cd"}},
        {"width 0 counts as 1", {{true, "ab cd"}}, 0, {"ab ", "cd"}},
        {"a negative width counts as 1", {{true, "ab cd"}}, -7, {"ab ", "cd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOf(Topic(c.paragraphs), c.width), c.lines);
    }
}

TEST(HelpTopicLayoutTest, LinesLongerThanTheLimitAreCut) {
    const std::string run300(300, 'x');
    const std::string cut(kHelpMaxLineLength, 'x');
    const struct {
        const char* name;
        HelpParagraph paragraph;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        // Without a CR a run is taken 256 bytes at a time; the 256th is not shown.
        {"an unwrapped run without CR", {false, run300}, 80, {cut, std::string(44, 'x')}},
        {"an unwrapped line of 256 with its CR",
         {false, std::string(256, 'y') + kCr},
         80,
         {std::string(kHelpMaxLineLength, 'y'), ""}},
        {"an unwrapped line of 255 and its CR",
         {false, std::string(255, 'y') + kCr},
         80,
         {std::string(kHelpMaxLineLength, 'y')}},
        {"a wrapped word longer than the limit", {true, run300 + " z"}, 10, {cut, "z"}},
        {"a wrapped run wider than the examined bytes", {true, run300}, 300, {cut, std::string(44, 'x')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOf(Topic({c.paragraph}), c.width), c.lines);
    }
}

TEST(HelpTopicLayoutTest, LinesBeyondTheLastAreEmpty) {
    // The topic has two lines, so 3 and 1000 lie past the end and 0 and -1 before the start.
    THelpTopicText topic = Topic({{false, "ab" + kCr + "cd"}});
    EXPECT_EQ(topic.LineText(3), "");
    EXPECT_EQ(topic.LineText(1000), "");
    EXPECT_EQ(topic.LineText(0), "");
    EXPECT_EQ(topic.LineText(-1), "");
    EXPECT_EQ(topic.LineText(2), "cd");
}

TEST(HelpTopicLayoutTest, DoesNotExistIsAnEmptyLineAndTheMessage) {
    THelpTopicText topic = THelpTopicText::DoesNotExist();
    ASSERT_EQ(topic.Paragraphs().size(), 1u);
    EXPECT_FALSE(topic.Paragraphs()[0].wrap);
    // 28 bytes: a CR for the empty first line, then the 27 characters of " Help topic does not
    // exist."
    EXPECT_EQ(topic.Paragraphs()[0].text.size(), 28u);
    EXPECT_EQ(LinesOf(topic, 46), kDoesNotExistLines);
    EXPECT_EQ(topic.CrossRefCount(), 0);
}

TEST(HelpTopicLayoutTest, AWidthChangeLaysEveryLineOutAgain) {
    THelpTopicText topic = Topic({{true, "alpha beta gamma delta"}});
    topic.SetLayoutWidth(80);
    EXPECT_EQ(topic.LineCount(), 1);
    EXPECT_EQ(topic.LineText(1), "alpha beta gamma delta");
    topic.SetLayoutWidth(10);
    EXPECT_EQ(topic.LineCount(), 3);
    EXPECT_EQ(topic.LineText(1), "alpha beta ");
    EXPECT_EQ(topic.LineText(2), "gamma ");
    EXPECT_EQ(topic.LineText(3), "delta");
    topic.SetLayoutWidth(17);
    EXPECT_EQ(topic.LineCount(), 2);
    EXPECT_EQ(topic.LineText(3), "");
    EXPECT_EQ(topic.LineText(2), "delta");
    EXPECT_EQ(topic.LineText(1), "alpha beta gamma ");
}

// The remembered position is only a shortcut: whatever order lines are
// asked in, each is the line a fresh topic gives.
TEST(HelpTopicLayoutTest, LinesAreTheSameInAnyOrderTheyAreAskedFor) {
    // Twelve groups of a two-CR heading, a long wrapped paragraph and an empty paragraph give over
    // 60 lines at width 23.
    std::vector<HelpParagraph> paragraphs;
    for (int i = 0; i < 12; ++i) {
        paragraphs.push_back({false, "Heading " + std::to_string(i) + kCr + kCr});
        paragraphs.push_back(
            {true, "Some words that wrap over a few lines of the narrow window, paragraph " + std::to_string(i) + "."});
        paragraphs.push_back({false, ""});
    }
    const int width = 23;
    // The expected lines come from a topic read only front to back, line by line.
    const std::vector<std::string> expected = LinesOf(Topic(paragraphs), width);
    ASSERT_GT(expected.size(), 60u);
    const int count = static_cast<int>(expected.size());

    std::vector<int> order;
    for (int n = 1; n <= count; ++n) order.push_back(n);                   // forward
    for (int n = count; n >= 1; --n) order.push_back(n);                   // backward
    for (int n = 1; n <= count; ++n) order.insert(order.end(), {n, n, n}); // repeated
    for (int top = 1; top <= count; top += 3) {
        for (int n = top; n < top + 10; ++n) order.push_back(n); // scrolling a window of 10 rows
    }
    // A fixed seed makes the random order repeat from run to run. Values reach count + 3, so some
    // asks fall past the last line.
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) order.push_back(1 + static_cast<int>(rng() % static_cast<unsigned>(count + 3)));

    THelpTopicText topic = Topic(paragraphs);
    topic.SetLayoutWidth(width);
    for (int n : order) {
        SCOPED_TRACE(n);
        EXPECT_EQ(topic.LineText(n), n <= count ? expected[static_cast<std::size_t>(n - 1)] : "");
    }
}

TEST(HelpTopicLayoutTest, LineCountLeavesTheRememberedPositionAlone) {
    THelpTopicText topic = Topic({{true, "one two three four five six"}}, {{5, 25, 3}});
    topic.SetLayoutWidth(4);
    EXPECT_EQ(topic.LineText(2), "two ");
    EXPECT_EQ(topic.LineCount(), 6);
    EXPECT_EQ(topic.LineText(3), "three ");
    EXPECT_EQ(topic.CrossRefAt(1).line, 6);
    EXPECT_EQ(topic.LineText(4), "four ");
}

} // namespace
} // namespace kestrel::help_test
