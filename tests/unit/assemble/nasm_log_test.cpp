/*
 * Tests ReadNasmLog, which turns the assembler's log file into the non-empty lines shown to the
 * user, together with a flag for a list that was cut. Each test writes NASM.LOG in a fresh
 * temporary directory and reads it back. LF, CR LF or a lone CR ends a line, empty lines are
 * dropped, and lines of any length or bytes are kept whole. An empty file yields "No errors
 * occurred.", a missing file or a directory yields the no-log line, and at most 100 lines are
 * listed.
 */
#include "assemble/nasm_log.hpp"

#include "unit/sys/file_test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace kestrel {
namespace {

using testing::TemporaryDirectory;
using testing::WriteFile;

struct LogCase {
    const char* name;
    std::string contents;
    std::vector<std::string> lines;
};

class NasmLogLinesTest : public ::testing::TestWithParam<LogCase> {};

// A bare NasmLog is never flagged as cut, however long its lines are.
TEST_P(NasmLogLinesTest, ListsTheNonEmptyLines) {
    const TemporaryDirectory dir;
    WriteFile(dir.File("NASM.LOG"), GetParam().contents);
    const NasmLog log = ReadNasmLog(dir.File("NASM.LOG"));
    EXPECT_EQ(log.lines, GetParam().lines);
    EXPECT_FALSE(log.truncated);
}

// Empty gives the no-errors line, while OnlyLineEnds, whose file is not empty, gives no line at
// all. The long cases show that a line is joined whole however far it runs, with or without a
// final line end.
INSTANTIATE_TEST_SUITE_P(
    Logs, NasmLogLinesTest,
    ::testing::Values(
        LogCase{"Empty", "", {"No errors occurred."}},
        LogCase{"LineFeeds", "a.asm:1: error: x\na.asm:2: warning: y\n", {"a.asm:1: error: x", "a.asm:2: warning: y"}},
        LogCase{"CarriageReturnLineFeeds", "one\r\ntwo\r\n", {"one", "two"}},
        LogCase{"CarriageReturnsAlone", "one\rtwo\r", {"one", "two"}},
        LogCase{"EmptyLinesSkipped", "\n\none\r\n\r\n\ntwo\n\n", {"one", "two"}},
        LogCase{"LastLineWithoutEnd", "one\ntwo", {"one", "two"}},
        // Not empty, yet holding no line: the window lists nothing.
        LogCase{"OnlyLineEnds", "\r\n\n", {}},
        // However long, a line is kept whole: its line number and message may lie far to the right.
        LogCase{"LongLineKept", std::string(300, 'x') + "\nnext\n", {std::string(300, 'x'), "next"}},
        LogCase{"LongerThanAReadKept",
                std::string(40000, 'y') + ":7: error: e\n",
                {std::string(40000, 'y') + ":7: error: e"}},
        LogCase{"LongLastLineWithoutEndKept", "one\n" + std::string(1000, 'z'), {"one", std::string(1000, 'z')}},
        LogCase{"BytesKeptAsTheyAre", "\t\x01\xFF\n", {"\t\x01\xFF"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file still produces one line, so the window has something to show.
TEST(NasmLogTest, AMissingLogSaysSo) {
    const TemporaryDirectory dir;
    const NasmLog log = ReadNasmLog(dir.File("NASM.LOG"));
    EXPECT_EQ(log.lines, std::vector<std::string>{"Error - unable to open error log."});
    EXPECT_FALSE(log.truncated);
}

TEST(NasmLogTest, ADirectoryIsNoLog) {
    const TemporaryDirectory dir;
    std::filesystem::create_directory(dir.File("NASM.LOG"));
    // Comparing with kNoLogLine ties the test to the constant instead of a copy of its text.
    EXPECT_EQ(ReadNasmLog(dir.File("NASM.LOG")).lines, std::vector<std::string>{std::string{kNoLogLine}});
}

// The number of errors written, how many are expected to be listed, and whether the cut is
// expected.
struct LimitCase {
    int lines;
    std::size_t listed;
    bool truncated;
};

class NasmLogLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(NasmLogLimitTest, StopsAtTheLimit) {
    const TemporaryDirectory dir;
    std::string contents;
    // A blank CR LF line follows each error. The 99-error row lists all 99, which shows that blank
    // lines do not count toward the limit.
    for (int i = 1; i <= GetParam().lines; ++i) contents += "f.asm:" + std::to_string(i) + ": error: e\r\n\r\n";
    WriteFile(dir.File("NASM.LOG"), contents);
    const NasmLog log = ReadNasmLog(dir.File("NASM.LOG"));
    EXPECT_EQ(log.lines.size(), GetParam().listed);
    EXPECT_EQ(log.truncated, GetParam().truncated);
    if (!log.lines.empty()) {
        // The last listed line carries its own count as the line number, so lines are kept in
        // order from the start and any cut drops the end.
        EXPECT_EQ(log.lines.back(), "f.asm:" + std::to_string(log.lines.size()) + ": error: e");
    }
}

// The 100000-error row checks that reading stops at the limit on a large file too.
INSTANTIATE_TEST_SUITE_P(Limits, NasmLogLimitTest,
                         ::testing::Values(LimitCase{99, 99, false},
                                           LimitCase{100, 100, true}, // exactly the limit is reported as cut too
                                           LimitCase{150, 100, true}, LimitCase{100000, 100, true}));

TEST(NasmLogTest, TheTruncationMessageKeepsItsWording) {
    // The count is put into a fixed sentence whose wording must stay exactly as it is.
    EXPECT_EQ(TruncationMessage(100), "Error information trucated after 100 errors.");
}

} // namespace
} // namespace kestrel
