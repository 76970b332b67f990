// Redirected standard input shared by the BIOS and DOS: a byte looked at is
// still the next one read, and the end shows only once every byte is taken.

#include <gtest/gtest.h>

#include <array>

#include "dos/console/standard_input.hpp"
#include "unit/dos/support/fake_console.hpp"

namespace kestrel::dos::test {
namespace {

TEST(StandardInputTest, PeekedByteIsReadFirst) {
    FakeConsole console;
    console.input = "ab";
    StandardInput input(console);
    EXPECT_EQ(input.Peek(), 'a');
    EXPECT_EQ(input.Peek(), 'a');
    std::array<uint8_t, 4> buffer{};
    const InputRead read = input.Read(buffer);
    EXPECT_EQ(read.count, 2u);
    EXPECT_EQ(buffer[0], 'a');
    EXPECT_EQ(buffer[1], 'b');
    EXPECT_FALSE(read.endOfInput);
}

TEST(StandardInputTest, EndsOnlyAfterTheLastByteIsTaken) {
    FakeConsole console;
    console.input = "z";
    StandardInput input(console);
    std::array<uint8_t, 1> byte{};
    EXPECT_EQ(input.Peek(), 'z');
    EXPECT_FALSE(input.Ended());
    EXPECT_EQ(input.Read(byte).count, 1u);
    EXPECT_EQ(input.Peek(), std::nullopt);
    EXPECT_TRUE(input.Ended());
    EXPECT_TRUE(input.Read(byte).endOfInput);
}

TEST(StandardInputTest, NothingYetIsNotTheEnd) {
    FakeConsole console;
    console.inputEnds = false;
    StandardInput input(console);
    std::array<uint8_t, 1> byte{};
    EXPECT_EQ(input.Peek(), std::nullopt);
    const InputRead read = input.Read(byte);
    EXPECT_EQ(read.count, 0u);
    EXPECT_FALSE(read.endOfInput);
    EXPECT_FALSE(input.Ended());
}

} // namespace
} // namespace kestrel::dos::test
