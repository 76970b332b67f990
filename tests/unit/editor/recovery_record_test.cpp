// The recovery file's layout: every text comes back byte for byte, and
// anything that is not a whole, undamaged record is refused.

#include <gtest/gtest.h>

#include <string>

#include "editor/recovery/recovery_record.hpp"

namespace kestrel::test {
namespace {

// All 256 byte values in order, so the text field must carry NUL, CR and every other byte
// unchanged.
std::string EveryByte() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

// Assembly lines built up past 60 KiB and then cut to exactly 61440 bytes, so the text may end
// partway through a line.
std::string SixtyKilobytes() {
    std::string text;
    for (int line = 0; text.size() < 60 * 1024; ++line)
        text += "        mov     ax, " + std::to_string(line) + "\t; line " + std::to_string(line) + "\r\n";
    return text.substr(0, 60 * 1024);
}

struct RoundTripCase {
    const char* name;
    RecoveryRecord record;
};

class RecoveryRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RecoveryRoundTripTest, ReadsBackWhatWasWritten) {
    const RecoveryRecord& record = GetParam().record;
    // Encode, then decode: the status must be Read and the record must equal the original.
    const RecoveryReadResult read = DecodeRecoveryRecord(EncodeRecoveryRecord(record));
    ASSERT_EQ(read.status, RecoveryReadStatus::Read);
    EXPECT_EQ(read.record, record);
}

// The cases cover empty fields, a 60 KiB text, every byte value, UTF-8 and spaces in names,
// control bytes and a NUL inside the path, and a time before 1970. The explicit length on the
// std::string keeps the NUL that a C string would stop at.
INSTANTIATE_TEST_SUITE_P(
    Records, RecoveryRoundTripTest,
    ::testing::Values(
        RoundTripCase{"UntitledAndEmpty", {"", "NONAME00.ASM", 0, false, ""}},
        RoundTripCase{"CrLfLines", {"/home/u/prog.asm", "prog.asm", 1'700'000'000, false, "org 100h\r\nret\r\n"}},
        RoundTripCase{"UnixLineEndsOnDisk", {"/home/u/prog.asm", "prog.asm", 1'700'000'001, true, "ret\r\n"}},
        RoundTripCase{"SixtyKilobytes", {"/home/u/big.asm", "big.asm", 1'800'000'000, false, SixtyKilobytes()}},
        RoundTripCase{"EveryByteValue", {"/tmp/b.asm", "b.asm", 5, false, EveryByte()}},
        RoundTripCase{"SpacesInTheName", {"/home/u/my progs/first try.asm", "first try.asm", 7, false, "x"}},
        RoundTripCase{"Utf8Name",
                      {"/home/u/\xc3\xa9t\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac.asm", "\xe6\x97\xa5.asm", 9, false,
                       "; caf\xc3\xa9\r\n"}},
        RoundTripCase{"ControlBytesInTheName", {std::string("/tmp/a\nb\x1a\0c.asm", 16), "a", 1, false, "\x1a"}},
        RoundTripCase{"TimeBefore1970", {"/a.asm", "a.asm", -86'400, false, "nop\r\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

const RecoveryRecord kSample{"/home/u/src/prog.asm", "prog.asm", 1'700'000'000, false, "org 100h\r\nint 20h\r\n"};

TEST(RecoveryRecordTest, EveryShorterPrefixIsRefused) {
    const std::string bytes = EncodeRecoveryRecord(kSample);
    // Each proper prefix, from one byte up to one byte short of the whole, must decode as
    // Truncated; only the empty input counts as not a recovery file.
    for (std::size_t length = 1; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(DecodeRecoveryRecord(std::string_view(bytes).substr(0, length)).status,
                  RecoveryReadStatus::Truncated);
    }
    EXPECT_EQ(DecodeRecoveryRecord("").status, RecoveryReadStatus::NotRecoveryFile);
}

TEST(RecoveryRecordTest, AChangedByteAnywhereIsRefused) {
    const std::string bytes = EncodeRecoveryRecord(kSample);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        SCOPED_TRACE(at);
        std::string damaged = bytes;
        // XOR with 0x20 changes one bit of one byte per run. Any refusal is accepted, since which
        // check notices depends on the byte that was hit.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        EXPECT_NE(DecodeRecoveryRecord(damaged).status, RecoveryReadStatus::Read);
    }
}

// The bytes are taken by value, so WithByte returns a changed copy and leaves the caller's string
// as it was.
std::string WithByte(std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

struct RefusalCase {
    const char* name;
    std::string bytes;
    RecoveryReadStatus status;
};

class RecoveryRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RecoveryRefusalTest, Refuses) { EXPECT_EQ(DecodeRecoveryRecord(GetParam().bytes).status, GetParam().status); }

// PlainText and Garbage lack the start of a record and are NotRecoveryFile. One trailing byte is
// Corrupt rather than ignored, and the first 40 bytes alone are Truncated.
INSTANTIATE_TEST_SUITE_P(
    Bytes, RecoveryRefusalTest,
    ::testing::Values(
        RefusalCase{"PlainText", "org 100h\r\nret\r\n", RecoveryReadStatus::NotRecoveryFile},
        RefusalCase{"Garbage",
                    std::string("\x7f"
                                "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                                20),
                    RecoveryReadStatus::NotRecoveryFile},
        RefusalCase{"OtherVersion", WithByte(EncodeRecoveryRecord(kSample), 16, 2), RecoveryReadStatus::UnknownVersion},
        RefusalCase{"HugeTextLength", WithByte(EncodeRecoveryRecord(kSample), 39, '\x7f'), RecoveryReadStatus::Corrupt},
        RefusalCase{"HugePathLength", WithByte(EncodeRecoveryRecord(kSample), 31, '\x01'), RecoveryReadStatus::Corrupt},
        RefusalCase{"ByteAfterTheEnd", EncodeRecoveryRecord(kSample) + "x", RecoveryReadStatus::Corrupt},
        RefusalCase{"WrongChecksum", WithByte(EncodeRecoveryRecord(kSample), 40, 'X'), RecoveryReadStatus::Corrupt},
        RefusalCase{"HeaderOnly", EncodeRecoveryRecord(kSample).substr(0, 40), RecoveryReadStatus::Truncated}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecoveryRecordTest, AnOverlongTextIsCutToTheLimit) {
    // A text 10 bytes over kMaxRecoveryText still comes back as Read, but with exactly
    // kMaxRecoveryText bytes.
    RecoveryRecord record = kSample;
    record.text.assign(kMaxRecoveryText + 10, 'a');
    const RecoveryReadResult read = DecodeRecoveryRecord(EncodeRecoveryRecord(record));
    ASSERT_EQ(read.status, RecoveryReadStatus::Read);
    EXPECT_EQ(read.record.text.size(), kMaxRecoveryText);
}

} // namespace
} // namespace kestrel::test
