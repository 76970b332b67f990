/*
 * Checks CompileStringList, which reads a text source with one entry per line (a decimal key from
 * 0 to 65535, blanks, then at most 255 bytes of text) into a string list plus a list of errors.
 * Each error carries a 1-based line number and a message. Later tests show that the good lines are
 * still compiled when other lines fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tv/resources/string_list_compiler.hpp"

namespace {

using tv::CompileStringList;

TEST(ResourceStringListCompiler, CompilesEntriesAndSkipsCommentsAndBlankLines) {
    // Covers each line form: '#' comments even when indented, blank and whitespace-only lines, a
    // tab as the separator, trailing blanks and a CRLF ending dropped from the text, leading zeros
    // in the key, and a '#' after the key kept as text.
    const auto result = CompileStringList("# Hints\n"
                                          "\n"
                                          "   \t\n"
                                          "1000 Open, save and print files\n"
                                          "  # an indented comment\n"
                                          "  1020\tOpen a file   \n"
                                          "0 zero\r\n"
                                          "007 Leading zeros # are text, not a comment\n"
                                          "65535 last");
    // On failure the first error's message is printed, so a broken source shows why it failed.
    ASSERT_TRUE(result.Ok()) << result.errors.front().message;
    EXPECT_EQ(result.list.Count(), 5u);
    EXPECT_EQ(result.list.Get(1000), "Open, save and print files");
    EXPECT_EQ(result.list.Get(1020), "Open a file");
    EXPECT_EQ(result.list.Get(0), "zero");
    EXPECT_EQ(result.list.Get(7), "Leading zeros # are text, not a comment");
    EXPECT_EQ(result.list.Get(65535), "last");
}

TEST(ResourceStringListCompiler, EmptySourceGivesEmptyList) {
    // A source with no entries is not an error: empty text, only newlines, or only a comment each
    // give Ok() with zero entries.
    for (const char* source : {"", "\n\n", "# nothing\n"}) {
        const auto result = CompileStringList(source);
        EXPECT_TRUE(result.Ok());
        EXPECT_EQ(result.list.Count(), 0u);
    }
}

TEST(ResourceStringListCompiler, CommentsMayHoldAnything) {
    // Bytes above 127 and control bytes are only checked outside comments, so this comment line
    // compiles.
    const auto result = CompileStringList("# caf\xC3\xA9 \x01\n1 ok\n");
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.list.Get(1), "ok");
}

TEST(ResourceStringListCompiler, LongestTextFits) {
    // 255 bytes is the longest text that still compiles; the too_long case below shows that 256
    // fails.
    const auto result = CompileStringList("5 " + std::string(255, 'x'));
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.list.Get(5).size(), 255u);
}

struct SourceError {
    const char* what;
    std::string source;
    int line;
    std::string message; // part of the message that must appear
};

// Makes gtest name each case by its what text instead of dumping the struct's bytes.
void PrintTo(const SourceError& param, std::ostream* os) { *os << param.what; }

class ResourceStringListCompilerError : public testing::TestWithParam<SourceError> {};

TEST_P(ResourceStringListCompilerError, IsReportedWithItsLine) {
    const auto result = CompileStringList(GetParam().source);
    // Each source holds exactly one fault, so exactly one error must come back, at the given line,
    // with a message that contains the given fragment.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].line, GetParam().line);
    EXPECT_NE(result.errors[0].message.find(GetParam().message), std::string::npos) << result.errors[0].message;
}

// Columns are 1-based byte positions: in "1000 a\x01z" the first six bytes are "1000 a", so the
// control byte is in column 7, and "1000 caf" likewise puts the first non-ASCII byte in column 9.
// Keys are compared by value, so 001 repeats 1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ResourceStringListCompilerError,
    testing::Values(SourceError{"no_key", "Open a file", 1, "expected a key"},
                    SourceError{"negative_key", "1 a\n-5 minus", 2, "expected a key"},
                    SourceError{"key_too_big", "65536 too big", 1, "key 65536 is out of range"},
                    SourceError{"key_far_too_big", "99999999999999999999 x", 1, "out of range"},
                    SourceError{"no_text", "# c\n\n1000", 3, "key 1000 has no text"},
                    SourceError{"only_blanks_after_key", "1000  \t ", 1, "key 1000 has no text"},
                    SourceError{"no_blank_after_key", "1000x text", 1, "expected a blank between key 1000"},
                    SourceError{"non_ascii", "1 ok\n1000 caf\xC3\xA9", 2, "non-ASCII byte 0xC3 in column 9"},
                    SourceError{"byte_order_mark",
                                "\xEF\xBB\xBF"
                                "1000 text",
                                1, "non-ASCII byte 0xEF in column 1"},
                    SourceError{"control_character", "1000 a\x01z", 1, "control character 0x01 in column 7"},
                    SourceError{"tab_in_text", "1000 a\tb", 1, "tab in the text of key 1000"},
                    SourceError{"too_long", "9 " + std::string(256, 'x'), 1, "key 9 is 256 bytes long; at most 255"},
                    SourceError{"duplicate", "# c\n1 a\n2 b\n1 c", 4, "duplicate key 1, first defined on line 2"},
                    SourceError{"duplicate_written_differently", "1 a\n001 b", 2, "duplicate key 1"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ResourceStringListCompiler, ReportsEveryErrorAndKeepsTheGoodLines) {
    const auto result = CompileStringList("1 one\nbad\n2 two\n1 again\n3\n4 four\n");
    const std::vector<int> lines = {2, 4, 5};
    std::vector<int> reported;
    for (const auto& error : result.errors) reported.push_back(error.line);
    EXPECT_EQ(reported, lines);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.list.Count(), 3u);
    EXPECT_EQ(result.list.Get(1), "one");
    EXPECT_EQ(result.list.Get(4), "four");
}

} // namespace
