// DOS path names, device names and directory-search patterns.

#include <gtest/gtest.h>

#include "dos/files/dos_name_pattern.hpp"
#include "dos/files/dos_path.hpp"

namespace kestrel::dos {
namespace {

// Each case normalizes path against the current directory, given as components below the root, and
// expects either the resulting components or an error; error defaults to DosError::None, so only
// failing cases name one and leave expected empty.
struct PathCase {
    const char* path;
    DosPathComponents current;
    DosPathComponents expected;
    DosError error = DosError::None;
};

// Quoting the path keeps the empty-path case visible as "" in test names and failure output.
void PrintTo(const PathCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class NormalizeDosPathTest : public testing::TestWithParam<PathCase> {};

// The error is checked with ASSERT before anything else, and components are compared only on
// success, so failing cases never look at expected.
TEST_P(NormalizeDosPathTest, GivesComponentsBelowTheRoot) {
    const PathCase& c = GetParam();
    const auto result = NormalizeDosPath(c.path, c.current);
    ASSERT_EQ(result.Error(), c.error) << c.path;
    if (result.Ok()) {
        EXPECT_EQ(result.Value(), c.expected) << c.path;
    }
}

// Worked cases: "..\\x" from {"sub"} climbs to the root and gives {"x"}; a trailing backslash or
// dot is dropped; an empty path or a bare "C:" stays in the current directory; ".." at the root,
// an empty component ("a\\\\b"), a wildcard in a directory or "|" fail; an over-long name is cut
// to 8.3 with its case kept ("LongFileName.Text" gives "LongFile.Tex"); a second dot or a leading
// dot fails.
INSTANTIATE_TEST_SUITE_P(
    Paths, NormalizeDosPathTest,
    testing::Values(
        PathCase{"FILE.TXT", {}, {"FILE.TXT"}}, PathCase{"c:\\a\\b.txt", {"x"}, {"a", "b.txt"}},
        PathCase{"C:/a/b", {}, {"a", "b"}}, PathCase{"..\\x", {"sub"}, {"x"}}, PathCase{".\\a", {"sub"}, {"sub", "a"}},
        PathCase{"a\\", {}, {"a"}}, PathCase{"name.", {}, {"name"}}, PathCase{"", {"x"}, {"x"}},
        PathCase{"C:", {"x"}, {"x"}}, PathCase{"*.txt", {}, {"*.txt"}}, PathCase{"\\", {"x"}, {}},
        PathCase{"..", {}, {}, DosError::PathNotFound}, PathCase{"a\\..\\..\\b", {}, {}, DosError::PathNotFound},
        PathCase{"a\\\\b", {}, {}, DosError::PathNotFound}, PathCase{"a*\\b", {}, {}, DosError::PathNotFound},
        PathCase{"a|b", {}, {}, DosError::PathNotFound}, PathCase{"D:x", {}, {}, DosError::InvalidDrive},
        PathCase{"LongFileName.Text", {}, {"LongFile.Tex"}},
        PathCase{"longdirectory\\name.c", {}, {"longdire", "name.c"}}, PathCase{"*.text", {}, {"*.tex"}},
        PathCase{"a.b.c", {}, {}, DosError::PathNotFound}, PathCase{".hidden", {}, {}, DosError::PathNotFound}));

// The length limit applies to the text as given, not to the normalized result: "a\\..\\" takes 5
// characters, so atLimit is exactly kMaxDosPath long. It still normalizes to a single short name,
// yet one character more is refused.
TEST(NormalizeDosPathLimits, PathsAndDirectoriesLongerThanDosKeepsAreNotFound) {
    const std::string atLimit = "a\\..\\" + std::string(kMaxDosPath - 5, 'x');
    ASSERT_EQ(atLimit.size(), kMaxDosPath);
    EXPECT_TRUE(NormalizeDosPath(atLimit, {}).Ok());
    EXPECT_EQ(NormalizeDosPath(atLimit + "x", {}).Error(), DosError::PathNotFound);

    // Seven directories of eight characters fill 62 of DOS's 63; an eighth does not fit.
    const DosPathComponents seven(7, "DIRECTRY");
    // With seven directories current, a bare file name still fits, but descending one level
    // further does not.
    EXPECT_TRUE(NormalizeDosPath("FILE.TXT", seven).Ok());
    EXPECT_EQ(NormalizeDosPath("DIRECTRY\\FILE.TXT", seven).Error(), DosError::PathNotFound);
    EXPECT_TRUE(FitsDosDirectory(seven, seven.size()));
    // Even a one-letter eighth directory pushes the path past the limit.
    DosPathComponents eight = seven;
    eight.push_back("D");
    EXPECT_FALSE(FitsDosDirectory(eight, eight.size()));
}

// Device names match on the base name alone, whatever the extension and case. "CONFIG.SYS" only
// begins with CON, and COM5 is not in the recognized set.
TEST(DosDeviceNames, AreRecognisedWhateverTheExtensionAndCase) {
    EXPECT_TRUE(IsAnyDeviceName("con"));
    EXPECT_TRUE(IsAnyDeviceName("NUL.TXT"));
    EXPECT_TRUE(IsAnyDeviceName("lpt1"));
    EXPECT_TRUE(IsDeviceName("Con.Dat", "CON"));
    EXPECT_FALSE(IsAnyDeviceName("CONFIG.SYS"));
    EXPECT_FALSE(IsAnyDeviceName("COM5"));
}

// One pattern tried against one directory-entry name, with whether it should match.
struct PatternCase {
    const char* pattern;
    const char* name;
    bool matches;
};

void PrintTo(const PatternCase& c, std::ostream* out) { *out << c.pattern << " vs " << c.name; }

class DosPatternTest : public testing::TestWithParam<PatternCase> {};

TEST_P(DosPatternTest, MatchesLikeDos) {
    EXPECT_EQ(MatchesDosPattern(GetParam().pattern, GetParam().name), GetParam().matches)
        << GetParam().pattern << " vs " << GetParam().name;
}

// "*" covers the name part only, so it fails "A.TXT" but matches "README", as "*." does. "AB*"
// fails "ABCDEFGH.X" because the extension must then be empty. A trailing "?" may match nothing
// ("FILE?.TXT" against "FILE.TXT"), and "*.*" matches ".".
INSTANTIATE_TEST_SUITE_P(Patterns, DosPatternTest,
                         testing::Values(PatternCase{"*.*", "A.TXT", true}, PatternCase{"*.*", "README", true},
                                         PatternCase{"*", "README", true}, PatternCase{"*", "A.TXT", false},
                                         PatternCase{"*.", "README", true}, PatternCase{"a?c.*", "ABC.X", true},
                                         PatternCase{"*.TXT", "A.TX", false}, PatternCase{"AB*", "ABCDEFGH.X", false},
                                         PatternCase{"AB*.X", "ABCDEFGH.X", true},
                                         PatternCase{"FILE?.TXT", "FILE.TXT", true}, PatternCase{"*.*", ".", true},
                                         PatternCase{"X.TXT", "Y.TXT", false}));

// Names that fit 8.3 come back upper-cased and ".." is kept. More than one dot, too long a name or
// extension, a space, a trailing dot or a leading dot gives std::nullopt.
TEST(DosShortNames, AreTheUpperCaseNamesThatFitEightDotThree) {
    EXPECT_EQ(DosShortName("readme.txt"), "README.TXT");
    EXPECT_EQ(DosShortName("Makefile"), "MAKEFILE");
    EXPECT_EQ(DosShortName(".."), "..");
    EXPECT_EQ(DosShortName("a.b.c"), std::nullopt);
    EXPECT_EQ(DosShortName("toolongname.txt"), std::nullopt);
    EXPECT_EQ(DosShortName("x.abcd"), std::nullopt);
    EXPECT_EQ(DosShortName("with space"), std::nullopt);
    EXPECT_EQ(DosShortName("file."), std::nullopt);
    EXPECT_EQ(DosShortName(".hidden"), std::nullopt);
}

} // namespace
} // namespace kestrel::dos
