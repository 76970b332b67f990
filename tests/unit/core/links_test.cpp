/*
 * Checks two process-wide settings. FileHistorySlot's Scope installs a FileHistoryLink and puts
 * back the link that was there before when it ends. The program directory is the platform's
 * GetProgramDir unless a ProgramDirectoryScope points it at a string the caller owns.
 */
#include "core/file_history_link.hpp"
#include "core/program_directory.hpp"
#include "sys/program_dir.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel {
namespace {

// Records each path given to RememberFile, so the test can see which of the nested links received
// it.
struct RecordingHistory : FileHistoryLink {
    void RememberFile(const std::string& path) override { files.push_back(path); }
    std::vector<std::string> files;
};

TEST(LinkSlotTest, AnEmptySlotLeavesTheCallerWithoutALink) { EXPECT_EQ(FileHistorySlot::Current(), nullptr); }

TEST(LinkSlotTest, ScopesNestAndEachPutsBackTheOneBefore) {
    RecordingHistory outer;
    RecordingHistory inner;
    {
        FileHistorySlot::Scope a(outer);
        {
            FileHistorySlot::Scope b(inner);
            // Inside both scopes the inner link is current. Once b ends, the outer link is current
            // again.
            FileHistorySlot::Current()->RememberFile("x.asm");
        }
        FileHistorySlot::Current()->RememberFile("y.asm");
    }
    EXPECT_EQ(FileHistorySlot::Current(), nullptr);
    EXPECT_EQ(inner.files, std::vector<std::string>{"x.asm"});
    EXPECT_EQ(outer.files, std::vector<std::string>{"y.asm"});
}

TEST(ProgramDirectoryTest, WithoutAnApplicationItIsThePlatformsAndAScopeOverridesIt) {
    EXPECT_EQ(ProgramDirectory(), GetProgramDir());
    std::string directory = "/first/";
    {
        ProgramDirectoryScope scope(directory);
        // SettingsPath is the program directory followed directly by KESTREL.INI. The trailing
        // slash in "/first/" supplies the separator.
        EXPECT_EQ(SettingsPath(), "/first/KESTREL.INI");
        // Read where it stands: the owner may change it.
        directory = "/second/";
        EXPECT_EQ(ProgramDirectory(), "/second/");
    }
    EXPECT_EQ(ProgramDirectory(), GetProgramDir());
}

} // namespace
} // namespace kestrel
