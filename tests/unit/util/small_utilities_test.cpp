/*
 * Tests three small utilities. FileExists is checked against a temporary directory holding a
 * normal file, an empty file, a FIFO and the directory itself, and against names that are missing,
 * have the wrong case, lead through a file, or are empty. SecondsOfDay is checked against a fixed
 * clock installed for the test. MinLong and MaxLong are checked on ordered, reversed, equal and
 * extreme 32-bit pairs.
 */
#include "util/file_exists.hpp"
#include "util/min_max.hpp"
#include "util/seconds_of_day.hpp"

#include "sys/clock.hpp"
#include "unit/sys/file_test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <sys/stat.h>

namespace kestrel {
namespace {

using testing::TemporaryDirectory;
using testing::WriteFile;

TEST(FileExistsTest, IsTrueOnlyForSomethingReadableThatIsNoDirectory) {
    TemporaryDirectory dir;
    WriteFile(dir.File("HELLO.ASM"), "org 100h\r\n");
    WriteFile(dir.File("EMPTY.ASM"), "");
    ::mkfifo(dir.File("pipe").c_str(), 0600);
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {dir.File("HELLO.ASM"), true},
        {dir.File("EMPTY.ASM"), true},
        {dir.File("hello.asm"), false}, // names are case-sensitive
        {dir.File("MISSING.ASM"), false},
        {dir.File("HELLO.ASM/x"), false},
        {dir.Path(), false},
        {dir.File("pipe"), true}, // answers without waiting for a writer
        {"", false},
    };
    // The path is streamed with each failure so the row that broke can be identified.
    for (const auto& c : cases) EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
}

TEST(FileExistsTest, AnEmptyNameIsFalseEvenThoughTheCurrentDirectoryOpens) {
    // This first confirms that "." is a directory, so the false result below cannot come from a
    // missing current directory.
    EXPECT_TRUE(std::filesystem::is_directory("."));
    EXPECT_FALSE(FileExists(""));
}

TEST(SecondsOfDayTest, CountsSecondsSinceMidnightIgnoringHundredths) {
    FixedClock clock;
    // For as long as the guard lives, SecondsOfDay reads this FixedClock, and SetTime controls
    // what it returns.
    ScopedClockSource guard{clock};
    const struct {
        TimeOfDay time;
        std::int32_t seconds;
    } cases[] = {
        {{1, 2, 3, 0}, 3600 + 120 + 3}, {{0, 0, 0, 0}, 0},         {{0, 0, 0, 99}, 0},
        {{12, 0, 0, 50}, 43200},        {{23, 59, 59, 99}, 86399},
    };
    // The fourth field, hundredths, is dropped. For example, {23, 59, 59, 99} gives 23*3600 +
    // 59*60 + 59 = 86399, and {0, 0, 0, 99} still gives 0.
    for (const auto& c : cases) {
        clock.SetTime(c.time);
        EXPECT_EQ(SecondsOfDay(), c.seconds);
    }
}

TEST(MinMaxLongTest, PickTheSmallerAndTheLarger) {
    const struct {
        std::int32_t a;
        std::int32_t b;
        std::int32_t min;
        std::int32_t max;
    } cases[] = {
        {1, 2, 1, 2},
        {2, 1, 1, 2},
        {-5, 3, -5, 3},
        {7, 7, 7, 7},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
         std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
    };
    // The last row pairs the int32 minimum with the maximum, so both functions are checked across
    // the full range of the type.
    for (const auto& c : cases) {
        EXPECT_EQ(MinLong(c.a, c.b), c.min);
        EXPECT_EQ(MaxLong(c.a, c.b), c.max);
    }
}

} // namespace
} // namespace kestrel
