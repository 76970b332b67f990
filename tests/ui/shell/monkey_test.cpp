// A short monkey run on every test run: random keys, clicks, drags, pastes
// and resizes for a few thousand events must leave the counters that the
// menus and the status line go by in step with the windows, and the screen
// with the terminal. kestrel-monkey makes the long runs.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "monkey_driver.hpp"

namespace kestrel::test {
namespace {

struct MonkeyCase {
    std::uint32_t seed;
    long events;
};

void PrintTo(const MonkeyCase& c, std::ostream* out) { *out << "seed " << c.seed << ", " << c.events << " events"; }

class MonkeyTest : public ::testing::TestWithParam<MonkeyCase> {};

TEST_P(MonkeyTest, RandomUseKeepsTheBookkeeping) {
    monkey::MonkeyOptions options;
    options.seed = GetParam().seed;
    options.events = GetParam().events;
    options.resourceDir = KESTREL_PROGRAM_DIR;
    const monkey::MonkeyReport report = monkey::RunMonkey(options);
    EXPECT_TRUE(report.passed) << report.failure;
    EXPECT_EQ(report.eventsSent, options.events);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Values(MonkeyCase{20261214, 4000}, MonkeyCase{5, 4000}),
                         [](const ::testing::TestParamInfo<MonkeyCase>& info) {
                             return "Seed" + std::to_string(info.param.seed);
                         });

} // namespace
} // namespace kestrel::test
