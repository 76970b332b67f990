/*
 * Assembles every ```nasm example of the help sources under data/help with nasm -f bin, and fails
 * with one report for each example that does not assemble. A second test, on a source written for
 * it, checks three things: only ```nasm fences are taken, an example's line is the line of its
 * fence, and nasm's error line is mapped back to the help source. Both tests are skipped when nasm
 * is not on the PATH.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/help_compiler/temp_folder.hpp"
#include "unit/help_content/help_content_checks.hpp"

namespace kestrel::testing {
namespace {

TEST(HelpContent, EveryNasmExampleOfTheHelpAssembles) {
    if (!NasmIsInstalled()) GTEST_SKIP() << "nasm is not installed, so the help's ```nasm examples are not assembled";
    const auto examples = HelpExamples(HelpSourceFiles(std::string(KESTREL_SOURCE_DIR) + "/data/help"));
    TempFolder scratch;
    ASSERT_TRUE(scratch.Made());
    const auto failures = ExamplesThatFail(examples, scratch.Root());
    // The separator is empty because each failure report already ends with a newline.
    EXPECT_TRUE(failures.empty()) << failures.size() << " of the help's " << examples.size()
                                  << " examples do not assemble with nasm -f bin:\n"
                                  << Joined(failures, "");
}

TEST(HelpExampleCheck, ReportsTheExampleThatFailsAtItsHelpSourceLines) {
    if (!NasmIsInstalled()) GTEST_SKIP() << "nasm is not installed";
    TempFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string file = folder.Write("help.txt", "::topic @good\n"
                                                      "```nasm\n"
                                                      "        org 100h\n"
                                                      "        mov ax, 1\n"
                                                      "```\n"
                                                      "```nasm\n"
                                                      "        mov ax, 1\n"
                                                      "        jmp nowhere\n"
                                                      "```\n"
                                                      "```\n"
                                                      "not nasm, never assembled\n"
                                                      "```\n");
    const auto examples = HelpExamples({file});
    ASSERT_EQ(examples.size(), 2u);
    EXPECT_EQ(examples[1].line, 6);
    EXPECT_EQ(examples[1].text, "        mov ax, 1\n        jmp nowhere\n");
    const auto failures = ExamplesThatFail(examples, folder.Root());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].starts_with(file + ":6: the example does not assemble:\n")) << failures[0];
    EXPECT_NE(failures[0].find(file + ":8: error:"), std::string::npos) << failures[0];
}

} // namespace
} // namespace kestrel::testing
