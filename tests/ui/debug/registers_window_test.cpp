// The registers window: its two layouts, and the highlight on exactly the
// values that changed since the stop before.

#include <gtest/gtest.h>

#include <set>

#include "debug/views/registers_window.hpp"
#include "ui/debug/debug_ui_support.hpp"

namespace kestrel::test {
namespace {

namespace reg = i386_register;

// Every register holds a distinct value. EAX has a high half, 0x89AB, that only the 32-bit layout
// shows. EFLAGS 0x0246 has I (bit 9), Z (bit 6), P (bit 2) and the always-one bit 1 set, which
// gives the bit row "0 0 1 0 0 1 0 1 0".
I386Registers Sample() {
    return MakeRegisters({{reg::kEax, 0x89AB1234},
                          {reg::kEbx, 0x2345},
                          {reg::kEcx, 0x3456},
                          {reg::kEdx, 0x4567},
                          {reg::kEsi, 0x5678},
                          {reg::kEdi, 0x6789},
                          {reg::kEbp, 0x789A},
                          {reg::kEsp, 0xFFFE},
                          {reg::kCs, 0x1000},
                          {reg::kDs, 0x2000},
                          {reg::kEs, 0x3000},
                          {reg::kSs, 0x4000},
                          {reg::kFs, 0x5000},
                          {reg::kGs, 0x6000},
                          {reg::kEip, 0x0100},
                          {reg::kEflags, 0x0246}});
}

// The window's inside row, without trailing blanks.
std::string Inside(UiHarness& ui, int row, int width) {
    // Reads an inside row of the given width and drops trailing blanks, so the expected rows need
    // no padding.
    std::string text = ui.Row(kInsideTop + row).substr(kInsideLeft, static_cast<size_t>(width));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

struct LayoutCase {
    const char* name;
    bool wide;
    std::vector<std::string> rows;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RegistersLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RegistersLayoutTest, ShowsEveryRegisterAndTheFlagsAsLettersOverBits) {
    UiHarness ui;
    ui.Then([&] {
        // A 31 x 11 window leaves 29 x 9 inside, room for all nine layout rows.
        auto* window = OpenWindow(std::make_unique<TRegistersWindow>(tv::TRect(0, 0, 31, 11)));
        // The same values are passed as the current and the previous stop, so nothing is
        // highlighted here.
        window->Show(Sample(), Sample(), GetParam().wide);
    });
    ui.Then([&] {
        for (size_t row = 0; row < GetParam().rows.size(); ++row)
            EXPECT_EQ(Inside(ui, static_cast<int>(row), 29), GetParam().rows[row]) << "row " << row;
    });
    ui.Run();
}

// The 16-bit layout shows only the low halves (AX 1234) and leaves out FS and GS. The 32-bit
// layout shows eight digits for the general registers and adds FS and GS.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RegistersLayoutTest,
    ::testing::Values(LayoutCase{"SixteenBit",
                                 false,
                                 {" AX 1234  SI 5678", " BX 2345  DI 6789", " CX 3456  BP 789A", " DX 4567  SP FFFE",
                                  " CS 1000  DS 2000", " ES 3000  SS 4000", " IP 0100  FLAGS 0246",
                                  " O D I T S Z A P C", " 0 0 1 0 0 1 0 1 0"}},
                      LayoutCase{"ThirtyTwoBit",
                                 true,
                                 {" EAX 89AB1234  ESI 00005678", " EBX 00002345  EDI 00006789",
                                  " ECX 00003456  EBP 0000789A", " EDX 00004567  ESP 0000FFFE",
                                  " CS 1000  DS 2000  ES 3000", " SS 4000  FS 5000  GS 6000", " IP 0100  FLAGS 0246",
                                  " O D I T S Z A P C", " 0 0 1 0 0 1 0 1 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// number is a register number as MakeRegisters takes it; difference is XORed into that register of
// the earlier stop, so 0 means no change. highlighted uses the names in kShown's first column even
// in the wide layout.
struct ChangeCase {
    const char* name;
    unsigned number; // the register that differs at the stop before
    uint32_t difference;
    bool wide;
    std::set<std::string> highlighted; // register names and flag letters
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class RegistersHighlightTest : public ::testing::TestWithParam<ChangeCase> {};

struct Shown {
    const char* name;   // as ChangeCase names it
    const char* narrow; // its label in each layout, null where it is not shown
    const char* wide;
};
// FS and GS have no narrow label because the 16-bit layout does not show them; those entries are
// skipped there.
constexpr Shown kShown[] = {
    {"AX", "AX", "EAX"},   {"BX", "BX", "EBX"},   {"CX", "CX", "ECX"}, {"DX", "DX", "EDX"},
    {"SI", "SI", "ESI"},   {"DI", "DI", "EDI"},   {"BP", "BP", "EBP"}, {"SP", "SP", "ESP"},
    {"CS", "CS", "CS"},    {"DS", "DS", "DS"},    {"ES", "ES", "ES"},  {"SS", "SS", "SS"},
    {"FS", nullptr, "FS"}, {"GS", nullptr, "GS"}, {"IP", "IP", "IP"},  {"FLAGS", "FLAGS", "FLAGS"}};
// The flag letters in their on-screen order, one per column pair on the flags row.
constexpr char kFlagLetters[] = "ODITSZAPC";
// The inside row of the flag letters; their bits are on the row below.
constexpr int kFlagsRow = 7;

TEST_P(RegistersHighlightTest, HighlightsExactlyTheChangedValues) {
    UiHarness ui;
    const ChangeCase& c = GetParam();
    ui.Then([&] {
        I386Registers before = Sample();
        before.word[c.number] ^= c.difference;
        auto* window = OpenWindow(std::make_unique<TRegistersWindow>(tv::TRect(0, 0, 31, 11)));
        // Sample() is the current stop and before is the one before it, so only what difference
        // touched may differ.
        window->Show(Sample(), before, c.wide);
    });
    ui.Then([&] {
        for (const Shown& shown : kShown) {
            const char* label = c.wide ? shown.wide : shown.narrow;
            if (label == nullptr) continue;
            // A blank on each side keeps " SP " from matching inside " ESP ", and the same for the
            // other short names.
            const tv::TPoint at = FindOnScreen(ui, std::string(" ") + label + " ");
            ASSERT_GE(at.x, 0) << label;
            // The value starts after the leading blank, the label and one blank. For " AX 1234"
            // found at column c, it starts at c + 2 + 2.
            const int value = at.x + 2 + static_cast<int>(std::string_view(label).size());
            const uint8_t expected = c.highlighted.count(shown.name) ? kHighlightAttr : kTextAttr;
            EXPECT_EQ(ui.Attr(value, at.y), expected) << label;
            // Checks the value's first and fourth characters, so both ends of a four-digit value
            // share the expected attribute.
            EXPECT_EQ(ui.Attr(value + 3, at.y), expected) << label;
            EXPECT_EQ(ui.Attr(at.x + 1, at.y), kTextAttr) << label << ": the name stays plain";
        }
        for (int i = 0; i < 9; ++i) {
            // Letters and bits sit at every second column from inside column 1; a changed flag
            // highlights both its letter and its bit.
            const int x = kInsideLeft + 1 + 2 * i;
            const uint8_t expected = c.highlighted.count(std::string(1, kFlagLetters[i])) ? kHighlightAttr : kTextAttr;
            EXPECT_EQ(ui.Attr(x, kInsideTop + kFlagsRow), expected) << kFlagLetters[i];
            EXPECT_EQ(ui.Attr(x, kInsideTop + kFlagsRow + 1), expected) << kFlagLetters[i];
        }
    });
    ui.Run();
}

// 0x0040 is bit 6, Z, and 0x0801 is bits 11 and 0, O and C; each flag change also highlights
// FLAGS. XORing 0x10000 into EAX changes only the high half, so the 16-bit layout highlights
// nothing and the 32-bit layout highlights EAX.
INSTANTIATE_TEST_SUITE_P(Changes, RegistersHighlightTest,
                         ::testing::Values(ChangeCase{"Nothing", reg::kEax, 0, false, {}},
                                           ChangeCase{"Ax", reg::kEax, 0x0001, false, {"AX"}},
                                           ChangeCase{"Bx", reg::kEbx, 0x0100, false, {"BX"}},
                                           ChangeCase{"Sp", reg::kEsp, 0x0002, false, {"SP"}},
                                           ChangeCase{"Ds", reg::kDs, 0x0010, false, {"DS"}},
                                           ChangeCase{"Ip", reg::kEip, 0x0003, false, {"IP"}},
                                           ChangeCase{"ZeroFlag", reg::kEflags, 0x0040, false, {"FLAGS", "Z"}},
                                           ChangeCase{
                                               "CarryAndOverflow", reg::kEflags, 0x0801, false, {"FLAGS", "O", "C"}},
                                           ChangeCase{"HighHalfUnseenIn16Bit", reg::kEax, 0x10000, false, {}},
                                           ChangeCase{"HighHalfSeenIn32Bit", reg::kEax, 0x10000, true, {"AX"}},
                                           ChangeCase{"SegmentIn32Bit", reg::kGs, 0x1, true, {"GS"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::test
