// How a .COM program is laid out in memory before it starts.

#include <gtest/gtest.h>

#include "dos/services/program_loader.hpp"

namespace kestrel::dos {
namespace {

TEST(CommandTail, IsABlankThenTheParametersAsGiven) {
    // An empty parameter string gives an empty tail, and any other gets a leading blank.
    EXPECT_EQ(CommandTailFor(""), "");
    EXPECT_EQ(CommandTailFor("foo  BAR"), " foo  BAR");
    // A 200-character parameter string is cut so that the tail is 126 bytes long.
    EXPECT_EQ(CommandTailFor(std::string(200, 'x')).size(), 126u);
}

class ProgramLoaderTest : public testing::Test {
protected:
    Memory memory_;
    Cpu cpu_{memory_};
    // The arena ends at 0xA000, which is the end-of-memory word the loader writes at PSP offset 2.
    MemoryArena arena_{memory_, 0x0100, 0xA000};
};

TEST_F(ProgramLoaderTest, BuildsThePspAndStartsAt100h) {
    const std::vector<uint8_t> image = {0xC3, 0x90};
    const auto loaded = LoadComProgram(memory_, arena_, cpu_, image, {"C:\\PROG.COM", " a:one.txt two"});
    ASSERT_TRUE(loaded.Ok());
    const uint16_t psp = loaded.Value().psp;
    const Registers& regs = cpu_.Regs();
    EXPECT_EQ(regs.segment[CS], psp);
    EXPECT_EQ(regs.segment[SS], psp);
    EXPECT_EQ(regs.ip, 0x100);
    // SP is FFFEh with a zero word there, so a RET from the program pops 0 and jumps to PSP:0.
    EXPECT_EQ(regs.word[SP], 0xFFFE);
    EXPECT_EQ(memory_.Read16(psp, 0xFFFE), 0); // RET goes to PSP:0
    // CDh 20h stored little-endian, the INT 20h that a RET into PSP:0 reaches.
    EXPECT_EQ(memory_.Read16(psp, 0x00), 0x20CD);
    EXPECT_EQ(memory_.Read16(psp, 0x02), 0xA000);
    EXPECT_EQ(memory_.Read16(psp, 0x2C), loaded.Value().environment);
    // The tail length 14 counts " a:one.txt two" without its closing carriage return.
    EXPECT_EQ(memory_.Read8(psp, 0x80), 14);
    EXPECT_EQ(memory_.ReadString(psp, 0x81, '\r', 127), " a:one.txt two");
    EXPECT_EQ(memory_.Read8(psp, 0x5C), 1); // drive A: in the first FCB...
    EXPECT_EQ(memory_.ReadString(psp, 0x5D, 0, 11), "ONE     TXT");
    EXPECT_EQ(regs.Byte(AL), 0xFF); // ...which is not a valid drive
    // The second parameter has no drive, so its FCB holds only the padded name and AH is 00h.
    EXPECT_EQ(memory_.ReadString(psp, 0x6D, 0, 11), "TWO        ");
    EXPECT_EQ(regs.Byte(AH), 0x00);
    EXPECT_EQ(memory_.Read8(psp, 0x100), 0xC3);
    // The block header just below the PSP is the last one, 'Z', and its owner word is the PSP.
    EXPECT_EQ(memory_.Read8(static_cast<uint16_t>(psp - 1), 0), 'Z'); // it owns the rest of memory
    EXPECT_EQ(memory_.Read16(static_cast<uint16_t>(psp - 1), 1), psp);
}

TEST_F(ProgramLoaderTest, RefusesImagesLargerThanASegmentAllows) {
    // One byte more than the largest .COM image the loader accepts.
    const std::vector<uint8_t> image(kMaxComImage + 1, 0x90);
    EXPECT_EQ(LoadComProgram(memory_, arena_, cpu_, image, {"C:\\BIG.COM", ""}).Error(), DosError::InsufficientMemory);
}

} // namespace
} // namespace kestrel::dos
