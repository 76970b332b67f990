// Every fuzz target gets seeded random inputs and mutations of its seeds on
// each test run, so a reader that crashes on odd bytes fails here first.

#include <gtest/gtest.h>

#include <ostream>
#include <random>

#include "fuzz_target.hpp"

namespace fuzz {

// A target shows as its name in the test's output.
void PrintTo(const Registered& target, std::ostream* out) { *out << target.name; }

namespace {

std::vector<uint8_t> Mutate(std::string seed, std::mt19937& rng) {
    std::vector<uint8_t> bytes(seed.begin(), seed.end());
    std::uniform_int_distribution<int> op(0, 3);
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        const size_t n = bytes.size();
        switch (op(rng)) {
        case 0:
            if (n) bytes[rng() % n] = static_cast<uint8_t>(rng());
            break;
        case 1:
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(n ? rng() % (n + 1) : 0),
                         static_cast<uint8_t>(rng()));
            break;
        case 2:
            if (n) bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(rng() % n));
            break;
        default:
            if (n) bytes.resize(rng() % n);
            break;
        }
    }
    return bytes;
}

// One test per target, so that each has its own time limit and the targets
// run side by side.
class FuzzSmokeTest : public ::testing::TestWithParam<Registered> {};

TEST_P(FuzzSmokeTest, SurvivesRandomAndMutatedInput) {
    const Registered& r = GetParam();
    std::mt19937 rng(12345);
    for (const auto& seed : r.seeds) r.target({reinterpret_cast<const uint8_t*>(seed.data()), seed.size()});
    for (int i = 0; i < r.smokeInputs; ++i) {
        std::vector<uint8_t> input;
        if (!r.seeds.empty() && i % 2 == 0) {
            input = Mutate(r.seeds[rng() % r.seeds.size()], rng);
        } else {
            input.resize(rng() % 512);
            for (auto& b : input) b = static_cast<uint8_t>(rng());
        }
        r.target(input);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzSmokeTest, ::testing::ValuesIn(Registry()),
                         [](const ::testing::TestParamInfo<Registered>& info) { return info.param.name; });

} // namespace
} // namespace fuzz
