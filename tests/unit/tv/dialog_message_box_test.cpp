/*
 * Tests message boxes and FormatStr. Each parameterized case opens a MessageBox with a kind and a
 * button set. A bench callback reads the title and the button row from the screen, then queues
 * keys, and the test checks the command returned. The layout tests check how the text is centred
 * and that MessageBoxRect uses the rectangle it is given, and the last test checks FormatStr's %s
 * substitution.
 */
#include <gtest/gtest.h>

#include <string>

#include "tv/dialogs/message_box.hpp"
#include "unit/tv/control_test_bench.hpp"

namespace tv::test {
namespace {

struct BoxCase {
    const char* name;
    uint16_t options;
    const char* title;
    // The button row is compared after shadow bytes are blanked and spaces trimmed.
    const char* buttons; // the button row's text, trimmed
    std::vector<uint16_t> keys;
    uint16_t result;
};

std::ostream& operator<<(std::ostream& os, const BoxCase& c) { return os << c.name; }

// Empty or all-space input gives an empty string; otherwise the leading and trailing spaces are
// removed.
std::string Trim(std::string s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

class MessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

// A 40 x 9 box centred on the 80 x 23 desktop: columns 20..59, rows 8..16.
TEST_P(MessageBoxTest, KindsButtonsAndAnswers) {
    const BoxCase& c = GetParam();
    ControlBench bench;
    bench.Then([&] {
        // (23 - 9) / 2 = 7 on the desktop, and the desktop sits one row down, so the frame's top
        // is at screen row 8.
        const std::string top = bench.Row(8);
        EXPECT_NE(top.find(std::string(" ") + c.title + " "), std::string::npos) << top;
        // Buttons: two rows from the bottom, text on their first row.
        std::string row = bench.Row(14).substr(21, 38);
        for (char& ch : row)
            if (static_cast<unsigned char>(ch) >= 0xDB) ch = ' '; // shadows
        EXPECT_EQ(Trim(row), c.buttons);
        // The keys are queued only from inside the callback, after the screen has been checked.
        for (uint16_t k : c.keys) bench.Key(k);
    });
    // Every case uses the same text, so only the options change the title and the buttons.
    EXPECT_EQ(MessageBox("\x03Saved.", c.options), c.result);
}

// A message box has no input line, so a plain 'y' presses Yes. Enter presses the first button, and
// Tab moves the focus to the next one.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxTest,
    ::testing::Values(
        BoxCase{"ErrorWithOkAndEnter", mfError | mfOKButton, "Error", "OK", {kbEnter}, cmOK},
        BoxCase{"WarningEscCancels", mfWarning | mfOKButton, "Warning", "OK", {kbEsc}, cmCancel},
        BoxCase{"InformationAltK", mfInformation | mfOKButton, "Information", "OK", {kbAltK}, cmOK},
        BoxCase{"ConfirmationYes",
                mfConfirmation | mfYesNoCancel,
                "Confirm",
                "Yes          No        Cancel",
                {'y'},
                cmYes},
        BoxCase{"ConfirmationNo",
                mfConfirmation | mfYesNoCancel,
                "Confirm",
                "Yes          No        Cancel",
                {kbAltN},
                cmNo},
        BoxCase{"EnterPressesTheFirstButton",
                mfConfirmation | mfYesNoCancel,
                "Confirm",
                "Yes          No        Cancel",
                {kbEnter},
                cmYes},
        BoxCase{"TabThenEnterPressesTheNext",
                mfConfirmation | mfYesNoCancel,
                "Confirm",
                "Yes          No        Cancel",
                {kbTab, kbEnter},
                cmNo},
        BoxCase{"OkCancelCancel", mfWarning | mfOKCancel, "Warning", "OK        Cancel", {kbTab, ' '}, cmCancel}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(MessageBoxLayoutTest, TheCentringCharacterCentresTheText) {
    ControlBench bench;
    bench.Then([&] {
        // Text view: columns 23..57 (35 wide), first row 10.
        const std::string row = bench.Row(10);
        // "Could not open file." is 20 characters wide, so 35 - 20 = 15 columns are spare: 7 on
        // the left and 8 on the right.
        EXPECT_EQ(row.substr(23, 35), "       Could not open file.        ");
        EXPECT_EQ(bench.Row(11).substr(23, 35), std::string(35, ' '));
        bench.Key(kbEnter);
    });
    MessageBox("\x03"
               "Could not open file.",
               mfError | mfOKButton);
}

TEST(MessageBoxLayoutTest, MessageBoxRectUsesTheRectangle) {
    ControlBench bench;
    bench.Then([&] {
        // The rectangle is used as given, not centred: its top-left corner (2, 2) is at screen row
        // 3, column 2, with the desktop one row down.
        EXPECT_EQ(bench.Row(3).substr(2, 1), "\xC9");
        // The text starts two rows below the frame's top, and its first row ends before the whole
        // sentence, broken at a word.
        EXPECT_NE(bench.Row(5).find("Long text that"), std::string::npos);
        bench.Key(kbEsc);
    });
    EXPECT_EQ(
        MessageBoxRect(TRect(2, 2, 60, 12), "Long text that wraps at the words of the view", mfWarning | mfOKButton),
        cmCancel);
}

struct FormatCase {
    const char* format;
    std::vector<std::string_view> params;
    const char* expected;
};

TEST(FormatStrTest, ReplacesEachPercentSInTurn) {
    // Each %s takes the next parameter, and a %s with no parameter left becomes nothing. "%%"
    // gives a single %, while a lone trailing % and other specifiers such as %d stay as written.
    EXPECT_EQ(FormatStr("Save %s?", {"HELLO.ASM"}), "Save HELLO.ASM?");
    EXPECT_EQ(FormatStr("%s and %s", {"a", "b"}), "a and b");
    EXPECT_EQ(FormatStr("%s and %s", {"a"}), "a and ");
    EXPECT_EQ(FormatStr("100%% %s", {"done"}), "100% done");
    EXPECT_EQ(FormatStr("no params", {}), "no params");
    EXPECT_EQ(FormatStr("trailing %", {"x"}), "trailing %");
    EXPECT_EQ(FormatStr("%d stays", {"x"}), "%d stays");
}

} // namespace
} // namespace tv::test
