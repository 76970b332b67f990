/*
 * Tests ParseErrorLocation, which takes the file name and line number from the start of an
 * assembler log line, and ResolveLogFileName, which places a logged name relative to the
 * assembler's directory. ParseErrorLocation takes the line and a callback that says whether a file
 * exists. Most cases pass a callback that always answers no, so only the textual split is checked.
 * The split allows blanks before the number, a $ prefix for hexadecimal and a sign, and it needs a
 * colon after the number. When a name holds colons, a candidate the callback confirms wins over
 * the first split.
 */
#include "assemble/error_location.hpp"

#include <gtest/gtest.h>

#include <set>

namespace kestrel {
namespace {

struct LocationCase {
    const char* name;
    const char* line;
    const char* fileName; // null: no location
    // The field is signed because a sign before the number is kept, as the Signed case's -3 shows.
    std::int32_t number;
};

class ErrorLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(ErrorLocationTest, FindsTheFileAndTheLine) {
    const auto& c = GetParam();
    // With no file reported as existing, the earliest split that parses is what comes back.
    const auto location = ParseErrorLocation(c.line, [](const std::string&) { return false; });
    if (c.fileName == nullptr) {
        // gtest evaluates the streamed message only when the check fails, so location is
        // dereferenced only when it holds a value.
        EXPECT_FALSE(location.has_value()) << location->fileName;
        return;
    }
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(location->fileName, c.fileName);
    EXPECT_EQ(location->line, c.number);
}

// In DriveLetter and ColonInTheName the first colon is passed over because the text after it is no
// number. "$1F" reads as 31. NoColonAfterTheNumber is rejected even though 7 is a valid number,
// and a line starting with a colon has no name and yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, ErrorLocationTest,
    ::testing::Values(LocationCase{"Relative", "dir/hello.asm:12: error: symbol `x' undefined", "dir/hello.asm", 12},
                      LocationCase{"Absolute", "/work/a.asm:7: warning: w", "/work/a.asm", 7},
                      LocationCase{"DriveLetter", "C:\\A.ASM:7: error text", "C:\\A.ASM", 7},
                      LocationCase{"BlankBeforeNumber", "a.asm: 7: x", "a.asm", 7},
                      LocationCase{"Hexadecimal", "a.asm:$1F: x", "a.asm", 31},
                      LocationCase{"Signed", "a.asm:-3: x", "a.asm", -3},
                      LocationCase{"NothingAfterTheColon", "a.asm:9:", "a.asm", 9},
                      LocationCase{"NameWithBlanks", "my dir/it's $(x); ok.asm:4: error: e", "my dir/it's $(x); ok.asm",
                                   4},
                      LocationCase{"ColonInTheName", "a:b.asm:5: error: e", "a:b.asm", 5},
                      LocationCase{"NoColonAfterTheNumber", "C:\\A.ASM:7", nullptr, 0},
                      LocationCase{"NoNumber", "a.asm:: error", nullptr, 0},
                      LocationCase{"NotANumber", "a.asm:x7: error", nullptr, 0},
                      LocationCase{"Fatal", "nasm: fatal: unable to open input file `x.asm'", nullptr, 0},
                      LocationCase{"NoErrors", "No errors occurred.", nullptr, 0},
                      LocationCase{"NoLog", "Error - unable to open error log.", nullptr, 0},
                      LocationCase{"Empty", "", nullptr, 0}, LocationCase{"ColonFirst", ":12: x", nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorLocationTest, AnExistingFileWinsOverAnEarlierSplit) {
    // "x:12:y.asm" is a real file's name; "x" line 12 is only the first guess.
    const std::set<std::string> files{"x:12:y.asm"};
    // exists answers yes only for names held in files.
    const auto exists = [&](const std::string& name) { return files.count(name) != 0; };
    const auto location = ParseErrorLocation("x:12:y.asm:5: error: e", exists);
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(location->fileName, "x:12:y.asm");
    EXPECT_EQ(location->line, 5);

    // With nothing existing, the same line keeps the earliest valid split.
    const auto guess = ParseErrorLocation("x:12:y.asm:5: error: e", [](const std::string&) { return false; });
    ASSERT_TRUE(guess.has_value());
    EXPECT_EQ(guess->fileName, "x");
    EXPECT_EQ(guess->line, 12);
}

// Dot segments are folded, so /work/src/../inc becomes /work/inc. A trailing slash on the
// directory is not doubled, and an absolute name is returned unchanged.
TEST(ResolveLogFileNameTest, RelativeNamesAreRelativeToTheAssemblersDirectory) {
    EXPECT_EQ(ResolveLogFileName("dir/hello.asm", "/work"), "/work/dir/hello.asm");
    EXPECT_EQ(ResolveLogFileName("./hello.asm", "/work/"), "/work/hello.asm");
    EXPECT_EQ(ResolveLogFileName("../inc/m.mac", "/work/src"), "/work/inc/m.mac");
    EXPECT_EQ(ResolveLogFileName("/abs/a.asm", "/work"), "/abs/a.asm");
}

} // namespace
} // namespace kestrel
