/*
 * Checks that ReadHelpRecord reads a 16-bit type at a position and hands the rest to the loader
 * registered for that type, giving nothing otherwise. It also checks that HelpRecordReader refuses
 * every read once one read or count has not fit the bytes left.
 */
#include "help/help_records.hpp"

#include <gtest/gtest.h>

#include "help/help_format.hpp"
#include "help_bytes.hpp"

namespace kestrel::help_test {
namespace {

// kUnregisteredType is never given a loader; kTestType is registered by the first test alone.
constexpr uint16_t kUnregisteredType = 31001;
constexpr uint16_t kTestType = 31002;

// A record of the test type: one number, taken as the index's valid count.
std::optional<HelpRecord> LoadTestRecord(HelpRecordReader& reader) {
    // The value is stored as a valid count only because HelpRecord holds a THelpContextIndex.
    // Returning nullopt when the read fails is how a cut-short body reaches ReadHelpRecord.
    THelpContextIndex index;
    index.ValidCount = reader.ReadU16();
    if (!reader.Ok()) return std::nullopt;
    return HelpRecord{index};
}

TEST(HelpRecordsTest, ARecordLoadsThroughTheLoaderRegisteredForItsType) {
    RegisterHelpRecords();
    RegisterHelpRecord(kTestType, LoadTestRecord);
    // Byte 0 is padding, so the kTestType record starts at offset 1, with value 42 at 3. A record
    // of the unregistered type starts at 5, with value 1 at 7.
    auto stream = MemoryHelpStream(HelpBytes().U8(0).U16(kTestType).U16(42).U16(kUnregisteredType).U16(1).Bytes());

    std::optional<HelpRecord> record = ReadHelpRecord(*stream, 1);
    ASSERT_TRUE(record);
    ASSERT_TRUE(std::holds_alternative<THelpContextIndex>(*record));
    EXPECT_EQ(std::get<THelpContextIndex>(*record).ValidCount, 42);

    EXPECT_FALSE(ReadHelpRecord(*stream, 5)) << "a type nobody registered";
    EXPECT_FALSE(ReadHelpRecord(*stream, 0)) << "a type of zero";
    EXPECT_FALSE(ReadHelpRecord(*stream, 8)) << "the body runs past the end";
    EXPECT_FALSE(ReadHelpRecord(*stream, 9)) << "the type runs past the end";
    EXPECT_FALSE(ReadHelpRecord(*stream, 100)) << "past the end";
    EXPECT_FALSE(ReadHelpRecord(*stream, -1)) << "before the start";
}

TEST(HelpRecordsTest, RecordReaderRefusesEveryReadAfterTheFirstThatDoesNotFit) {
    auto stream = MemoryHelpStream(HelpBytes().U16(0x1234).I32(-2).Text("abc").Bytes());
    // Six bytes are read first, leaving the 3 bytes of "abc". Fits(1, 3) asks for 3 bytes and
    // passes. Fits(2, 2) asks for 4 and fails, and that failure alone turns Ok off.
    HelpRecordReader reader(*stream, 0);
    EXPECT_EQ(reader.ReadU16(), 0x1234);
    EXPECT_EQ(reader.ReadI32(), -2);
    EXPECT_EQ(reader.Remaining(), 3u);
    EXPECT_TRUE(reader.Fits(1, 3));
    EXPECT_FALSE(reader.Fits(2, 2));
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(reader.ReadString(3), "") << "still refused after a count did not fit";
}

} // namespace
} // namespace kestrel::help_test
