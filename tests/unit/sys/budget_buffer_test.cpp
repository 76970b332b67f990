/*
 * Checks BudgetBuffer, a byte buffer whose size is charged against the heap budget. Each test sets
 * a 1000-byte limit, so MemAvail shows exactly what the buffers hold. Resize grows (zero-filling)
 * or shrinks and fails without change past the budget. Clear, destruction and moves return or hand
 * over the charge.
 */
#include "sys/budget_buffer.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace kestrel {
namespace {

class BudgetBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With a 1000-byte limit, every MemAvail figure below is 1000 minus the bytes the buffers
        // hold.
        SetHeapLimitForTests(1000);
        ASSERT_EQ(MemAvail(), 1000);
    }
    void TearDown() override { ResetHeapLimit(); }

    // A failed ASSERT here only returns from this helper; the test itself keeps going.
    static void Fill(BudgetBuffer& buffer, std::string_view text) {
        ASSERT_TRUE(buffer.Resize(text.size()));
        std::copy(text.begin(), text.end(), buffer.data());
    }
    static std::string_view Text(const BudgetBuffer& buffer) { return {buffer.data(), buffer.size()}; }
};

TEST_F(BudgetBufferTest, GrowingKeepsTheContentsAndZeroesTheNewBytes) {
    BudgetBuffer buffer;
    Fill(buffer, "MOV AX,1");
    ASSERT_TRUE(buffer.Resize(10));
    // Eight copied bytes plus two zeroed ones; 1000 - 10 = 990.
    EXPECT_EQ(Text(buffer), std::string_view("MOV AX,1\0\0", 10));
    EXPECT_EQ(MemAvail(), 990);
}

TEST_F(BudgetBufferTest, AGrowthBeyondTheBudgetChangesNothing) {
    BudgetBuffer buffer;
    Fill(buffer, "INT 21h");
    // 1001 is more than the whole budget, so the 7 bytes stay and only they are charged.
    EXPECT_FALSE(buffer.Resize(1001));
    EXPECT_EQ(Text(buffer), "INT 21h");
    EXPECT_EQ(MemAvail(), 993);
}

TEST_F(BudgetBufferTest, ShrinkingKeepsThePrefixAndGivesTheBudgetBack) {
    BudgetBuffer buffer;
    Fill(buffer, "RET 0004");
    ASSERT_TRUE(buffer.Resize(3));
    EXPECT_EQ(Text(buffer), "RET");
    EXPECT_EQ(MemAvail(), 997);
    buffer.Clear();
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(MemAvail(), 1000);
}

TEST_F(BudgetBufferTest, TheBudgetReturnsWhenTheBufferEnds) {
    {
        BudgetBuffer buffer;
        ASSERT_TRUE(buffer.Resize(600));
        BudgetBuffer other;
        // 600 are taken, so 401 is one byte too many and 400 fits exactly.
        EXPECT_FALSE(other.Resize(401));
        ASSERT_TRUE(other.Resize(400));
        EXPECT_EQ(MemAvail(), 0);
    }
    EXPECT_EQ(MemAvail(), 1000);
}

TEST_F(BudgetBufferTest, MovingHandsOverContentsAndBudget) {
    BudgetBuffer source;
    Fill(source, "NOP");
    BudgetBuffer target;
    ASSERT_TRUE(target.Resize(100));
    // The target's 100 bytes are returned and only the source's 3 stay charged: 997.
    target = std::move(source);
    EXPECT_EQ(Text(target), "NOP");
    EXPECT_EQ(MemAvail(), 997);
    BudgetBuffer constructed{std::move(target)};
    EXPECT_EQ(Text(constructed), "NOP");
    // Move construction carries the charge over without charging again.
    EXPECT_EQ(MemAvail(), 997);
}

} // namespace
} // namespace kestrel
