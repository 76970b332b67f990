/*
 * Checks how IniLines turns raw file text into stored lines, writes them back, and looks up, sets
 * and deletes entries. Each test builds its IniLines from a string with Parse, so no file is read
 * or written. Most behaviour is driven by case tables run through parameterized suites, and each
 * case's name becomes the test's name. Parse decides which lines exist. Find, Set, DeleteKey and
 * DeleteSection then work on those lines by matching section headers and keys without regard to
 * case. Format joins the lines into file text with CRLF endings.
 */
#include "config/ini_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel {
namespace {

// Copies the stored lines into a vector so EXPECT_EQ can compare them with a Lines literal and
// print both sides when they differ.
std::vector<std::string> LinesOf(const IniLines& lines) { return {lines.Lines().begin(), lines.Lines().end()}; }

using Lines = std::vector<std::string>;

// One expectation for Parse: the raw contents and the lines it should keep. PrintTo makes gtest
// print only the case name, not the whole struct.
struct ParseCase {
    std::string name;
    std::string contents;
    Lines lines;
    friend void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }
};

class IniParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(IniParseTest, SplitsTheFileIntoLines) {
    EXPECT_EQ(LinesOf(IniLines::Parse(GetParam().contents)), GetParam().lines);
}

// The cases give Parse's rules. A CR byte is dropped wherever it stands, not only before LF, so
// "[A\r]\r\r\nX\r=1\r" gives "[A]" and "X=1". A Ctrl-Z (0x1A) ends reading, even in the middle of
// a line. A line left empty once its CRs are gone is dropped, while a line of blanks is kept as it
// is. NUL is an ordinary byte; its case is built with the length-taking string constructor because
// a literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, IniParseTest,
    ::testing::Values(ParseCase{"CrLf", "[A]\r\nX=1\r\n", {"[A]", "X=1"}},
                      ParseCase{"BareLf", "[A]\nX=1\n", {"[A]", "X=1"}},
                      ParseCase{"NoFinalLineEnd", "[A]\r\nX=1", {"[A]", "X=1"}},
                      ParseCase{"CtrlZAfterLastLine", "[A]\r\nX=1\x1A", {"[A]", "X=1"}},
                      ParseCase{"CtrlZEndsReading", "[A]\r\nX=1\r\n\x1AY=2\r\n", {"[A]", "X=1"}},
                      ParseCase{"CtrlZMidLine", "[A]\r\nX=1\x1AY=2", {"[A]", "X=1"}},
                      ParseCase{"CrDroppedAnywhere", "[A\r]\r\r\nX\r=1\r", {"[A]", "X=1"}},
                      ParseCase{"BlankLinesDropped", "\r\n\n[A]\r\n\r\n\r\n\nX=1\n\n", {"[A]", "X=1"}},
                      ParseCase{"LoneCrIsBlank", "[A]\n\r\nX=1", {"[A]", "X=1"}},
                      ParseCase{"BlanksAreKept", "[A]\n \nX = 1 \n", {"[A]", " ", "X = 1 "}},
                      ParseCase{"Empty", "", {}}, ParseCase{"OnlyCtrlZ", "\x1A[A]", {}},
                      ParseCase{"NulIsAnOrdinaryByte", std::string("[A]\nX=\0\n", 8), {"[A]", std::string("X=\0", 3)}}),
    [](const auto& info) { return info.param.name; });

// The long line is 4 + 296 = 300 characters. Only its first 255 are kept, the rest of that line is
// discarded, and NEXT=1 still comes out as its own line.
TEST(IniParseTest, KeepsTheFirst255CharactersOfALongLine) {
    const std::string longLine = "KEY=" + std::string(296, 'v');
    const auto lines = IniLines::Parse("[A]\r\n" + longLine + "\r\nNEXT=1\r\n");
    EXPECT_EQ(LinesOf(lines), (Lines{"[A]", longLine.substr(0, 255), "NEXT=1"}));
}

// The two blank lines between X=1 and [B] were already gone after Parse. Format inserts exactly
// one blank line before each header, even after the empty section [B], and ends the last line with
// CRLF as well.
TEST(IniFormatTest, PutsOneBlankLineBeforeEveryHeaderButAFirstLine) {
    const auto lines = IniLines::Parse("[A]\nX=1\n\n\n[B]\n[C]\nY=2");
    EXPECT_EQ(lines.Format(), "[A]\r\nX=1\r\n\r\n[B]\r\n\r\n[C]\r\nY=2\r\n");
}

// Lines before the first header keep their place and get no blank line of their own. The blank
// line is inserted only before [A].
TEST(IniFormatTest, LinesBeforeTheFirstHeaderStayFirst) {
    const auto lines = IniLines::Parse("; settings\nstray text\n[A]\nX=1\n");
    EXPECT_EQ(lines.Format(), "; settings\r\nstray text\r\n\r\n[A]\r\nX=1\r\n");
}

// With no lines at all, Format returns an empty string, not a lone CRLF.
TEST(IniFormatTest, NoLinesMakeAnEmptyFile) { EXPECT_EQ(IniLines{}.Format(), ""); }

// One lookup: the section and key asked for, and the value Find should return, or nullopt when
// nothing should match.
struct LookupCase {
    std::string name;
    std::string contents;
    std::string section;
    std::string key;
    std::optional<std::string> value;
    friend void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }
};

class IniLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(IniLookupTest, FindsTheEntry) {
    const auto& c = GetParam();
    EXPECT_EQ(IniLines::Parse(c.contents).Find(c.section, c.key), c.value);
}

// Section names and keys match without regard to case. A header must start the line with '[' and
// close with ']' right after the name, and any text after the ']' is ignored. A key must be
// followed directly by '=' to match. The value is everything after that first '=', with its
// blanks, case and any further '='. Within a section the first matching entry wins. Only the first
// header of a name counts: in FirstSectionWins, X=2 under the later [a] is never searched. Lines
// starting with ';' and lines without '=' never match.
INSTANTIATE_TEST_SUITE_P(
    Lookups, IniLookupTest,
    ::testing::Values(
        LookupCase{"Exact", "[ENVIRONMENT]\nSCREEN_MODE=1", "ENVIRONMENT", "SCREEN_MODE", "1"},
        LookupCase{"LowerCaseHeader", "[environment]\nSCREEN_MODE=1", "ENVIRONMENT", "SCREEN_MODE", "1"},
        LookupCase{"LowerCaseCallerSection", "[ENVIRONMENT]\nSCREEN_MODE=1", "Environment", "SCREEN_MODE", "1"},
        LookupCase{"TextAfterHeader", "[ENVIRONMENT] ; editor\nSCREEN_MODE=1", "ENVIRONMENT", "SCREEN_MODE", "1"},
        LookupCase{"BlankBeforeHeader", " [ENVIRONMENT]\nSCREEN_MODE=1", "ENVIRONMENT", "SCREEN_MODE", std::nullopt},
        LookupCase{"BlankInsideHeader", "[ENVIRONMENT ]\nSCREEN_MODE=1", "ENVIRONMENT", "SCREEN_MODE", std::nullopt},
        LookupCase{"HeaderWithoutBracket", "[ENVIRONMENT\nSCREEN_MODE=1", "ENVIRONMENT", "SCREEN_MODE", std::nullopt},
        LookupCase{"LowerCaseKey", "[ENVIRONMENT]\nscreen_mode=1", "ENVIRONMENT", "SCREEN_MODE", "1"},
        LookupCase{"BlanksAroundEquals", "[ENVIRONMENT]\nSCREEN_MODE = 1", "ENVIRONMENT", "SCREEN_MODE", std::nullopt},
        LookupCase{"BlankBeforeValue", "[ENVIRONMENT]\nSCREEN_MODE= 1", "ENVIRONMENT", "SCREEN_MODE", " 1"},
        LookupCase{"ValueKeepsCase", "[A]\nRUN_PARAMS=/Quiet=Yes", "A", "RUN_PARAMS", "/Quiet=Yes"},
        LookupCase{"EmptyValue", "[A]\nRUN_PARAMS=", "A", "RUN_PARAMS", ""},
        LookupCase{"FirstEntryWins", "[A]\nX=1\nX=2", "A", "X", "1"},
        LookupCase{"FirstSectionWins", "[A]\nY=0\n[B]\n[a]\nX=2", "A", "X", std::nullopt},
        LookupCase{"KeyInOtherSection", "[A]\nX=1\n[B]\nY=2", "B", "X", std::nullopt},
        LookupCase{"BeforeFirstHeader", "X=1\n[A]\nY=2", "A", "X", std::nullopt},
        LookupCase{"CommentNeverMatches", "[A]\n;X=1\nX=2", "A", ";X", std::nullopt},
        LookupCase{"CommentedEntryNotFound", "[A]\n;X=1", "A", "X", std::nullopt},
        LookupCase{"LineWithoutEquals", "[A]\nX\nX=3", "A", "X", "3"},
        LookupCase{"MissingSection", "[A]\nX=1", "B", "X", std::nullopt}),
    [](const auto& info) { return info.param.name; });

// One Set call with the lines expected afterwards.
struct EditCase {
    std::string name;
    std::string contents;
    std::string section;
    std::string key;
    std::string value;
    Lines expected;
    friend void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }
};

class IniSetTest : public ::testing::TestWithParam<EditCase> {};

// Set changes the lines in place, and the whole result is compared, so any line it moved or
// touched by mistake shows up.
TEST_P(IniSetTest, PlacesTheEntry) {
    const auto& c = GetParam();
    auto lines = IniLines::Parse(c.contents);
    lines.Set(c.section, c.key, c.value);
    EXPECT_EQ(LinesOf(lines), c.expected);
}

// The cases give Set's placement rules. An existing entry is rewritten where it stands, with the
// key as the caller spelled it ("screen_mode=1" becomes "SCREEN_MODE=0"). "x = 1" is left alone
// because of the blank before '='. A new key goes after the section's last line, just before the
// next header, even when the section is empty. A missing section is appended under a header
// spelled as given. Only the first of twin sections is written. A line is cut to 255 characters:
// "K=" plus 253 characters.
INSTANTIATE_TEST_SUITE_P(
    Writes, IniSetTest,
    ::testing::Values(
        EditCase{"ReplacesInPlaceInTheCallersCase",
                 "[A]\nx = 1\nscreen_mode=1\nY=2",
                 "a",
                 "SCREEN_MODE",
                 "0",
                 {"[A]", "x = 1", "SCREEN_MODE=0", "Y=2"}},
        EditCase{
            "AddsAsLastLineOfTheSection", "[A]\nX=1\n[B]\nY=2", "A", "Z", "3", {"[A]", "X=1", "Z=3", "[B]", "Y=2"}},
        EditCase{"AddsBeforeATrailingEmptySection", "[A]\nX=1\n[B]", "A", "Z", "3", {"[A]", "X=1", "Z=3", "[B]"}},
        EditCase{
            "AddsAtTheEndOfTheLastSection", "[A]\nX=1\n[B]\nY=2", "B", "Z", "3", {"[A]", "X=1", "[B]", "Y=2", "Z=3"}},
        EditCase{
            "LeavesTheKeyInAnotherSection", "[A]\nX=1\n[B]\nY=2", "B", "X", "5", {"[A]", "X=1", "[B]", "Y=2", "X=5"}},
        EditCase{"AppendsAMissingSectionAsSpelled",
                 "[A]\nX=1",
                 "Directories",
                 "OUTPUT_DIR",
                 "/tmp",
                 {"[A]", "X=1", "[Directories]", "OUTPUT_DIR=/tmp"}},
        EditCase{"StartsAnEmptyFile", "", "ASSEMBLER", "RUN_PARAMS", "-v", {"[ASSEMBLER]", "RUN_PARAMS=-v"}},
        EditCase{"AddsAfterAnEmptySectionHeader", "[A]\n[B]\nY=2", "A", "X", "1", {"[A]", "X=1", "[B]", "Y=2"}},
        EditCase{"WritesIntoTheFirstOfTwinSections",
                 "[A]\nX=1\n[B]\n[A]\nX=2",
                 "A",
                 "X",
                 "9",
                 {"[A]", "X=9", "[B]", "[A]", "X=2"}},
        EditCase{"KeepsCommentsInPlace", "[A]\n;X=1\nX=2", "A", "X", "3", {"[A]", ";X=1", "X=3"}},
        EditCase{"CutsTheLineAt255", "[A]", "A", "K", std::string(300, 'v'), {"[A]", "K=" + std::string(253, 'v')}}),
    [](const auto& info) { return info.param.name; });

// DeleteKey matches section and key without regard to case and returns true only when it removed a
// line. A second delete, or a delete in a missing section, returns false and leaves the lines
// unchanged.
TEST(IniDeleteTest, DeletesAKeyOfTheNamedSectionOnly) {
    auto lines = IniLines::Parse("[A]\nX=1\nY=2\n[B]\nx=3");
    EXPECT_TRUE(lines.DeleteKey("b", "X"));
    EXPECT_EQ(LinesOf(lines), (Lines{"[A]", "X=1", "Y=2", "[B]"}));
    EXPECT_FALSE(lines.DeleteKey("B", "X"));
    EXPECT_FALSE(lines.DeleteKey("C", "X"));
    EXPECT_EQ(LinesOf(lines), (Lines{"[A]", "X=1", "Y=2", "[B]"}));
}

// DeleteSection removes the header and every line up to the next header, comments and stray text
// included. Lines before the first header stay. Deleting the last section removes everything to
// the end. It returns false when no such section is left.
TEST(IniDeleteTest, DeletesASectionWithAllItsLines) {
    auto lines = IniLines::Parse("; top\n[A]\nX=1\n; note\nother\n[B]\nY=2\n[C]");
    EXPECT_TRUE(lines.DeleteSection("a"));
    EXPECT_EQ(LinesOf(lines), (Lines{"; top", "[B]", "Y=2", "[C]"}));
    EXPECT_TRUE(lines.DeleteSection("C"));
    EXPECT_EQ(LinesOf(lines), (Lines{"; top", "[B]", "Y=2"}));
    EXPECT_FALSE(lines.DeleteSection("A"));
    EXPECT_TRUE(lines.HasSection("B"));
    EXPECT_FALSE(lines.HasSection("A"));
}

} // namespace
} // namespace kestrel
