/*
 * Tests the heap budget: a limit set with SetHeapLimitForTests, reservations taken with TryReserve
 * and given back with Release, MemAvail for what is left, LowMemory for the safety pool, and
 * HeapLimit read from KESTREL_HEAP_LIMIT by ResetHeapLimit. Reservations outlive a test's
 * TearDown, so every test gives back all it takes, either by calling Release or through
 * BudgetReservation objects that return their share when they end. The assertion in SetUp catches
 * any test that does not.
 */
#include "sys/heap_budget.hpp"

#include "unit/sys/file_test_support.hpp"
#include "unit/sys/printable_text.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace kestrel {
namespace {

using testing::ScopedEnvironment;

class HeapBudgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetHeapLimitForTests(3200); // a safety pool of 100 bytes
        // Only releases empty the reservations, so this fails when an earlier test kept some.
        ASSERT_EQ(MemAvail(), 3200) << "an earlier test left bytes reserved";
    }
    void TearDown() override { ResetHeapLimit(); }
};

TEST_F(HeapBudgetTest, ReservationsTakeFromTheBudgetUntilItIsExhausted) {
    ASSERT_TRUE(TryReserve(1000));
    EXPECT_EQ(MemAvail(), 2200);
    // 2201 is one more than the 2200 left; a refused reservation takes nothing, as the next check
    // shows.
    EXPECT_FALSE(TryReserve(2201));
    EXPECT_EQ(MemAvail(), 2200);
    ASSERT_TRUE(TryReserve(2200));
    EXPECT_EQ(MemAvail(), 0);
    EXPECT_FALSE(TryReserve(1));
    // 1000 + 2200 = 3200, every reserved byte.
    Release(3200);
    EXPECT_EQ(MemAvail(), 3200);
}

TEST_F(HeapBudgetTest, ReleasingMoreThanIsReservedEmptiesTheReservations) {
    ASSERT_TRUE(TryReserve(10));
    // Giving back 50 with only 10 reserved is expected to empty the reservations and not push
    // MemAvail past the limit; reserving exactly 3200 next shows the whole budget is free.
    Release(50);
    EXPECT_EQ(MemAvail(), 3200);
    ASSERT_TRUE(TryReserve(3200));
    Release(3200);
}

TEST_F(HeapBudgetTest, MemoryIsLowOnceTheSafetyPoolIsReached) {
    EXPECT_EQ(SafetyPoolSize(), 100);
    EXPECT_FALSE(LowMemory());
    // 3100 reserved leaves 100 free, which equals the pool and is not yet low; one more byte
    // leaves 99, below the pool, and LowMemory turns true.
    ASSERT_TRUE(TryReserve(3100));
    EXPECT_FALSE(LowMemory());
    ASSERT_TRUE(TryReserve(1));
    EXPECT_TRUE(LowMemory());
    Release(3101);
    EXPECT_FALSE(LowMemory());
}

TEST_F(HeapBudgetTest, ShrinkingTheBudgetBelowTheReservationsLeavesNothingFree) {
    ASSERT_TRUE(TryReserve(2000));
    // The limit drops to 1000 while 2000 are reserved; MemAvail is expected to stop at 0, not go
    // negative, and no byte can be reserved until the 2000 come back.
    SetHeapLimitForTests(1000);
    EXPECT_EQ(MemAvail(), 0);
    EXPECT_TRUE(LowMemory());
    EXPECT_FALSE(TryReserve(1));
    Release(2000);
    EXPECT_EQ(MemAvail(), 1000);
}

// One value of the variable, with std::nullopt meaning unset, and the limit it should give.
struct LimitCase {
    std::optional<std::string> environment;
    std::int32_t expected;

    // Names each case in gtest output by its escaped value, or "unset".
    friend void PrintTo(const LimitCase& c, std::ostream* out) {
        *out << (c.environment ? testing::Printable(*c.environment) : "unset");
    }
};

class HeapLimitEnvironmentTest : public ::testing::TestWithParam<LimitCase> {
protected:
    void TearDown() override { ResetHeapLimit(); }
};

TEST_P(HeapLimitEnvironmentTest, ReadsKestrelHeapLimit) {
    ScopedEnvironment limit{"KESTREL_HEAP_LIMIT", GetParam().environment};
    // Resetting after the variable is set is what makes the limit be read again with this case's
    // value.
    ResetHeapLimit();
    EXPECT_EQ(HeapLimit(), GetParam().expected);
    EXPECT_EQ(MemAvail(), GetParam().expected);
}

constexpr std::int32_t kDefault = static_cast<std::int32_t>(kDefaultHeapLimit);

// A plain decimal is taken as is, 0 included; empty text, letters, trailing characters, a sign or
// a leading blank give the default; a number past the int32 range gives the int32 maximum; unset
// gives 64 MiB.
INSTANTIATE_TEST_SUITE_P(Limits, HeapLimitEnvironmentTest,
                         ::testing::Values(LimitCase{std::nullopt, 64 * 1024 * 1024}, LimitCase{"1048576", 1048576},
                                           LimitCase{"0", 0}, LimitCase{"", kDefault}, LimitCase{"abc", kDefault},
                                           LimitCase{"12x", kDefault}, LimitCase{"-5", kDefault},
                                           LimitCase{" 100", kDefault},
                                           LimitCase{"99999999999", std::numeric_limits<std::int32_t>::max()}));

TEST_F(HeapBudgetTest, AReservationIsGivenBackWhenItEnds) {
    {
        BudgetReservation reservation;
        // Growing to 1200 leaves 2000 free; shrinking to 200 gives 1000 back, leaving 3000. The
        // refused grow to 3201 leaves both the size and the budget as they were.
        ASSERT_TRUE(reservation.Resize(1200));
        EXPECT_EQ(MemAvail(), 2000);
        ASSERT_TRUE(reservation.Resize(200));
        EXPECT_EQ(MemAvail(), 3000);
        EXPECT_FALSE(reservation.Resize(3201));
        EXPECT_EQ(reservation.Size(), 200u);
        EXPECT_EQ(MemAvail(), 3000);
    }
    // The reservation's end gave back its last 200 bytes.
    EXPECT_EQ(MemAvail(), 3200);
}

TEST_F(HeapBudgetTest, AMovedReservationIsCountedOnce) {
    BudgetReservation first;
    ASSERT_TRUE(first.Resize(1000));
    // Moving hands the 1000 bytes over without reserving them again, so MemAvail stays 2200.
    BudgetReservation second{std::move(first)};
    EXPECT_EQ(second.Size(), 1000u);
    EXPECT_EQ(MemAvail(), 2200);

    BudgetReservation third;
    ASSERT_TRUE(third.Resize(500));
    third = std::move(second); // the 500 bytes go back, the 1000 move over
    EXPECT_EQ(third.Size(), 1000u);
    // When the scope ends, only third still holds bytes, and it gives them back, so the next SetUp
    // again sees 3200.
    EXPECT_EQ(MemAvail(), 2200);
}

} // namespace
} // namespace kestrel
