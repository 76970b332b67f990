// The stack window: a word a row from SS:SP up, the top and the frame
// pointer's word marked.

#include <gtest/gtest.h>

#include "debug/views/stack_window.hpp"
#include "tv/keys.hpp"
#include "ui/debug/debug_ui_support.hpp"

namespace kestrel::test {
namespace {

namespace reg = i386_register;

// Returns the 22 columns of one row inside the window's frame, which is the whole inner width of
// the 24-wide window used here, e.g. "   SP> 2000:FFF0  1100".
std::string Inside(UiHarness& ui, int row) { return ui.Row(kInsideTop + row).substr(kInsideLeft, 22); }

// One stack layout: the SP and BP offsets in segment 2000 and the inner rows expected for them,
// one per visible word.
struct StackCase {
    const char* name;
    uint16_t sp;
    uint16_t bp;
    std::vector<std::string> rows;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

class StackWindowTest : public ::testing::TestWithParam<StackCase> {};

TEST_P(StackWindowTest, ShowsWordsFromTheTopWithTheMarks) {
    UiHarness ui;
    FakeMemory memory;
    // Words 0x1100, 0x2200, ... from 2000:FFF0 on.
    for (uint32_t i = 0; i < 8; ++i) {
        // Little-endian words with a zero low byte and 0x11 * (i + 1) above it, so i = 0 gives
        // 0x1100 at linear 0x2FFF0, which is 2000:FFF0 because 0x2000 * 16 + 0xFFF0 = 0x2FFF0.
        memory.bytes[0x2FFF0 + 2 * i] = 0;
        memory.bytes[0x2FFF0 + 2 * i + 1] = static_cast<uint8_t>(0x11 * (i + 1));
    }
    memory.unreadable.insert(0x2FFF0 + 2 * 5); // the sixth word's low byte
    ui.Then([&] {
        auto* window = OpenWindow(std::make_unique<TStackWindow>(tv::TRect(0, 0, 24, 6), memory));
        window->Show(MakeRegisters({{reg::kSs, 0x2000}, {reg::kEsp, GetParam().sp}, {reg::kEbp, GetParam().bp}}));
    });
    ui.Then([&] {
        for (size_t row = 0; row < GetParam().rows.size(); ++row)
            EXPECT_EQ(Inside(ui, static_cast<int>(row)), GetParam().rows[row]) << "row " << row;
        // Column 4 is the P of both "   SP>" and "SP=BP>", so every case checks the top row's
        // mark.
        EXPECT_EQ(ui.Attr(kInsideLeft + 4, kInsideTop), kHighlightAttr) << "the top's mark stands out";
    });
    ui.Run();
}

// In FramePointerOutOfView, BP 0x0100 is outside the four rows, so no BP> appears. Offset 0000
// reads linear 0x20000, not 0x30000, and the loop never wrote that address.
INSTANTIATE_TEST_SUITE_P(Frames, StackWindowTest,
                         ::testing::Values(StackCase{"FramePointerInView",
                                                     0xFFF0,
                                                     0xFFF4,
                                                     {"   SP> 2000:FFF0  1100", "       2000:FFF2  2200",
                                                      "   BP> 2000:FFF4  3300", "       2000:FFF6  4400"}},
                                           StackCase{"FramePointerAtTheTop",
                                                     0xFFF6,
                                                     0xFFF6,
                                                     {"SP=BP> 2000:FFF6  4400", "       2000:FFF8  5500",
                                                      "       2000:FFFA  ????", "       2000:FFFC  7700"}},
                                           // The offset wraps within the stack segment.
                                           StackCase{"FramePointerOutOfView",
                                                     0xFFFA,
                                                     0x0100,
                                                     {"   SP> 2000:FFFA  ????", "       2000:FFFC  7700",
                                                      "       2000:FFFE  8800", "       2000:0000  0700"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Down scrolls by one word, from 0x0100 to 0x0102, and Home returns to the row at SP.
TEST(StackWindowScrollTest, TheCursorKeysScrollAndHomeGoesBackToTheTop) {
    UiHarness ui;
    FakeMemory memory;
    ui.Then([&] {
        auto* window = OpenWindow(std::make_unique<TStackWindow>(tv::TRect(0, 0, 24, 6), memory));
        window->Show(MakeRegisters({{reg::kSs, 0x2000}, {reg::kEsp, 0x0100}}));
        ui.Press(tv::kbDown);
    });
    ui.Then([&] {
        // Columns 7 to 15 hold the address, after the seven-column mark field.
        EXPECT_EQ(Inside(ui, 0).substr(7, 9), "2000:0102");
        ui.Press(tv::kbHome);
    });
    ui.Then([&] { EXPECT_EQ(Inside(ui, 0).substr(0, 16), "   SP> 2000:0100"); });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
