// When unsaved text goes to its recovery file, for patterns of typing seen
// through idle calls every 100 ms.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/recovery/recovery_schedule.hpp"

namespace kestrel::test {
namespace {

using std::chrono::milliseconds;
constexpr int kIdleStepMs = 100;

struct ScheduleCase {
    const char* name;
    std::vector<int> keyMs;   // when an edit is made
    std::vector<int> writeMs; // when the recovery file is written
};

// Idle calls from 0 to 10 s; an edit made at an idle time is observed by that idle call.
std::vector<int> WriteTimes(const std::vector<int>& keyMs) {
    const RecoverySchedule::Clock::time_point start{};
    RecoverySchedule schedule;
    std::uint32_t change = 0;
    std::vector<int> writes;
    for (int ms = 0; ms <= 10'000; ms += kIdleStepMs) {
        for (const int key : keyMs)
            if (key == ms) ++change;
        const auto now = start + milliseconds{ms};
        schedule.Observe(change, now);
        if (schedule.Due(now)) {
            writes.push_back(ms);
            schedule.Written();
        }
    }
    return writes;
}

// The same when the program sleeps between inputs and wakes only when the
// schedule says the next write falls due.
std::vector<int> WriteTimesWakingWhenDue(const std::vector<int>& keyMs) {
    const RecoverySchedule::Clock::time_point start{};
    RecoverySchedule schedule;
    std::uint32_t change = 0;
    std::vector<int> writes;
    size_t nextKey = 0;
    for (;;) {
        std::optional<int> wake;
        if (nextKey < keyMs.size()) wake = keyMs[nextKey];
        if (const auto due = schedule.NextDue()) {
            const int dueMs = static_cast<int>(std::chrono::duration_cast<milliseconds>(*due - start).count());
            if (!wake || dueMs < *wake) wake = dueMs;
        }
        if (!wake) return writes;
        while (nextKey < keyMs.size() && keyMs[nextKey] == *wake) {
            ++change;
            ++nextKey;
        }
        const auto now = start + milliseconds{*wake};
        schedule.Observe(change, now);
        if (schedule.Due(now)) {
            writes.push_back(*wake);
            schedule.Written();
        }
    }
}

std::vector<int> EveryStep(int fromMs, int toMs) {
    std::vector<int> times;
    for (int ms = fromMs; ms <= toMs; ms += kIdleStepMs) times.push_back(ms);
    return times;
}

class RecoveryScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(RecoveryScheduleTest, WritesWhenDue) { EXPECT_EQ(WriteTimes(GetParam().keyMs), GetParam().writeMs); }

TEST_P(RecoveryScheduleTest, NeedsNoWakeUpsButWhenDue) {
    EXPECT_EQ(WriteTimesWakingWhenDue(GetParam().keyMs), GetParam().writeMs);
}

INSTANTIATE_TEST_SUITE_P(
    Typing, RecoveryScheduleTest,
    ::testing::Values(ScheduleCase{"NoEdits", {}, {}}, ScheduleCase{"OneKeyWaitsForTheQuietSecond", {500}, {1500}},
                      ScheduleCase{"APauseWritesAgain", {0, 1500}, {1000, 2500}},
                      // Typing without a pause: every two seconds, and once more a second after the last key.
                      ScheduleCase{"SteadyTyping", EveryStep(0, 5000), {2000, 4100, 6000}},
                      ScheduleCase{"BurstsUnderASecondApart", {0, 800, 1600, 2400}, {2000, 3400}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecoveryScheduleTest, AFailedWriteIsTriedAgainAfterTheQuietTime) {
    const RecoverySchedule::Clock::time_point start{};
    RecoverySchedule schedule;
    schedule.Observe(1, start);
    ASSERT_TRUE(schedule.Due(start + milliseconds{1000}));
    schedule.Failed(start + milliseconds{1000});
    EXPECT_FALSE(schedule.Due(start + milliseconds{1900}));
    EXPECT_TRUE(schedule.Due(start + milliseconds{2000}));
}

TEST(RecoveryScheduleTest, TheCountAtTheStartIsNotAChange) {
    const RecoverySchedule::Clock::time_point start{};
    RecoverySchedule schedule(41);
    schedule.Observe(41, start);
    EXPECT_FALSE(schedule.HasUnwritten());
    EXPECT_FALSE(schedule.Due(start + milliseconds{5000}));
    schedule.Observe(42, start + milliseconds{5000});
    EXPECT_TRUE(schedule.HasUnwritten());
}

} // namespace
} // namespace kestrel::test
