#include <gtest/gtest.h>

#include <string>

#include "tv/text/name_text.hpp"

namespace tv::test {
namespace {

struct NameCase {
    const char* path;  // UTF-8, as on disk
    const char* shown; // CP437, as the screen shows it
};

TEST(NameTextTest, OnDiskNamesAreShownInCp437) {
    const NameCase cases[] = {
        {"boot.asm", "boot.asm"},
        {"gr\xC3\xBC\xC3\x9F"
         "e.asm",
         "gr\x81\xE1"
         "e.asm"},                                                        // grüße.asm
        {"/home/J\xC3\xA9r\xC3\xB4me/a.asm", "/home/J\x82r\x93me/a.asm"}, // Jérôme
        {"\xE2\x95\x90.asm", "\xCD.asm"},                                 // a box-drawing glyph
        {"\xE6\x97\xA5\xE6\x9C\xAC.asm", "\xFE\xFE.asm"},                 // CJK: no glyph
        {"\xF0\x9F\x98\x80.asm", "\xFE.asm"},                             // emoji: no glyph
        {"\xCE\xB2.asm", "\xFE.asm"},                                     // beta would read back as the sharp s
        {"caf\xE9.asm", "caf\xFE.asm"},                                   // Latin-1 bytes are not UTF-8
        {"a\x7F"
         "b",
         "a\xFE"
         "b"},                  // a control character
        {"end\xC3", "end\xFE"}, // a character cut short
    };
    for (const NameCase& c : cases) EXPECT_EQ(ShownName(c.path), c.shown) << c.path;
}

TEST(NameTextTest, TypedTextNamesTheFileItShows) {
    const NameCase cases[] = {
        {"boot.asm", "boot.asm"},
        {"gr\xC3\xBC\xC3\x9F"
         "e.asm",
         "gr\x81\xE1"
         "e.asm"},
        {"pr\xC3\xBC"
         "fung.asm",
         "pr\x81"
         "fung.asm"},
        {"/tmp/\xC3\x84/x", "/tmp/\x8E/x"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(PathOfText(c.shown), c.path) << c.shown;
}

TEST(NameTextTest, EveryGlyphComesBackThroughAPath) {
    for (int byte = 1; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        EXPECT_EQ(ShownName(PathOfText(text)), text) << byte;
    }
}

} // namespace
} // namespace tv::test
