// The Find and Replace records as the dialogs' controls read and write them:
// 81-byte text fields (text, then NUL bytes) and the options word behind them.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/editor_globals.hpp"
#include "editor/search_dialogs/search_dialog_records.hpp"
#include "tv/controls/record_text.hpp"

namespace kestrel::test {
namespace {

// memcpy reads the 16-bit word in host byte order at any offset, including odd ones such as 81,
// without an unaligned access.
uint16_t WordAt(const std::vector<std::byte>& bytes, std::size_t at) {
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// 83 bytes: an 81-byte text field, then the 2-byte options word at offset 81. Byte 80, the field's
// last byte, is zero here.
TEST(SearchDialogRecordsTest, FindIsATextFieldThenTheOptions) {
    const auto bytes = EncodeFindRecord({"mov", efMatchCase | efMakeBackup});
    ASSERT_EQ(bytes.size(), 83u);
    EXPECT_EQ(tv::GetRecordText(std::span(bytes).first(81)), "mov");
    EXPECT_EQ(bytes[80], std::byte{0});
    EXPECT_EQ(WordAt(bytes, 81), efMatchCase | efMakeBackup);
    const TFindDialogRec back = DecodeFindRecord(bytes);
    EXPECT_EQ(back.Find, "mov");
    EXPECT_EQ(back.Options, efMatchCase | efMakeBackup);
}

// 164 bytes is 81 + 81 + 2: the find text at 0, the replacement at 81 and the options word at 162.
TEST(SearchDialogRecordsTest, ReplaceIsTwoTextFieldsThenTheOptions) {
    const auto bytes = EncodeReplaceRecord({"ax", "bx", efReplaceAll | efDoReplace});
    ASSERT_EQ(bytes.size(), 164u);
    EXPECT_EQ(tv::GetRecordText(std::span(bytes).first(81)), "ax");
    EXPECT_EQ(tv::GetRecordText(std::span(bytes).subspan(81, 81)), "bx");
    EXPECT_EQ(WordAt(bytes, 162), efReplaceAll | efDoReplace);
    const TReplaceDialogRec back = DecodeReplaceRecord(bytes);
    EXPECT_EQ(back.Find, "ax");
    EXPECT_EQ(back.Replace, "bx");
    EXPECT_EQ(back.Options, efReplaceAll | efDoReplace);
}

// 100 characters come back as their first 80 in both fields, while the options value 7 passes
// through unchanged.
TEST(SearchDialogRecordsTest, TextsAreCutToEightyCharacters) {
    const std::string longText(100, 'q');
    const TReplaceDialogRec back = DecodeReplaceRecord(EncodeReplaceRecord({longText, longText, 7}));
    EXPECT_EQ(back.Find, longText.substr(0, 80));
    EXPECT_EQ(back.Replace, longText.substr(0, 80));
    EXPECT_EQ(back.Options, 7);
}

// Ten bytes are shorter than one field. Find takes all ten as its text, while the Replace field
// and the options word are absent and come back as "" and 0.
TEST(SearchDialogRecordsTest, AShortRecordGivesEmptyFields) {
    const std::vector<std::byte> bytes(10, std::byte{'a'});
    const TReplaceDialogRec back = DecodeReplaceRecord(bytes);
    EXPECT_EQ(back.Find, std::string(10, 'a'));
    EXPECT_EQ(back.Replace, "");
    EXPECT_EQ(back.Options, 0);
}

} // namespace
} // namespace kestrel::test
