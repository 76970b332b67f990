/*
 * Tests the split of a path into its directory (with its trailing slash), its name, the name
 * without its extension, and the extension with its dot, along with ChangeExtension, which builds
 * on that split.
 */
#include "sys/paths.hpp"

#include "unit/sys/printable_text.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct PathCase {
    std::string_view path;
    std::string_view directory;
    std::string_view name;
    std::string_view baseName;
    std::string_view extension;

    friend void PrintTo(const PathCase& c, std::ostream* out) { *out << testing::Printable(c.path); }
};

class PathPartsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathPartsTest, SplitsThePath) {
    const auto& c = GetParam();
    EXPECT_EQ(DirectoryPart(c.path), c.directory);
    EXPECT_EQ(NamePart(c.path), c.name);
    EXPECT_EQ(BaseNamePart(c.path), c.baseName);
    EXPECT_EQ(ExtensionPart(c.path), c.extension);
}

// Only the last dot of the name starts the extension: a dot in the directory does not count,
// ".profile" is all extension with an empty base name, and a trailing dot is an extension of its
// own. A path that ends in a slash has an empty name.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathPartsTest,
    ::testing::Values(PathCase{"/opt/kestrel/KESTREL.INI", "/opt/kestrel/", "KESTREL.INI", "KESTREL", ".INI"},
                      PathCase{"KESTREL.INI", "", "KESTREL.INI", "KESTREL", ".INI"},
                      PathCase{"/work/a.b/file", "/work/a.b/", "file", "file", ""},
                      PathCase{"/work/archive.tar.gz", "/work/", "archive.tar.gz", "archive.tar", ".gz"},
                      PathCase{"/work/dir/", "/work/dir/", "", "", ""}, PathCase{"/", "/", "", "", ""},
                      PathCase{"", "", "", "", ""},
                      PathCase{"/home/u/.profile", "/home/u/", ".profile", "", ".profile"},
                      PathCase{"trailing.", "", "trailing.", "trailing", "."}));

// The extension is replaced when there is one and added when there is none, a dot in the directory
// is ignored, and an empty extension simply removes the old one.
TEST(ChangeExtensionTest, ReplacesOrAddsTheExtension) {
    EXPECT_EQ(ChangeExtension("/opt/k/KESTREL.INI", ".TMP"), "/opt/k/KESTREL.TMP");
    EXPECT_EQ(ChangeExtension("/opt/k.d/KESTREL", ".TMP"), "/opt/k.d/KESTREL.TMP");
    EXPECT_EQ(ChangeExtension("/opt/k/hello.asm", ".BAK"), "/opt/k/hello.BAK");
    EXPECT_EQ(ChangeExtension("/opt/k/hello.asm", ""), "/opt/k/hello");
}

} // namespace
} // namespace kestrel
