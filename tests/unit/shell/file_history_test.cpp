/*
 * ShortenPath keeps paths up to 21 characters whole. A longer path becomes "/.." followed by the
 * tail that starts at the earliest separator with at most 21 characters after it. With no
 * separator in that span, the tail is the file name alone. UpdateFileHistory brings an opened file
 * to the first slot and returns whether the list changed. BuildReopenItems builds a linked list of
 * menu items from the filled slots, numbered from 1.
 */
#include <gtest/gtest.h>

#include "shell/file_history.hpp"

namespace kestrel {
namespace {

struct ShortenCase {
    const char* path;
    const char* shown;
};

class ShortenPathTest : public ::testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenPathTest, KeepsRootDotsAndATailFromASeparator) {
    EXPECT_EQ(ShortenPath(GetParam().path), GetParam().shown);
}

// The hello.asm case keeps "asm/tests/hello.asm", 19 characters, because the text after the
// separator before projects would be 28. In the defghijklmnop case, "abc/defghijklmnop.asm" is
// exactly 21 characters. The relative name, with no separator at all, stays whole at 34
// characters.
INSTANTIATE_TEST_SUITE_P(
    Paths, ShortenPathTest,
    ::testing::Values(ShortenCase{"/home/a/ABC.ASM", "/home/a/ABC.ASM"},             // 15: whole
                      ShortenCase{"/home/ab/ABC.ASM", "/home/ab/ABC.ASM"},           // 16: whole
                      ShortenCase{"/home/abcdefg/ABC.ASM", "/home/abcdefg/ABC.ASM"}, // 21: whole
                      ShortenCase{"/home/user/projects/asm/tests/hello.asm", "/../asm/tests/hello.asm"},
                      ShortenCase{"/nasm/work/source/demo/test.asm", "/../source/demo/test.asm"},
                      // A separator exactly 21 characters from the end starts the tail.
                      ShortenCase{"/1234567/abc/defghijklmnop.asm", "/../abc/defghijklmnop.asm"},
                      // No separator in the last 21 characters: the file name alone.
                      ShortenCase{"/a/a_very_long_file_name_indeed.asm", "/../a_very_long_file_name_indeed.asm"},
                      ShortenCase{"relative_without_any_separator.asm", "relative_without_any_separator.asm"}));

TEST(ShortenPathTest, ResultIsNeverLongerThanTheTailBound) {
    const std::string longPath = "/" + std::string(200, 'd') + "/sub/dir/file.asm";
    const std::string shown = ShortenPath(longPath);
    // Only "sub/dir/file.asm" follows "/..", however long the leading directory is.
    EXPECT_EQ(shown, "/../sub/dir/file.asm");
}

// Fills slots from 0 in order. Slots not given stay default, as in FileHistory{}.
FileHistory H(std::initializer_list<const char*> entries) {
    FileHistory h;
    size_t i = 0;
    for (const char* e : entries) h[i++] = e;
    return h;
}

TEST(FileHistoryTest, ThirdEntryChangesPlacesWithTheFirst) {
    FileHistory h = H({"a", "b", "c", "d", "e"});
    EXPECT_TRUE(UpdateFileHistory(h, "c"));
    // c and a trade places while b, d and e stay where they are.
    EXPECT_EQ(h, H({"c", "b", "a", "d", "e"}));
}

TEST(FileHistoryTest, SixthFileDropsTheOldest) {
    FileHistory h = H({"a", "b", "c", "d", "e"});
    EXPECT_TRUE(UpdateFileHistory(h, "f"));
    // The new file goes first, the others move down one slot and the fifth, e, is dropped.
    EXPECT_EQ(h, H({"f", "a", "b", "c", "d"}));
}

TEST(FileHistoryTest, FirstEntryChangesNothing) {
    FileHistory h = H({"a", "b"});
    // Reopening the first entry returns false and leaves the list as it was.
    EXPECT_FALSE(UpdateFileHistory(h, "a"));
    EXPECT_EQ(h, H({"a", "b"}));
}

TEST(FileHistoryTest, NewFileOnAShortListGoesFirst) {
    FileHistory h = H({"a", "b"});
    EXPECT_TRUE(UpdateFileHistory(h, "x"));
    EXPECT_EQ(h, H({"x", "a", "b"}));
}

TEST(FileHistoryTest, LetterCaseMatters) {
    FileHistory h = H({"a.asm", "A.ASM"});
    EXPECT_TRUE(UpdateFileHistory(h, "A.ASM"));
    // Names are compared exactly, so A.ASM is not a.asm. It trades places with the first entry.
    EXPECT_EQ(h, H({"A.ASM", "a.asm"}));
}

TEST(FileHistoryTest, ReopenItemsNumberTheEntries) {
    auto items = BuildReopenItems(H({"/x/one.asm", "/x/two.asm"}));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Name, "~1~. /x/one.asm");
    // Commands run 1030, 1031, and so on, one per entry. Help contexts start at 1060.
    EXPECT_EQ(items->Command, 1030);
    EXPECT_EQ(items->HelpCtx, 1060);
    ASSERT_NE(items->Next, nullptr);
    EXPECT_EQ(items->Next->Name, "~2~. /x/two.asm");
    EXPECT_EQ(items->Next->Command, 1031);
    EXPECT_EQ(items->Next->Next, nullptr);
    // An empty history builds no items at all.
    EXPECT_EQ(BuildReopenItems(FileHistory{}), nullptr);
}

TEST(FileHistoryTest, ATildeInANameIsShownNotTakenForAHotKey) {
    auto items = BuildReopenItems(H({"/x/a~b.asm"}));
    ASSERT_NE(items, nullptr);
    // A tilde in the path is doubled, so only the number between single tildes becomes the hot
    // key.
    EXPECT_EQ(items->Name, "~1~. /x/a~~b.asm");
}

} // namespace
} // namespace kestrel
