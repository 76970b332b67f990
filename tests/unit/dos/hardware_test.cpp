// The interrupt controller and the timer.

#include <gtest/gtest.h>

#include "dos/hardware/interrupt_controller.hpp"
#include "dos/hardware/programmable_timer.hpp"

namespace kestrel::dos {
namespace {

// The lower IRQ wins: IRQ 0 comes first as vector 08h although IRQ 1 was requested earlier.
// Nothing else is delivered while IRQ 0 is in service. After EndOfInterrupt, IRQ 1 arrives as 09h.
TEST(InterruptController, ServesByPriorityAndWaitsForTheEndOfInterrupt) {
    InterruptController pic;
    pic.Request(1);
    pic.Request(0);
    EXPECT_EQ(pic.Acknowledge(), 0x08);
    EXPECT_EQ(pic.Acknowledge(), std::nullopt); // IRQ 0 is in service
    pic.EndOfInterrupt();
    EXPECT_EQ(pic.Acknowledge(), 0x09);
    pic.EndOfInterrupt();
    EXPECT_FALSE(pic.HasDeliverable());
}

// A masked request stays pending rather than being dropped, and it is delivered once the mask bit
// clears.
TEST(InterruptController, MaskedRequestsWait) {
    InterruptController pic;
    pic.SetMask(0x01);
    pic.Request(0);
    EXPECT_EQ(pic.Acknowledge(), std::nullopt);
    pic.SetMask(0);
    EXPECT_EQ(pic.Acknowledge(), 0x08);
}

// A tick is about 55 ms: none by 50 ms, one by 56 ms and another by 111 ms. Each call returns only
// the ticks since the previous call.
TEST(ProgrammableTimer, TicksEighteenTimesASecond) {
    const auto start = ProgrammableTimer::Clock::time_point{};
    ProgrammableTimer timer(start);
    EXPECT_EQ(timer.TakeElapsedTicks(start + std::chrono::milliseconds(50)), 0u);
    EXPECT_EQ(timer.TakeElapsedTicks(start + std::chrono::milliseconds(56)), 1u);
    EXPECT_EQ(timer.TakeElapsedTicks(start + std::chrono::milliseconds(111)), 1u);
    // After a long stall only a few ticks are made up.
    EXPECT_EQ(timer.TakeElapsedTicks(start + std::chrono::seconds(10)), 4u);
}

TEST(ProgrammableTimer, ReprogrammedRateAndLatchedCount) {
    const auto start = ProgrammableTimer::Clock::time_point{};
    ProgrammableTimer timer(start);
    timer.WriteCommand(0x36, start); // channel 0, low then high byte, mode 3
    timer.WriteCounter(0xA9, start); // 1193 counts: about 1000 Hz
    timer.WriteCounter(0x04, start);
    // With 1193 counts (04A9h) per period, a tick comes about every millisecond, so 1.5 ms yields
    // one.
    EXPECT_EQ(timer.TakeElapsedTicks(start + std::chrono::microseconds(1500)), 1u);
    const auto later = start + std::chrono::microseconds(500);
    timer.WriteCommand(0x00, later); // latch
    const uint8_t low = timer.ReadCounter(later + std::chrono::microseconds(300));
    const uint8_t high = timer.ReadCounter(later + std::chrono::microseconds(300));
    const int count = low | (high << 8);
    // At 500 µs about 597 counts (500 × 1.193) have elapsed. Both reads, 300 µs later, still
    // return that latched value, low byte first.
    EXPECT_NEAR(count, 1193 - 597, 3);
}

} // namespace
} // namespace kestrel::dos
