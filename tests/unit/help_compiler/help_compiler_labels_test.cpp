/*
 * Checks how @labels get numbers: in byte order of their names, skipping numbers already taken,
 * and the same whatever file or position their topics have. It also checks that compiling one
 * source twice gives identical bytes.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "unit/help_compiler/help_compiler_fixture.hpp"

namespace kestrel::testing {
namespace {

// Labels are numbered from 10000 in the order of their names; 10000 is the
// test header's hcHigh and 10003 a topic's own number, so both are skipped.
TEST(HelpCompilerLabels, AreNumberedInNameOrderSkippingNumbersInUse) {
    const HelpCompileResult result = CompileSource("::topic @b\nb\n"
                                                   "::topic @a @B\na\n"
                                                   "::topic 10003\nnumber\n"
                                                   "::topic @c\nc {to a|@a}\n");
    ASSERT_TRUE(result.Ok()) << DiagnosticTexts(result).front();
    // Uppercase sorts first, so the order is @B, @a, @b, @c. 10000 is hcHigh, so @B gets 10001 and
    // @a 10002; 10003 is taken, so @b gets 10004 and @c 10005.
    const std::map<std::string, uint16_t> expected{{"@B", 10001}, {"@a", 10002}, {"@b", 10004}, {"@c", 10005}};
    EXPECT_EQ(result.labels, expected);
    // A topic's contexts keep their source order, @a then @B, not numeric order.
    EXPECT_EQ(result.topics[1].contexts, (std::vector<uint16_t>{10002, 10001}));
    EXPECT_EQ(result.topics[3].crossRefs.at(0).context, 10002);
}

TEST(HelpCompilerLabels, KeepTheirNumbersWhenTheirTopicsMove) {
    const HelpCompileResult first = CompileSources({{"1.txt", "::topic @x\nx\n"}, {"2.txt", "::topic @y\ny\n"}});
    const HelpCompileResult moved = CompileSources({{"1.txt", "::topic @y\ny\n"}, {"2.txt", "::topic @x\nx\n"}});
    ASSERT_TRUE(first.Ok());
    ASSERT_TRUE(moved.Ok());
    EXPECT_EQ(first.labels, moved.labels);
}

TEST(HelpCompilerOutput, IsTheSameBytesEachTime) {
    const std::string source = "::topic 0 hcFirst @z @a\n= T\n\ntext {a|@a} {z|@z}\n::topic @m hcSecond\n- {m|@m}\n";
    const HelpCompileResult first = CompileSource(source);
    const HelpCompileResult second = CompileSource(source);
    ASSERT_TRUE(first.Ok());
    EXPECT_FALSE(first.bytes.empty());
    EXPECT_EQ(first.bytes, second.bytes);
}

} // namespace
} // namespace kestrel::testing
