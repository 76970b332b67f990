/*
 * Checks the typed settings over the INI store. Each IntegerSetting names a section, key, default,
 * maximum and replacement. ReadSetting gives the default when the key is missing and the
 * replacement when the stored number is out of range, while ReadUnlimitedSetting returns the
 * stored number as a 16-bit value. Text settings and numbered list entries are written and read
 * under their own section and key. The fixture resets the store around each test and writes files
 * directly through Store.
 */
#include "core/settings.hpp"

#include "config/ini_store.hpp"

#include "unit/sys/file_test_support.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kestrel {
namespace {

using testing::TemporaryDirectory;
using testing::WriteFile;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetIniStoreForTests(); }
    void TearDown() override { ResetIniStoreForTests(); }
    // Replaces the whole file with one section holding only this setting, with CRLF line ends.
    void Store(const IntegerSetting& s, const std::string& value) {
        WriteFile(path_, "[" + std::string(s.section) + "]\r\n" + std::string(s.key) + "=" + value + "\r\n");
    }

    TemporaryDirectory dir_;
    std::string path_ = dir_.File("KESTREL.INI");
};

struct IntegerCase {
    const char* name;
    IntegerSetting setting;
};

class IntegerSettingTest : public SettingsTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IntegerSettingTest, MissingReadsTheDefault) {
    // defaultValue is a signed field, so it is cast to match the 16-bit result of ReadSetting.
    EXPECT_EQ(ReadSetting(path_, GetParam().setting), static_cast<std::uint16_t>(GetParam().setting.defaultValue));
}

TEST_P(IntegerSettingTest, TheLargestAllowedValueIsKept) {
    const IntegerSetting& s = GetParam().setting;
    Store(s, std::to_string(s.max));
    EXPECT_EQ(ReadSetting(path_, s), s.max);
}

TEST_P(IntegerSettingTest, ValuesAboveTheRangeAndNegativeOnesReadAsTheReplacement) {
    const IntegerSetting& s = GetParam().setting;
    // The store is reset before each value because it keeps the lines it loaded, and would not see
    // the rewritten file otherwise. ReadUnlimitedSetting keeps whatever is stored, so "-1" reads
    // as 65535.
    for (const std::string& value : {std::to_string(s.max + 1), std::string("-1"), std::string("32767")}) {
        ResetIniStoreForTests();
        Store(s, value);
        EXPECT_EQ(ReadSetting(path_, s), s.replacement) << value;
        EXPECT_EQ(ReadUnlimitedSetting(path_, s), static_cast<std::uint16_t>(std::stoi(value))) << value;
    }
}

TEST_P(IntegerSettingTest, AWrittenValueReadsBack) {
    const IntegerSetting& s = GetParam().setting;
    // The first read is answered from the store's lines. After the flush and reset, the second
    // comes from the file, showing that the write reached disk.
    WriteSetting(path_, s, s.max);
    EXPECT_EQ(ReadSetting(path_, s), s.max);
    ASSERT_TRUE(FlushIniFile());
    ResetIniStoreForTests();
    EXPECT_EQ(ReadSetting(path_, s), s.max);
}

// The replacement and the default of every number lie inside its range, or
// a bad value would read as another bad value.
TEST_P(IntegerSettingTest, DefaultAndReplacementAreInRange) {
    const IntegerSetting& s = GetParam().setting;
    EXPECT_LE(s.replacement, s.max);
    EXPECT_GE(s.defaultValue, 0);
    EXPECT_LE(static_cast<std::uint16_t>(s.defaultValue), s.max);
}

INSTANTIATE_TEST_SUITE_P(Table, IntegerSettingTest,
                         ::testing::Values(IntegerCase{"ScreenMode", settings::kScreenMode},
                                           IntegerCase{"EditorOptions", settings::kEditorOptions},
                                           IntegerCase{"StartupLogo", settings::kStartupLogo},
                                           IntegerCase{"OutputFormat", settings::kOutputFormat},
                                           IntegerCase{"NasmWarning", settings::kNasmWarning}),
                         [](const auto& info) { return std::string(info.param.name); });

// List entries are stored as FILE_<n> under FILE_HISTORY. An entry never written reads as an empty
// string.
TEST_F(SettingsTest, TextsAndListsGoUnderTheirSectionAndKey) {
    WriteSetting(path_, settings::kPrimaryFile, "/src/a b.asm");
    WriteSetting(path_, settings::kFileHistory, 3, "/src/c.asm");
    ASSERT_TRUE(FlushIniFile());
    const std::string text = testing::ReadFile(path_);
    EXPECT_NE(text.find("[ASSEMBLER]\r\nPRIMARY_FILE=/src/a b.asm\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[FILE_HISTORY]\r\nFILE_3=/src/c.asm\r\n"), std::string::npos) << text;
    ResetIniStoreForTests();
    EXPECT_EQ(ReadSetting(path_, settings::kPrimaryFile), "/src/a b.asm");
    EXPECT_EQ(ReadSetting(path_, settings::kFileHistory, 3), "/src/c.asm");
    EXPECT_EQ(ReadSetting(path_, settings::kFileHistory, 2), "");
}

// The optional length caps what is read: 200 characters are stored, and 127 come back when asked.
TEST_F(SettingsTest, ATextIsCutAtTheLengthTheReaderTakes) {
    WriteSetting(path_, settings::kOutputDir, std::string(200, 'd'));
    EXPECT_EQ(ReadSetting(path_, settings::kOutputDir).size(), 200u);
    EXPECT_EQ(ReadSetting(path_, settings::kOutputDir, 127).size(), 127u);
}

} // namespace
} // namespace kestrel
