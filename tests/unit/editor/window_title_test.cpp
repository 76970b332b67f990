// Edit window titles relative to the current directory.

#include <gtest/gtest.h>

#include "editor/window_title.hpp"

namespace kestrel::test {
namespace {

// name labels the generated test. maxSize is the room for the title in characters, and title is
// the exact string expected.
struct TitleCase {
    const char* name;
    const char* fileName;
    const char* currentDir;
    int maxSize;
    const char* title;
};

class WindowTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(WindowTitleTest, Shortens) {
    const TitleCase& c = GetParam();
    EXPECT_EQ(SourceWindowTitle(c.fileName, c.currentDir, c.maxSize), c.title);
}

// Traced from the rows: a file in the current directory shows its bare name. Elsewhere, the whole
// path shows if it fits; at 20 the 20-character path fills the room exactly. TooLong at 24 gives
// "/..." plus "/src/prog.asm", 17 characters, since adding "/kestrel" would make 25. TooLongWider
// stops at 25 because adding "/projects" would make 34. When no such tail fits, the name's first
// maxSize characters are kept, as "prog.a" at 6.
INSTANTIATE_TEST_SUITE_P(
    Titles, WindowTitleTest,
    ::testing::Values(TitleCase{"InTheCurrentDirectory", "/home/u/src/prog.asm", "/home/u/src", 70, "prog.asm"},
                      TitleCase{"CurrentDirectoryWithSlash", "/home/u/src/prog.asm", "/home/u/src/", 70, "prog.asm"},
                      TitleCase{"Root", "/prog.asm", "/", 70, "prog.asm"},
                      TitleCase{"ElsewhereFits", "/home/u/src/prog.asm", "/tmp", 70, "/home/u/src/prog.asm"},
                      TitleCase{"Subdirectory", "/home/u/src/prog.asm", "/home/u", 70, "/home/u/src/prog.asm"},
                      TitleCase{"ExactlyFits", "/home/u/src/prog.asm", "/tmp", 20, "/home/u/src/prog.asm"},
                      // Root, dots, and the tail from a separator: never longer than the room.
                      TitleCase{"TooLong", "/home/user/projects/kestrel/src/prog.asm", "/tmp", 24, "/.../src/prog.asm"},
                      TitleCase{"TooLongWider", "/home/user/projects/kestrel/src/prog.asm", "/tmp", 32,
                                "/.../kestrel/src/prog.asm"},
                      TitleCase{"NarrowFrame", "/home/user/projects/kestrel/src/prog.asm", "/tmp", 6, "prog.a"},
                      TitleCase{"NoSeparatorInTheTail", "/home/user/projects/kestrel/averyveryverylongname.asm", "/tmp",
                                22, "averyveryverylongname."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::test
