// The chain of memory control blocks behind DOS functions 48h, 49h and 4Ah.

#include <gtest/gtest.h>

#include "dos/services/memory_arena.hpp"

namespace kestrel::dos {
namespace {

// The paragraph of the first control block and the paragraph just past the arena; the arena below
// and ChainReachesTheEnd both use them.
constexpr uint16_t kFirst = 0x0100;
constexpr uint16_t kEnd = 0x1000;

class MemoryArenaTest : public testing::Test {
protected:
    void SetUp() override { arena_.Reset(); }

    // Walks the chain as a program would: 'M' blocks then one 'Z' ending at kEnd.
    bool ChainReachesTheEnd() const {
        uint16_t mcb = kFirst;
        // Each block reads its type byte at offset 0 and its size in paragraphs at offset 3, and
        // the next block header sits 1 + size paragraphs further on; the 100-step limit makes a
        // looping chain return false instead of spinning.
        for (int i = 0; i < 100; ++i) {
            const uint8_t type = memory_.Read8(mcb, 0);
            const uint16_t size = memory_.Read16(mcb, 3);
            if (type == 'Z') {
                // For a fresh arena this is 0x100 + 1 + 0xEFF == 0x1000.
                return mcb + 1 + size == kEnd;
            }
            if (type != 'M') {
                return false;
            }
            mcb = static_cast<uint16_t>(mcb + 1 + size);
        }
        return false;
    }

    Memory memory_;
    // Declared after memory_ so that memory_ is already built when the arena is constructed over
    // it, since members initialise in declaration order.
    MemoryArena arena_{memory_, kFirst, kEnd};
};

TEST_F(MemoryArenaTest, StartsAsOneFreeBlock) {
    // The single header takes one paragraph: 0x1000 - 0x100 - 1 = 0xEFF free.
    EXPECT_EQ(arena_.LargestFree(), kEnd - kFirst - 1);
    EXPECT_TRUE(ChainReachesTheEnd());
}

TEST_F(MemoryArenaTest, AllocatesFirstFitAndSplits) {
    const auto a = arena_.Allocate(0x10, 0x0042);
    const auto b = arena_.Allocate(0x20, 0x0042);
    ASSERT_TRUE(a.Ok() && b.Ok());
    // Allocate returns the segment just after the block's header: a is 0x101, and b's header
    // follows a's 0x10 paragraphs at 0x111, so b is 0x112.
    EXPECT_EQ(a.Value(), kFirst + 1);
    EXPECT_EQ(b.Value(), kFirst + 1 + 0x10 + 1);
    // The owner word at offset 1 of a's header holds the owner passed to Allocate.
    EXPECT_EQ(memory_.Read16(static_cast<uint16_t>(a.Value() - 1), 1), 0x0042);
    // Each split costs one more header paragraph, hence the three -1 terms.
    EXPECT_EQ(arena_.LargestFree(), kEnd - kFirst - 1 - 0x10 - 1 - 0x20 - 1);
    EXPECT_TRUE(ChainReachesTheEnd());
}

TEST_F(MemoryArenaTest, FreedNeighboursJoinAgain) {
    const auto a = arena_.Allocate(0x10, 1);
    const auto b = arena_.Allocate(0x10, 1);
    ASSERT_EQ(arena_.Free(a.Value()), DosError::None);
    ASSERT_EQ(arena_.Free(b.Value()), DosError::None);
    // A request for the whole original space succeeds only if the two freed blocks and the free
    // remainder were joined back into one block.
    const auto all = arena_.Allocate(kEnd - kFirst - 1, 1);
    ASSERT_TRUE(all.Ok());
    EXPECT_EQ(all.Value(), kFirst + 1);
}

TEST_F(MemoryArenaTest, TooLargeARequestFails) {
    // 0xF000 paragraphs exceeds the 0xEFF the arena can ever hold.
    const auto result = arena_.Allocate(0xF000, 1);
    EXPECT_EQ(result.Error(), DosError::InsufficientMemory);
}

TEST_F(MemoryArenaTest, ResizeShrinksAndGrowsInPlace) {
    const auto a = arena_.Allocate(0x100, 1);
    ASSERT_TRUE(a.Ok());
    EXPECT_EQ(arena_.Resize(a.Value(), 0x10), DosError::None);
    const auto b = arena_.Allocate(0x10, 1);
    ASSERT_TRUE(b.Ok());
    // After a (0x101) shrinks to 0x10 paragraphs, b's header lands at 0x111 and b at 0x112, which
    // is a + 0x11.
    EXPECT_EQ(b.Value(), a.Value() + 0x11);                                  // in the space the shrink gave back
    EXPECT_EQ(arena_.Resize(a.Value(), 0x20), DosError::InsufficientMemory); // b is in the way
    // LargestFor reports 0x10 because b's header sits directly after a's current size.
    EXPECT_EQ(arena_.LargestFor(a.Value()), 0x10);
    ASSERT_EQ(arena_.Free(b.Value()), DosError::None);
    // With b freed, the space after a is free again, so a can grow in place.
    EXPECT_EQ(arena_.Resize(a.Value(), 0x20), DosError::None);
    EXPECT_TRUE(ChainReachesTheEnd());
}

TEST_F(MemoryArenaTest, UnknownBlocksAndBrokenChainsAreReported) {
    // In a fresh arena the only header is at kFirst, so 0x0555 is not the segment after any block
    // header.
    EXPECT_EQ(arena_.Free(0x0555), DosError::InvalidBlock);
    // A type byte that is neither 'M' nor 'Z' makes the next walk of the chain fail.
    memory_.Write8(kFirst, 0, 'X');
    EXPECT_EQ(arena_.Allocate(1, 1).Error(), DosError::ArenaTrashed);
}

} // namespace
} // namespace kestrel::dos
