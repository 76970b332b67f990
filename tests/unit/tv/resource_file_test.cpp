/*
 * Checks the resource file format end to end: TResourceWriter stores named string lists in an
 * image or on disk, and TResourceFile reads them back from memory or from a path. The damage tests
 * start from GoodImage, alter bytes at offsets given by the layout constants, then check the
 * status after opening and after asking for "HINTS". Errors in the header or index show at open,
 * while errors inside an object show only when it is read. Once a read fails, the status stays set
 * and further reads give nothing until Reset. The writer's tests check which names it refuses and
 * how it reports failed writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "tv/resources/crc32.hpp"
#include "tv/resources/resource_file.hpp"
#include "tv/resources/resource_writer.hpp"
#include "tv/resources/string_list_maker.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using tv::TResourceFile;
using tv::TResourceWriter;
using tv::TStringList;

// Each pair goes into the maker in turn, and Make returns the finished list.
TStringList MakeList(std::initializer_list<std::pair<std::uint16_t, const char*>> entries) {
    tv::TStrListMaker maker;
    for (const auto& [key, text] : entries) maker.Put(key, text);
    return maker.Make();
}

// Built once, on first use, and shared by every test. It is the reference that lists read back are
// compared to with ==.
const TStringList& Hints() {
    static const TStringList list = MakeList({{1000, "File menu"}, {1020, "Open a file"}, {3700, "Edit"}});
    return list;
}

const TStringList& Others() {
    static const TStringList list = MakeList({{1, "one"}});
    return list;
}

// Header 16 bytes; index entries: name length, name, type 2, offset 4,
// length 4, CRC 4. "HINTS" is the first entry, "OTHER" the second.
constexpr std::size_t kCountAt = 10;
// Offset of the 32-bit total image size, which FixSize rewrites after a test changes the image
// length.
constexpr std::size_t kSizeAt = 12;
constexpr std::size_t kFirstEntryAt = 16;
// With five-letter names the offsets come to: name 17, type 22, offset 24, length 28, CRC 32.
constexpr std::size_t kFirstNameAt = kFirstEntryAt + 1;
constexpr std::size_t kFirstTypeAt = kFirstNameAt + 5;
constexpr std::size_t kFirstOffsetAt = kFirstTypeAt + 2;
constexpr std::size_t kFirstLengthAt = kFirstOffsetAt + 4;
constexpr std::size_t kFirstCrcAt = kFirstLengthAt + 4;
// Past the 4-byte CRC and the second entry's one-byte name length: 32 + 4 + 1 = 37.
constexpr std::size_t kSecondNameAt = kFirstCrcAt + 4 + 1;
// 14 = type 2 + offset 4 + length 4 + CRC 4, so the index ends at 37 + 5 + 14 = 56.
constexpr std::size_t kIndexEnd = kSecondNameAt + 5 + 14;

Bytes GoodImage() {
    TResourceWriter writer;
    // EXPECT_TRUE only records a failure, so a refused Put still returns an image for the test to
    // use.
    EXPECT_TRUE(writer.Put("HINTS", Hints()));
    EXPECT_TRUE(writer.Put("OTHER", Others()));
    return writer.Image();
}

std::uint32_t U32At(const Bytes& image, std::size_t at) {
    // Little-endian. The top byte is widened to uint32 before the shift, because a uint8 promotes
    // to int, and shifting a value of 0x80 or more left by 24 would overflow it.
    return image[at] | image[at + 1] << 8 | image[at + 2] << 16 | std::uint32_t{image[at + 3]} << 24;
}

void SetU16(Bytes& image, std::size_t at, std::uint16_t value) {
    image[at] = static_cast<std::uint8_t>(value);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Little-endian, low half first, built on SetU16.
void SetU32(Bytes& image, std::size_t at, std::uint32_t value) {
    SetU16(image, at, static_cast<std::uint16_t>(value));
    SetU16(image, at + 2, static_cast<std::uint16_t>(value >> 16));
}

void FixSize(Bytes& image) { SetU32(image, kSizeAt, static_cast<std::uint32_t>(image.size())); }

// Recomputes the first object's checksum, so that only the change meant by a
// test case stands out.
void FixFirstCrc(Bytes& image) {
    const auto bytes = std::span(image).subspan(U32At(image, kFirstOffsetAt), U32At(image, kFirstLengthAt));
    SetU32(image, kFirstCrcAt, tv::Crc32(bytes));
}

class ResourceFileOnDisk : public testing::Test {
protected:
    // The directory name includes the process id and the test name, so concurrent runs and
    // separate tests never share files. Leftovers from an earlier run are removed first, and the
    // destructor removes the directory again.
    ResourceFileOnDisk()
        : dir_(fs::temp_directory_path() / ("kestrel-resource-test-" + std::to_string(getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ResourceFileOnDisk() override { fs::remove_all(dir_); }

    fs::path Path(const char* name) const { return dir_ / name; }

    void WriteFile(const fs::path& path, const Bytes& bytes) const {
        std::ofstream out(path, std::ios::binary);
        // The file is opened in binary mode, so the bytes are written unchanged; write failures
        // are not checked.
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    fs::path dir_;
};

TEST(ResourceFile, ReadsBackWhatTheWriterStored) {
    auto file = TResourceFile::FromImage(GoodImage());
    ASSERT_EQ(file.Status(), tv::stOk);
    ASSERT_EQ(file.Count(), 2u);
    EXPECT_EQ(file.KeyAt(0), "HINTS");
    EXPECT_EQ(file.KeyAt(1), "OTHER");
    // An index past the last entry gives an empty name rather than an error.
    EXPECT_EQ(file.KeyAt(2), "");

    const auto hints = file.GetStringList("HINTS");
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(*hints, Hints());
    EXPECT_EQ(hints->Get(1020), "Open a file");
    const auto others = file.GetStringList("OTHER");
    ASSERT_NE(others, nullptr);
    EXPECT_EQ(*others, Others());
    EXPECT_EQ(file.Status(), tv::stOk);
}

TEST(ResourceFile, MissingNameGivesNoListAndNoError) {
    auto file = TResourceFile::FromImage(GoodImage());
    EXPECT_EQ(file.GetStringList("hints"), nullptr); // names are exact
    EXPECT_EQ(file.GetStringList(""), nullptr);
    EXPECT_EQ(file.Status(), tv::stOk);
}

TEST(ResourceFile, EmptyFileOfTheWriterHasNoObjects) {
    auto file = TResourceFile::FromImage(TResourceWriter().Image());
    EXPECT_EQ(file.Status(), tv::stOk);
    EXPECT_EQ(file.Count(), 0u);
    EXPECT_EQ(file.GetStringList("HINTS"), nullptr);
}

TEST_F(ResourceFileOnDisk, RoundTripThroughADiskFile) {
    TResourceWriter writer;
    ASSERT_TRUE(writer.Put("HINTS", Hints()));
    ASSERT_TRUE(writer.WriteTo(Path("KESTREL.RES")));
    EXPECT_EQ(writer.Status(), tv::stOk);
    // No side file with the .tmp suffix is left next to the target after a successful write.
    EXPECT_FALSE(fs::exists(Path("KESTREL.RES.tmp")));

    TResourceFile file(Path("KESTREL.RES"));
    ASSERT_EQ(file.Status(), tv::stOk);
    const auto hints = file.GetStringList("HINTS");
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(*hints, Hints());
}

TEST_F(ResourceFileOnDisk, WriteReplacesAnOlderFile) {
    // A 100-byte file of 0xAA is not a valid resource file, and WriteTo must replace it entirely.
    WriteFile(Path("KESTREL.RES"), Bytes(100, 0xAA));
    TResourceWriter writer;
    writer.Put("HINTS", Hints());
    ASSERT_TRUE(writer.WriteTo(Path("KESTREL.RES")));
    EXPECT_EQ(TResourceFile(Path("KESTREL.RES")).Status(), tv::stOk);
}

TEST_F(ResourceFileOnDisk, MissingFileOrDirectoryGivesInitError) {
    // An empty path fails the same way as a missing file.
    for (const fs::path& path : {Path("MISSING.RES"), Path("")}) {
        TResourceFile file(path);
        EXPECT_EQ(file.Status(), tv::stInitError) << path;
        EXPECT_EQ(file.GetStringList("HINTS"), nullptr);
        // Reset clears the status but opens nothing, so the next lookup still finds no list.
        file.Reset();
        EXPECT_EQ(file.Status(), tv::stOk);
        EXPECT_EQ(file.GetStringList("HINTS"), nullptr); // still nothing to read
    }
}

TEST_F(ResourceFileOnDisk, CorruptDiskFileGivesItsStatus) {
    auto image = GoodImage();
    image.resize(image.size() - 1);
    WriteFile(Path("KESTREL.RES"), image);
    // The same one-byte cut as the "last byte missing" case below, but read from disk; it gives
    // the same read error.
    EXPECT_EQ(TResourceFile(Path("KESTREL.RES")).Status(), tv::stReadError);
}

struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
    // openStatus is the status right after FromImage, and getStatus is the status after the failed
    // lookup of "HINTS".
    int openStatus; // after opening
    int getStatus;  // after asking for "HINTS"
};

// gtest prints only the description, since a std::function member cannot be printed usefully.
void PrintTo(const Damage& param, std::ostream* os) { *os << param.what; }

class ResourceFileDamage : public testing::TestWithParam<Damage> {};

TEST_P(ResourceFileDamage, GivesTheRightStatusAndNoList) {
    auto image = GoodImage();
    GetParam().apply(image);
    auto file = TResourceFile::FromImage(std::move(image));
    EXPECT_EQ(file.Status(), GetParam().openStatus);
    // Whatever the damage, no list may come back, even when the damaged object is "OTHER" or the
    // header.
    EXPECT_EQ(file.GetStringList("HINTS"), nullptr);
    EXPECT_EQ(file.Status(), GetParam().getStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ResourceFileDamage,
    testing::Values(
        Damage{"empty file", [](Bytes& b) { b.clear(); }, tv::stReadError, tv::stReadError},
        Damage{"header cut short", [](Bytes& b) { b.resize(15); }, tv::stReadError, tv::stReadError},
        Damage{"wrong magic", [](Bytes& b) { b[0] = 'X'; }, tv::stInitError, tv::stInitError},
        Damage{"line ends converted",
               [](Bytes& b) {
                   // Removing byte 4 shifts every later byte down by one. Fixing the size leaves
                   // the shifted header fields as the only fault, and opening reports stInitError.
                   b.erase(b.begin() + 4);
                   FixSize(b);
               },
               tv::stInitError, tv::stInitError},
        Damage{"newer version", [](Bytes& b) { SetU16(b, 8, 2); }, tv::stInitError, tv::stInitError},
        Damage{"last byte missing", [](Bytes& b) { b.pop_back(); }, tv::stReadError, tv::stReadError},
        Damage{"cut inside the index",
               [](Bytes& b) {
                   // Cutting at offset 32 leaves the first entry without its CRC. The size is
                   // fixed to match the shorter image, so it is the short index that gives
                   // stReadError.
                   b.resize(kFirstCrcAt);
                   FixSize(b);
               },
               tv::stReadError, tv::stReadError},
        Damage{"more entries than the index holds", [](Bytes& b) { SetU16(b, kCountAt, 0xFFFF); }, tv::stReadError,
               tv::stReadError},
        Damage{"bytes after the end", [](Bytes& b) { b.push_back(0); }, tv::stGetError, tv::stGetError},
        Damage{"empty name", [](Bytes& b) { b[kFirstEntryAt] = 0; }, tv::stGetError, tv::stGetError},
        Damage{"name with a blank", [](Bytes& b) { b[kFirstNameAt + 2] = ' '; }, tv::stGetError, tv::stGetError},
        Damage{"name not ASCII", [](Bytes& b) { b[kFirstNameAt] = 0xC8; }, tv::stGetError, tv::stGetError},
        Damage{"name used twice", [](Bytes& b) { std::copy_n(b.begin() + kFirstNameAt, 5, b.begin() + kSecondNameAt); },
               tv::stGetError, tv::stGetError},
        Damage{"object inside the index", [](Bytes& b) { SetU32(b, kFirstOffsetAt, kIndexEnd - 1); }, tv::stGetError,
               tv::stGetError},
        Damage{"object past the end",
               [](Bytes& b) { SetU32(b, kFirstOffsetAt, static_cast<std::uint32_t>(b.size()) + 1); }, tv::stReadError,
               tv::stReadError},
        Damage{"length past the end", [](Bytes& b) { SetU32(b, kFirstLengthAt, static_cast<std::uint32_t>(b.size())); },
               tv::stReadError, tv::stReadError},
        Damage{"offset and length wrap around",
               [](Bytes& b) {
                   // 0xFFFFFFF0 + 0x20 = 0x100000010, which wraps to 0x10 in 32 bits. That falls
                   // inside the image, yet the case expects stReadError.
                   SetU32(b, kFirstOffsetAt, 0xFFFFFFF0u);
                   SetU32(b, kFirstLengthAt, 0x20);
               },
               tv::stReadError, tv::stReadError},
        // Damage inside an object shows only when the object is read.
        Damage{"unknown type", [](Bytes& b) { SetU16(b, kFirstTypeAt, 77); }, tv::stOk, tv::stGetError},
        Damage{"text byte changed", [](Bytes& b) { b[U32At(b, kFirstOffsetAt) + 8] ^= 0x20; }, tv::stOk,
               tv::stGetError},
        Damage{"checksum wrong", [](Bytes& b) { b[kFirstCrcAt] ^= 1; }, tv::stOk, tv::stGetError},
        Damage{"list count too big",
               [](Bytes& b) {
                   // The object's first byte is raised by one, matching the case's description as
                   // the list count. The CRC is recomputed so that only the count disagrees with
                   // the data.
                   b[U32At(b, kFirstOffsetAt)] += 1;
                   FixFirstCrc(b);
               },
               tv::stOk, tv::stGetError},
        Damage{"list shorter than its index entry",
               [](Bytes& b) {
                   // The CRC is recomputed over the shortened span, so the checksum matches and
                   // only the list's own contents can reveal the missing byte.
                   SetU32(b, kFirstLengthAt, U32At(b, kFirstLengthAt) - 1);
                   FixFirstCrc(b);
               },
               tv::stOk, tv::stGetError}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Blanks in the descriptions become underscores, because gtest test names may not contain
        // spaces.
        std::ranges::replace(name, ' ', '_');
        return name;
    });

TEST(ResourceFile, AfterAnErrorNothingIsReadUntilReset) {
    auto image = GoodImage();
    // Type 77 breaks only "HINTS". Reading it sets stGetError, after which even the intact "OTHER"
    // gives nothing until Reset.
    SetU16(image, kFirstTypeAt, 77);
    auto file = TResourceFile::FromImage(std::move(image));
    EXPECT_EQ(file.GetStringList("HINTS"), nullptr);
    EXPECT_EQ(file.Status(), tv::stGetError);
    EXPECT_EQ(file.GetStringList("OTHER"), nullptr);

    file.Reset();
    const auto others = file.GetStringList("OTHER");
    ASSERT_NE(others, nullptr);
    EXPECT_EQ(*others, Others());
}

// Whatever single byte is damaged or wherever the file is cut, the reader
// stays inside the image and never hands out a list that differs from the one
// written.
TEST(ResourceFile, NoDamageYieldsAWrongList) {
    const auto good = GoodImage();
    // A lookup may fail, but any list it does return must equal the one written under that name.
    auto check = [](Bytes image) {
        auto file = TResourceFile::FromImage(std::move(image));
        for (const char* name : {"HINTS", "OTHER"}) {
            const auto list = file.GetStringList(name);
            if (list) {
                EXPECT_EQ(*list, std::string(name) == "HINTS" ? Hints() : Others());
            }
        }
    };
    for (std::size_t at = 0; at < good.size(); ++at) {
        // Each byte is XORed in turn with 0x01, 0x80 and 0xFF. The image is also cut to every
        // length from 0 to one byte short of full.
        for (const std::uint8_t flip : {0x01, 0x80, 0xFF}) {
            auto image = good;
            image[at] ^= flip;
            check(std::move(image));
        }
        check(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at)));
    }
}

struct BadName {
    const char* what;
    std::string name;
};

void PrintTo(const BadName& param, std::ostream* os) { *os << param.what; }

class ResourceWriterBadName : public testing::TestWithParam<BadName> {};

TEST_P(ResourceWriterBadName, IsRefusedAndNothingIsWritten) {
    TResourceWriter writer;
    ASSERT_TRUE(writer.Put("HINTS", Hints()));
    // The first Put succeeds; the second, with a bad name, sets stPutError.
    EXPECT_FALSE(writer.Put(GetParam().name, Others()));
    EXPECT_EQ(writer.Status(), tv::stPutError);

    const auto path = fs::temp_directory_path() / ("kestrel-bad-name-" + std::to_string(getpid()));
    // After a refused Put, the writer writes nothing at all, not even the accepted "HINTS".
    EXPECT_FALSE(writer.WriteTo(path));
    EXPECT_FALSE(fs::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Names, ResourceWriterBadName,
                         testing::Values(BadName{"empty", ""}, BadName{"too_long", std::string(33, 'N')},
                                         BadName{"blank", "MY HINTS"}, BadName{"control", "HINTS\n"},
                                         BadName{"non_ASCII", "H\xC3\x8FNTS"}, BadName{"taken", "HINTS"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ResourceWriter, LongestNameIsAccepted) {
    TResourceWriter writer;
    const std::string name(32, 'N');
    ASSERT_TRUE(writer.Put(name, Hints()));
    auto file = TResourceFile::FromImage(writer.Image());
    const auto list = file.GetStringList(name);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(*list, Hints());
}

TEST_F(ResourceFileOnDisk, UnwritablePlaceGivesWriteError) {
    TResourceWriter writer;
    writer.Put("HINTS", Hints());
    // The parent directory does not exist, so the write fails with stWriteError.
    EXPECT_FALSE(writer.WriteTo(Path("no-such-dir") / "KESTREL.RES"));
    EXPECT_EQ(writer.Status(), tv::stWriteError);
    // Reset clears the write error; the same writer, still holding "HINTS", then writes to a valid
    // path.
    writer.Reset();
    EXPECT_TRUE(writer.WriteTo(Path("KESTREL.RES")));
}

} // namespace
