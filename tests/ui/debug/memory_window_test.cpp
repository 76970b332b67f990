// The memory window: the addresses a user may type, editing bytes in
// place, and bytes that cannot be read.

#include <gtest/gtest.h>

#include "debug/views/memory_window.hpp"
#include "tv/keys.hpp"
#include "ui/debug/debug_ui_support.hpp"

namespace kestrel::test {
namespace {

namespace reg = i386_register;

// A window as wide as the screen shows 16 bytes a row; its address line is
// the first inside row, the bytes start on the next.
const tv::TRect kWideWindow(0, 0, 80, 10);
// The bytes begin one row below the address line.
constexpr int kFirstByteRow = kInsideTop + 1;
// The nine-character "ssss:oooo" address and two blanks come before the first hex byte, so that
// byte starts at inside column 11.
constexpr int kHexLeft = kInsideLeft + 11;

// SetUp supplies two labels and DS = 0x2000, ES = 0x3000 and EDI = 0x40, which the typed-address
// cases resolve against.
class MemoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        memory.labels = {{"msg", 0x0120}, {"cafe", 0x0456}};
        memory.registers = MakeRegisters({{reg::kDs, 0x2000}, {reg::kEs, 0x3000}, {reg::kEdi, 0x0040}});
    }
    // Keeps the window so that tests can later call Top() and Refresh() on it.
    TMemoryWindow* Open() {
        window = OpenWindow(std::make_unique<TMemoryWindow>(kWideWindow, memory));
        return window;
    }
    // The address of the first byte row, "ssss:oooo".
    std::string FirstRow() { return ui.Row(kFirstByteRow).substr(kInsideLeft, 9); }

    UiHarness ui;
    FakeMemory memory;
    TMemoryWindow* window = nullptr;
};

// Linear 0x10000 falls in the program segment 0x1000, so the first row reads 1000:0000. The 0x01
// byte at 0x10001 shows as 01 in hex and as the raw character 0x01 in the character column.
TEST_F(MemoryWindowTest, ShowsAddressHexAndCharactersInARow) {
    for (int i = 0; i < 16; ++i) memory.bytes[0x10000 + static_cast<uint32_t>(i)] = static_cast<uint8_t>('A' + i);
    memory.bytes[0x10001] = 0x01;
    ui.Then([&] { Open()->GoTo(0x10000); });
    ui.Then([&] {
        EXPECT_EQ(ui.Row(kFirstByteRow).substr(kInsideLeft, 76),
                  "1000:0000  41 01 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  A\x01"
                  "CDEFGHIJKLMNOP");
        EXPECT_EQ(ui.Row(kFirstByteRow + 1).substr(kInsideLeft, 9), "1000:0010");
        EXPECT_NE(ui.Row(kInsideTop).find("1000:0000"), std::string::npos) << "the address line shows the place";
    });
    ui.Run();
}

struct AddressCase {
    const char* name;
    const char* typed;
    const char* shown; // the first row's address
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

// Mixes in the fixture, so each typed-address case gets the same labels and registers.
class MemoryAddressTest : public MemoryWindowTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(MemoryAddressTest, GoesWhereTheTypedAddressSays) {
    ui.Then([&] {
        Open();
        ui.Press(tv::kbCtrlG);
        ui.Type(GetParam().typed);
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_EQ(FirstRow(), GetParam().shown);
        EXPECT_EQ(window->Top().Text(), GetParam().shown);
        EXPECT_FALSE(ui.ScreenContains("Invalid address"));
    });
    ui.Run();
}

// A bare offset or a label takes the program segment 0x1000. "cafe" resolves as the label
// (0x0456), not as the hex number. A segment register before the colon supplies the segment, as in
// DS:msg = 2000:0120. Hex suffixes, letter-first hex and blanks are all accepted.
INSTANTIATE_TEST_SUITE_P(Forms, MemoryAddressTest,
                         ::testing::Values(AddressCase{"SegmentAndOffset", "1234:5678", "1234:5678"},
                                           AddressCase{"HexSuffixes", "0b800h:10h", "B800:0010"},
                                           AddressCase{"SegmentStartingWithALetter", "b800:0", "B800:0000"},
                                           AddressCase{"SegmentRegister", "ds:0100", "2000:0100"},
                                           AddressCase{"RegisterPair", "ES:DI", "3000:0040"},
                                           AddressCase{"BareOffset", "100", "1000:0100"},
                                           AddressCase{"CPrefix", "0x200", "1000:0200"},
                                           AddressCase{"Label", "msg", "1000:0120"},
                                           AddressCase{"LabelThatLooksLikeHex", "cafe", "1000:0456"},
                                           AddressCase{"LabelAsOffset", "DS:msg", "2000:0120"},
                                           AddressCase{"Blanks", "  ds : 10  ", "2000:0010"}),
                         [](const auto& info) { return std::string(info.param.name); });

class BadAddressTest : public MemoryWindowTest, public ::testing::WithParamInterface<const char*> {};

// 0x12345 lies in segment 0x1000 at offset 0x2345. After a refused input, and Enter to close the
// message, the window must still be at that place.
TEST_P(BadAddressTest, IsRefusedAndTheWindowStaysWhereItWas) {
    ui.Then([&] {
        Open()->GoTo(0x12345);
        ui.Press(tv::kbCtrlG);
        ui.Type(GetParam());
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Invalid address"));
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains("Invalid address"));
        EXPECT_EQ(window->Top().Text(), "1000:2345");
        EXPECT_EQ(FirstRow(), "1000:2345");
    });
    ui.Run();
}

// Cases are named by index because inputs such as ":100" and " " contain characters a gtest test
// name cannot hold.
INSTANTIATE_TEST_SUITE_P(Inputs, BadAddressTest,
                         ::testing::Values("nolabel", "12345", "1:10000", "DS:", ":100", "XS:100", "ds:si:1", "1g",
                                           " "),
                         [](const auto& info) {
                             std::string name = "Case" + std::to_string(info.index);
                             return name;
                         });

// Esc on the address line drops the typed "2000:0" and the window stays put. The "ab" typed after
// that goes to the bytes, writing 0xAB at 0x10000.
TEST_F(MemoryWindowTest, TabGoesToTheAddressLineAndEscBackToTheBytes) {
    ui.Then([&] {
        Open()->GoTo(0x10000);
        ui.Press(tv::kbTab);
        ui.Type("2000:0");
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        EXPECT_EQ(FirstRow(), "1000:0000");
        EXPECT_NE(ui.Row(kInsideTop).find("1000:0000"), std::string::npos) << "the line shows the place again";
        ui.Type("ab");
    });
    ui.Then([&] {
        ASSERT_FALSE(memory.writes.empty());
        // Each typed digit writes, so "ab" makes two writes, and only the last one holds the whole
        // byte.
        EXPECT_EQ(memory.writes.back(), (std::pair<uint32_t, std::vector<uint8_t>>{0x10000, {0xAB}}));
    });
    ui.Run();
}

// One wheel step down moves the first row from offset 0000 to 0030: three rows of 16 bytes, 0x30
// in all.
TEST_F(MemoryWindowTest, TheWheelScrollsThreeRows) {
    ui.Then([&] {
        Open()->GoTo(0x10000);
        ui.Screen().PushMouse({40, kFirstByteRow + 2}, 0, 0, tv::mwDown);
    });
    ui.Then([&] { EXPECT_EQ(FirstRow(), "1000:0030"); });
    ui.Run();
}

// Without registers, a segment register name cannot be resolved, so "DS:0" is refused.
TEST_F(MemoryWindowTest, RegisterNamesNeedTheRegisters) {
    memory.registers.reset();
    ui.Then([&] {
        Open();
        ui.Press(tv::kbCtrlG);
        ui.Type("DS:0");
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] { EXPECT_TRUE(ui.ScreenContains("Invalid address")); });
    ui.Run();
}

// The first digit writes at once, putting 4 in the high nibble. The second completes 0x41 and
// moves to 0x10101. Down adds 16 to reach 0x10111, where "fE" writes 0xFE, so mixed case is
// accepted. The cursor then sits on 0x10112; two Lefts and an Up bring it to 0x10100.
TEST_F(MemoryWindowTest, TypedHexDigitsWriteTheByteUnderTheCursorAndMoveOn) {
    ui.Then([&] {
        Open()->GoTo(0x10100);
        ui.Type("4");
    });
    ui.Then([&] {
        ASSERT_EQ(memory.writes.size(), 1u);
        EXPECT_EQ(memory.writes[0].first, 0x10100u);
        EXPECT_EQ(memory.bytes[0x10100] >> 4, 4);
        ui.Type("1");
    });
    ui.Then([&] {
        ASSERT_EQ(memory.writes.size(), 2u);
        EXPECT_EQ(memory.writes[1], (std::pair<uint32_t, std::vector<uint8_t>>{0x10100, {0x41}}));
        EXPECT_EQ(ui.Row(kFirstByteRow).substr(kHexLeft, 2), "41");
        // On to the next byte; the cursor keys move over the rows.
        ui.Press(tv::kbDown);
        ui.Type("fE");
    });
    ui.Then([&] {
        EXPECT_EQ(memory.writes.back(), (std::pair<uint32_t, std::vector<uint8_t>>{0x10111, {0xFE}}));
        // Each byte takes three columns, so the second byte of a row starts at kHexLeft + 3.
        EXPECT_EQ(ui.Row(kFirstByteRow + 1).substr(kHexLeft + 3, 2), "FE");
        ui.Press(tv::kbLeft);
        ui.Press(tv::kbLeft);
        ui.Press(tv::kbUp);
        ui.Type("00");
    });
    ui.Then([&] { EXPECT_EQ(memory.writes.back(), (std::pair<uint32_t, std::vector<uint8_t>>{0x10100, {0x00}})); });
    ui.Run();
}

// A 10-row window has 8 inside rows, and the address line takes one of them. Of the seven Downs,
// the first six reach the last shown row and the seventh scrolls by 16 bytes, leaving the cursor
// on that last row.
TEST_F(MemoryWindowTest, TheCursorIsHighlightedAndMovingPastTheEndScrolls) {
    ui.Then([&] { Open()->GoTo(0x10000); });
    ui.Then([&] {
        EXPECT_EQ(ui.Attr(kHexLeft, kFirstByteRow), kHighlightAttr);
        EXPECT_EQ(ui.Attr(kHexLeft + 3, kFirstByteRow), kTextAttr);
        for (int i = 0; i < 7; ++i) ui.Press(tv::kbDown);
    });
    ui.Then([&] {
        // Seven rows are shown; the eighth down scrolls by one.
        EXPECT_EQ(FirstRow(), "1000:0010");
        EXPECT_EQ(ui.Attr(kHexLeft, kFirstByteRow + 6), kHighlightAttr);
        ui.Press(tv::kbPgDn);
    });
    ui.Then([&] {
        // PgDn moves by the seven shown rows: 0x0010 + 0x70 = 0x0080.
        EXPECT_EQ(FirstRow(), "1000:0080");
        ui.Press(tv::kbPgUp);
        ui.Press(tv::kbPgUp);
    });
    // Two PgUps go 0x0080 - 0x70 = 0x0010, then 0x0010 - 0x70, which wraps the 16-bit offset to
    // 0xFFA0.
    ui.Then([&] { EXPECT_EQ(FirstRow(), "1000:FFA0") << "the offset wraps within the segment"; });
    ui.Run();
}

// FakeMemory refuses a whole read if any byte in it is unreadable. The first eight bytes must
// still show in hex, so the window has to read the readable bytes apart from the unreadable ones.
TEST_F(MemoryWindowTest, UnreadableBytesShowQuestionMarks) {
    for (uint32_t a = 0x20008; a < 0x20010; ++a) memory.unreadable.insert(a);
    ui.Then([&] { Open()->GoTo(0x20000); });
    ui.Then([&] {
        // 16 bytes at three columns each, less the trailing blank, make 47 columns; the first 24
        // columns hold bytes 0 to 7.
        const std::string row = ui.Row(kFirstByteRow).substr(kHexLeft, 47);
        EXPECT_EQ(row.substr(0, 24).find("??"), std::string::npos) << row;
        EXPECT_EQ(row.substr(24), "?? ?? ?? ?? ?? ?? ?? ??");
        EXPECT_EQ(ui.Row(kFirstByteRow + 1).substr(kHexLeft, 47).find("??"), std::string::npos)
            << "the next row reads whole again";
    });
    ui.Run();
}

// Changing the fake's bytes does not change the screen; only Refresh() reads them again.
TEST_F(MemoryWindowTest, RefreshReadsTheBytesAgain) {
    ui.Then([&] { Open()->GoTo(0x10000); });
    ui.Then([&] {
        memory.bytes[0x10000] = 0xAB;
        EXPECT_NE(ui.Row(kFirstByteRow).substr(kHexLeft, 2), "AB");
        window->Refresh();
    });
    ui.Then([&] { EXPECT_EQ(ui.Row(kFirstByteRow).substr(kHexLeft, 2), "AB"); });
    ui.Run();
}

// The read count is taken after the first draw, so any read caused by RedrawAll would show as a
// difference.
TEST_F(MemoryWindowTest, DrawingAgainReadsNothing) {
    int reads = 0;
    ui.Then([&] { Open()->GoTo(0x10000); });
    ui.Then([&] {
        reads = memory.reads;
        // While the program runs nothing can be read; the window keeps what
        // the last stop showed.
        tv::TProgram::Application->RedrawAll();
    });
    ui.Then([&] {
        EXPECT_EQ(memory.reads, reads);
        EXPECT_EQ(FirstRow(), "1000:0000");
    });
    ui.Run();
}

// A 16-byte row takes 76 columns, as the first test shows, and a 50-wide window has only 48
// inside, so rows hold eight bytes and the second starts at offset 0008.
TEST_F(MemoryWindowTest, ANarrowWindowShowsEightBytesARow) {
    ui.Then([&] { OpenWindow(std::make_unique<TMemoryWindow>(tv::TRect(0, 0, 50, 10), memory))->GoTo(0x10000); });
    ui.Then([&] { EXPECT_EQ(ui.Row(kFirstByteRow + 1).substr(kInsideLeft, 9), "1000:0008"); });
    ui.Run();
}

// 0xB8004 lies beyond the program segment's 64 KB, so it is shown as paragraph 0xB800 plus offset
// 4. Compare 0x12345, which stays 1000:2345.
TEST_F(MemoryWindowTest, AnAddressOutsideTheProgramSegmentIsShownInItsOwnParagraph) {
    ui.Then([&] { Open()->GoTo(0xB8004); });
    ui.Then([&] { EXPECT_EQ(FirstRow(), "B800:0004"); });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
