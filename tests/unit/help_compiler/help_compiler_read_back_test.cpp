/*
 * Compiles help sources, then reads the bytes back from memory through THelpFileReader, as the
 * program does. It checks the lines and cross-reference places laid out at a given width, and that
 * every context of a topic finds it. RegisterHelpRecords is called before each reader is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "help/help_file_reader.hpp"
#include "unit/help_compiler/help_compiler_fixture.hpp"

namespace kestrel::testing {
namespace {

constexpr const char* kSource = "::topic hcFirst\n"
                                "= A heading\n"
                                "\n"
                                "Some text that wraps {over|@table} the width.\n"
                                "\n"
                                "- one\n"
                                "- two\n"
                                "\n"
                                "```\n"
                                "key\t{what|@table}\n"
                                "```\n"
                                "::cpu 8086\n"
                                "\n"
                                "::topic @table\n"
                                "Table.\n";

// The width must be set first, because line count and line text depend on it; lines are numbered
// from 1.
std::vector<std::string> Lines(THelpTopicText& topic, int width) {
    topic.SetLayoutWidth(width);
    std::vector<std::string> lines;
    for (int n = 1; n <= topic.LineCount(); ++n) lines.push_back(topic.LineText(n));
    return lines;
}

// The compiled file as the program reads it: an empty line between blocks,
// none after the last, and cross references where their text is.
TEST(HelpCompilerReadBack, ShowsTheTopicAsWritten) {
    const HelpCompileResult result = CompileSource(kSource);
    ASSERT_TRUE(result.Ok()) << DiagnosticTexts(result).front();
    RegisterHelpRecords();
    THelpFileReader reader(MemoryHelpStream(result.bytes));
    const auto topic = reader.TopicForContext(100);
    EXPECT_EQ(Lines(*topic, 24),
              (std::vector<std::string>{"A heading", "", "Some text that wraps ", "over the width.", "", "- one",
                                        "- two", "", "key     what", "", "Processor  8086 and later"}));
    ASSERT_EQ(topic->CrossRefCount(), 2);
    const uint16_t table = result.labels.at("@table");
    const HelpCrossRefPlace over = topic->CrossRefAt(1);
    EXPECT_EQ((std::vector<int>{over.line, over.column, over.length, over.context}),
              (std::vector<int>{4, 0, 4, table}));
    const HelpCrossRefPlace what = topic->CrossRefAt(2);
    EXPECT_EQ((std::vector<int>{what.line, what.column, what.length, what.context}),
              (std::vector<int>{9, 8, 4, table}));
    EXPECT_EQ(Lines(*reader.TopicForContext(table), 24), (std::vector<std::string>{"Table."}));
}

TEST(HelpCompilerReadBack, EveryTopicIsFoundByEachOfItsContexts) {
    const HelpCompileResult result = CompileSource("::topic hcSecond 0 @b\nfirst\n::topic hcFirst @a\nsecond\n");
    ASSERT_TRUE(result.Ok());
    RegisterHelpRecords();
    THelpFileReader reader(MemoryHelpStream(result.bytes));
    // Context 0 finds a topic like any other. Label numbers are taken from result.labels because
    // the compiler assigns them.
    for (uint16_t context : {200, 0, static_cast<int>(result.labels.at("@b"))})
        EXPECT_EQ(Lines(*reader.TopicForContext(context), 40), std::vector<std::string>{"first"}) << context;
    for (uint16_t context : {100, static_cast<int>(result.labels.at("@a"))})
        EXPECT_EQ(Lines(*reader.TopicForContext(context), 40), std::vector<std::string>{"second"}) << context;
}

} // namespace
} // namespace kestrel::testing
