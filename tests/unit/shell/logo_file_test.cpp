// KESTREL.SPF as the start-up logo reads it: the signature, the six bytes
// it skips, the palette's 6-bit levels, the picture, and what it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/logo_file.hpp"
#include "sys/heap_budget.hpp"
#include "unit/sys/file_test_support.hpp"

namespace kestrel::logo {
namespace {

using testing::TemporaryDirectory;
using testing::WriteFile;

// A file of `size` bytes: register i is (i mod 64, 63, 0) and the pixel at
// x, y is register (x + y) mod 256.
std::string SpfBytes(std::size_t size = kFileSize, char first = '\x03', char skipped = '\0') {
    // The buffer is made at least kFileSize long, so every palette and picture offset written
    // below exists. The final resize then cuts it down, so SpfBytes(4) keeps only the first byte
    // and "SPF".
    std::string bytes(std::max(size, kFileSize), '\0');
    bytes[0] = first;
    bytes[1] = 'S';
    bytes[2] = 'P';
    bytes[3] = 'F';
    // Bytes 4 to 9 are the six the reader skips; the 0xFF case shows their values are never
    // checked.
    for (std::size_t i = 4; i < 10; ++i) bytes[i] = skipped;
    for (std::size_t i = 0; i < 256; ++i) {
        // 256 registers of three bytes each start at offset 10 and end at 778, where the picture
        // begins. Blue stays zero from the initial fill.
        bytes[10 + i * 3] = static_cast<char>(i % 64);
        bytes[10 + i * 3 + 1] = 63;
    }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            bytes[778 + static_cast<std::size_t>(y * kWidth + x)] = static_cast<char>(x + y);
    // Only reached when size exceeds kFileSize: the trailing bytes are 0x7F, so they are told
    // apart from picture data.
    for (std::size_t i = kFileSize; i < bytes.size(); ++i) bytes[i] = '\x7F';
    bytes.resize(size);
    return bytes;
}

TEST(LogoFileTest, ReadsWhatAVgaWouldBeLoadedWithAndRefusesTheRest) {
    const struct {
        const char* name;
        std::string bytes;
        bool read;
    } cases[] = {
        {"exactly the picture", SpfBytes(), true},
        {"bytes after the picture", SpfBytes(kFileSize + 1000), true},
        {"any six bytes after the signature", SpfBytes(kFileSize, '\x03', '\xFF'), true},
        {"signature of length 4", SpfBytes(kFileSize, '\x04'), false},
        {"one picture byte short", SpfBytes(10 + 768 + 63999), false},
        {"only a signature", SpfBytes(4), false},
        {"empty", std::string(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = ReadLogoPicture(c.bytes);
        ASSERT_EQ(picture.has_value(), c.read);
        if (!picture) continue;
        const term::Palette palette = picture->Palette();
        // DAC levels of six bits become eight: 63 is full, 32 is 130.
        EXPECT_EQ(palette[32], (term::Rgb{130, 255, 0}));
        // Register 255 has red level 255 mod 64 = 63, full, so red and green are both 255.
        EXPECT_EQ(palette[255], (term::Rgb{255, 255, 0}));
        const term::IndexedPicture view = picture->View(palette);
        EXPECT_EQ(view.width, 320);
        EXPECT_EQ(view.height, 200);
        EXPECT_EQ(view.At(0, 0), 0);
        // 319 + 199 = 518, and as a byte that is 6, the value the generator stored.
        EXPECT_EQ(view.At(319, 199), static_cast<uint8_t>(319 + 199));
        EXPECT_EQ(view.At(100, 7), 107);
    }
}

TEST(LogoFileTest, NoRoomInTheHeapBudgetForTheTwoBlocksIsNoPicture) {
    const std::string bytes = SpfBytes();
    // The limit is what is already in use plus room for the picture alone, so reading must fail
    // once the palette needs its block too.
    SetHeapLimitForTests(static_cast<std::size_t>(HeapLimit() - MemAvail()) + kPictureSize);
    EXPECT_FALSE(ReadLogoPicture(bytes).has_value());
    ResetHeapLimit();
    // Use is measured after the reset, so later comparisons are against this baseline.
    const auto reserved = HeapLimit() - MemAvail();
    {
        const auto picture = ReadLogoPicture(bytes);
        ASSERT_TRUE(picture.has_value());
        // While the picture lives, both of its blocks are charged to the budget.
        EXPECT_EQ(HeapLimit() - MemAvail(), reserved + static_cast<int>(kPaletteSize + kPictureSize));
    }
    // Leaving the scope must hand both blocks back.
    EXPECT_EQ(HeapLimit() - MemAvail(), reserved);
}

TEST(LogoFileTest, LoadsFromAFileAndNothingFromWhatIsNone) {
    TemporaryDirectory dir;
    WriteFile(dir.File("KESTREL.SPF"), SpfBytes(kFileSize + 5));
    WriteFile(dir.File("SHORT.SPF"), SpfBytes(kFileSize - 1));
    EXPECT_TRUE(LoadLogoPicture(dir.File("KESTREL.SPF")).has_value());
    EXPECT_FALSE(LoadLogoPicture(dir.File("SHORT.SPF")).has_value());
    EXPECT_FALSE(LoadLogoPicture(dir.File("ABSENT.SPF")).has_value());
    // A directory path gives no picture, the same as a missing file.
    EXPECT_FALSE(LoadLogoPicture(dir.Path()).has_value());
}

} // namespace
} // namespace kestrel::logo
