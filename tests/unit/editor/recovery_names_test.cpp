// The names of the recovery folder: only the store's own names are taken
// for records and locks.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor/recovery/recovery_names.hpp"

namespace kestrel::test {
namespace {

struct RecordNameCase {
    const char* name;
    const char* fileName;
    // The expected parse, or nullopt where the name is refused.
    std::optional<RecoveryRecordName> parsed;
};

class RecoveryRecordNameTest : public ::testing::TestWithParam<RecordNameCase> {};

// Record names take the form instance-slot.rcv, and a slot of nine digits is accepted but one of
// ten is not. The following are all refused: a temporary name with a leading dot and a suffix, a
// lock name, an empty instance or slot, a missing dash, a signed slot, and a dot in the instance.
TEST_P(RecoveryRecordNameTest, Parses) { EXPECT_EQ(ParseRecoveryRecordName(GetParam().fileName), GetParam().parsed); }

INSTANTIATE_TEST_SUITE_P(Names, RecoveryRecordNameTest,
                         ::testing::Values(RecordNameCase{"Record", "aB3xYz-1.rcv", RecoveryRecordName{"aB3xYz", 1}},
                                           RecordNameCase{"BigSlot", "abc-123456789.rcv",
                                                          RecoveryRecordName{"abc", 123456789}},
                                           RecordNameCase{"SlotTooLong", "abc-1234567890.rcv", std::nullopt},
                                           RecordNameCase{"Temporary", ".aB3xYz-1.rcv.Q1w2E3", std::nullopt},
                                           RecordNameCase{"Lock", "aB3xYz.lock", std::nullopt},
                                           RecordNameCase{"NoSlot", "aB3xYz-.rcv", std::nullopt},
                                           RecordNameCase{"NoInstance", "-1.rcv", std::nullopt},
                                           RecordNameCase{"NoDash", "aB3xYz1.rcv", std::nullopt},
                                           RecordNameCase{"SignedSlot", "abc--1.rcv", std::nullopt},
                                           RecordNameCase{"OddInstance", "a.b-1.rcv", std::nullopt},
                                           RecordNameCase{"OnlyTheExtension", ".rcv", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecoveryNamesTest, NamesMadeAreNamesParsed) {
    // Names built by RecoveryRecordFileName and RecoveryLockName must parse back to their parts. A
    // lock name with no instance, a record name, or a name with a parent-folder path is refused.
    EXPECT_EQ(ParseRecoveryRecordName(RecoveryRecordFileName("Zq9", 42)), (RecoveryRecordName{"Zq9", 42}));
    EXPECT_EQ(ParseRecoveryLockName(RecoveryLockName("Zq9")), "Zq9");
    EXPECT_EQ(ParseRecoveryLockName(".lock"), std::nullopt);
    EXPECT_EQ(ParseRecoveryLockName("a-1.rcv"), std::nullopt);
    EXPECT_EQ(ParseRecoveryLockName("../x.lock"), std::nullopt);
}

} // namespace
} // namespace kestrel::test
