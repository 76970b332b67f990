/*
 * SpawnErrorText turns a spawn result into an optional message. Code -1 reports the kit's own code
 * inside the text. The DOS codes listed map to fixed sentences. Codes 0, 1, 4 and -2 give no
 * message. The second test ties the kit's named constants to that table, so a constant whose
 * number has no sentence fails.
 */
#include "run/spawn_error.hpp"
#include "sys/spawn_kit.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct ReportCase {
    std::int16_t code;
    std::int16_t kitCode;
    // Null means SpawnErrorText must return no value for this case.
    const char* text; // null: not reported
};

class SpawnErrorTextTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(SpawnErrorTextTest, ChoosesTheText) {
    const auto& c = GetParam();
    const auto text = SpawnErrorText(c.code, c.kitCode);
    if (c.text == nullptr) {
        // The message is only built on failure, when text holds a value, so *text is safe to read
        // there.
        EXPECT_FALSE(text.has_value()) << *text;
    } else {
        // Comparing optionals checks both that a text exists and what it says.
        EXPECT_EQ(text, std::optional<std::string>(c.text));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SpawnErrorTextTest,
    ::testing::Values(ReportCase{-1, 7, "Unknown SPAWNO error code 7"},
                      ReportCase{-1, -3, "Unknown SPAWNO error code -3"}, ReportCase{2, 0, "File not found."},
                      ReportCase{3, 0, "Path not found."}, ReportCase{5, 0, "Access denied."},
                      ReportCase{6, 0, "Invalid handle."}, ReportCase{8, 0, "Insufficient memory."},
                      ReportCase{10, 0, "Invalid environment."}, ReportCase{11, 0, "Invalid format."},
                      ReportCase{18, 0, "Insufficient file handles."}, ReportCase{0, 0, nullptr},
                      ReportCase{1, 0, nullptr}, ReportCase{4, 0, nullptr}, ReportCase{-2, 0, nullptr}));

// The kit's codes and the report's table are the same numbers.
TEST(SpawnErrorTextTest, EveryCodeTheKitAnswersHasAText) {
    // kitCode 1 is passed for each code. Only codes the kit can answer are listed.
    for (const std::int16_t code :
         std::initializer_list<std::int16_t>{kSpawnKitFailure, kDosFileNotFound, kDosPathNotFound, kDosAccessDenied,
                                             kDosInsufficientMemory, kDosInvalidFormat, kDosTooManyOpenFiles})
        EXPECT_TRUE(SpawnErrorText(code, 1).has_value()) << code;
}

} // namespace
} // namespace kestrel
