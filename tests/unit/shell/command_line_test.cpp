/*
 * Checks ParseCommandLine across a table of argument lists, the console output of
 * AnswerWithoutStarting, and the width of UsageText. A parse yields an action. For Start it also
 * yields the files, each with a line number (0 when none is given), and whether to show the
 * banner. For Refuse it yields a reason. AnswerWithoutStarting writes help or version to its out
 * stream and a refusal to its err stream. Answer captures both streams in temporary files and
 * reads them back after the call.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shell/command_line.hpp"

namespace kestrel {
namespace {

using Action = CommandLine::Action;

// Defaults give no files, the banner shown and no refusal reason. error only has to appear
// somewhere inside parsed.error.
struct CommandLineCase {
    const char* name;
    std::vector<std::string_view> arguments;
    Action action;
    std::vector<StartupFile> files = {};
    bool showBanner = true;
    // A piece of the reason for a refusal.
    const char* error = "";
};

class ParseCommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ParseCommandLineTest, ReadsActionFilesLinesAndBanner) {
    const CommandLineCase& c = GetParam();
    const CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.action, c.action) << parsed.error;
    // Files and banner only mean something when the program starts.
    if (c.action == Action::Start) {
        EXPECT_EQ(parsed.files, c.files);
        EXPECT_EQ(parsed.showBanner, c.showBanner);
    }
    if (c.action == Action::Refuse) {
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    } else {
        // Every action other than Refuse must leave the reason empty.
        EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    }
}

// Rules the cases show: "+N" sets the line for the next file only, and an option between them does
// not consume it. A number too large becomes 2147483647. After "--" every argument is a file, yet
// a "+N" given before "--" carries over. Help or version wins over files, and the first of the two
// decides. A bad option earlier in the list refuses before help is reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLineTest,
    ::testing::Values(
        CommandLineCase{"Nothing", {}, Action::Start},
        CommandLineCase{"FilesInOrder",
                        {"a.asm", "dir/b.asm", "/abs/c.asm"},
                        Action::Start,
                        {{"a.asm", 0}, {"dir/b.asm", 0}, {"/abs/c.asm", 0}}},
        CommandLineCase{
            "LineForTheNextFileOnly", {"+3", "a.asm", "b.asm"}, Action::Start, {{"a.asm", 3}, {"b.asm", 0}}},
        CommandLineCase{"LineOne", {"+1", "a.asm"}, Action::Start, {{"a.asm", 1}}},
        CommandLineCase{
            "HugeLineMeansTheLast", {"+99999999999999999999", "a.asm"}, Action::Start, {{"a.asm", 2147483647}}},
        CommandLineCase{
            "OptionBetweenLineAndFile", {"+7", "--no-banner", "a.asm"}, Action::Start, {{"a.asm", 7}}, false},
        CommandLineCase{"NoBanner", {"--no-banner"}, Action::Start, {}, false},
        CommandLineCase{"OddNames",
                        {"my file.asm", "Grüße.asm", "./-x.asm"},
                        Action::Start,
                        {{"my file.asm", 0}, {"Grüße.asm", 0}, {"./-x.asm", 0}}},
        CommandLineCase{"DashesAfterTheEndOfOptions",
                        {"--", "-x.asm", "--help", "-", "+5"},
                        Action::Start,
                        {{"-x.asm", 0}, {"--help", 0}, {"-", 0}, {"+5", 0}}},
        CommandLineCase{"LineCarriedOverTheEndOfOptions", {"+4", "--", "-x.asm"}, Action::Start, {{"-x.asm", 4}}},
        CommandLineCase{"ShortHelp", {"-h"}, Action::ShowHelp},
        CommandLineCase{"LongHelpAfterFiles", {"a.asm", "--help"}, Action::ShowHelp},
        CommandLineCase{"Version", {"--version", "a.asm"}, Action::ShowVersion},
        CommandLineCase{"FirstOfHelpAndVersionDecides", {"--version", "--help"}, Action::ShowVersion},
        CommandLineCase{"UnknownShortOption", {"-x"}, Action::Refuse, {}, true, "unknown option '-x'"},
        CommandLineCase{"UnknownLongOption", {"a.asm", "--colour"}, Action::Refuse, {}, true, "'--colour'"},
        CommandLineCase{"AbbreviatedOption", {"--vers"}, Action::Refuse, {}, true, "'--vers'"},
        CommandLineCase{"BadOptionBeforeHelp", {"-q", "--help"}, Action::Refuse, {}, true, "'-q'"},
        CommandLineCase{"OptionWithAValue", {"--help=all"}, Action::Refuse, {}, true, "'--help=all'"},
        CommandLineCase{"LoneDash", {"-"}, Action::Refuse, {}, true, "standard input"},
        CommandLineCase{"EmptyArgument", {""}, Action::Refuse, {}, true, "empty"},
        CommandLineCase{"LineAtTheEnd", {"a.asm", "+3"}, Action::Refuse, {}, true, "'+3' is not followed by a FILE"},
        CommandLineCase{"LineBeforeOnlyOptions", {"+3", "--no-banner"}, Action::Refuse, {}, true, "'+3'"},
        CommandLineCase{"TwoLinesInARow", {"+3", "+4", "a.asm"}, Action::Refuse, {}, true, "'+3'"},
        CommandLineCase{"LineZero", {"+0", "a.asm"}, Action::Refuse, {}, true, "bad line number '+0'"},
        CommandLineCase{"LineOfLetters", {"+abc", "a.asm"}, Action::Refuse, {}, true, "'+abc'"},
        CommandLineCase{"LineWithASign", {"+-3", "a.asm"}, Action::Refuse, {}, true, "'+-3'"},
        CommandLineCase{"LineWithATail", {"+3x", "a.asm"}, Action::Refuse, {}, true, "'+3x'"},
        CommandLineCase{"PlusAlone", {"+", "a.asm"}, Action::Refuse, {}, true, "'+'"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

// What the console gets: captured through temporary files.
struct Console {
    int status = -1;
    std::string out;
    std::string err;
};

// Rewinds, reads the whole file a character at a time and closes it. The FILE must not be used
// afterwards.
std::string ReadBack(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

Console Answer(std::vector<std::string_view> arguments) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Console console;
    // The parse result goes straight to AnswerWithoutStarting, whose return value becomes the
    // status.
    console.status = AnswerWithoutStarting(ParseCommandLine(arguments), out, err);
    console.out = ReadBack(out);
    console.err = ReadBack(err);
    return console;
}

TEST(AnswerWithoutStartingTest, HelpGoesToStandardOutput) {
    const Console console = Answer({"--help"});
    EXPECT_EQ(console.status, 0);
    EXPECT_EQ(console.out, UsageText());
    // rfind with position 0 only matches at the start, so this checks the usage's first line.
    EXPECT_EQ(console.out.rfind("Usage: kestrel [OPTION]... [+N] [FILE]...\n", 0), 0u);
    EXPECT_TRUE(console.err.empty());
}

TEST(AnswerWithoutStartingTest, VersionIsOneLineOnStandardOutput) {
    const Console console = Answer({"--version"});
    EXPECT_EQ(console.status, 0);
    EXPECT_EQ(console.out, "KESTREL version 1.1\n");
    EXPECT_TRUE(console.err.empty());
}

TEST(AnswerWithoutStartingTest, RefusalNamesTheArgumentThenTheUsageOnStandardError) {
    const Console console = Answer({"--frobnicate"});
    // A refusal exits with 2, prints "kestrel: " and the reason, then the usage, all on standard
    // error.
    EXPECT_EQ(console.status, 2);
    EXPECT_TRUE(console.out.empty());
    EXPECT_EQ(console.err, "kestrel: unknown option '--frobnicate'\n" + UsageText());
}

TEST(UsageTextTest, FitsAnEightyColumnTerminal) {
    const std::string usage = UsageText();
    // Each newline-ended line, measured without its newline, must be at most 79 characters long.
    for (size_t start = 0, end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
}

} // namespace
} // namespace kestrel
