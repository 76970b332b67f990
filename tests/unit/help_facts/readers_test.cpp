// The two readers and the comparison on small inputs, so that a failure of
// the real check points at the help text and not at the test.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "unit/help_facts/flag_agreement.hpp"
#include "unit/help_facts/help_flag_marks.hpp"
#include "unit/help_facts/opcode_metadata.hpp"

namespace kestrel::help_facts {
namespace {

// Holds one plain opcode with a flags string, a prefix without one, and a group opcode with two
// reg fields. The "url" string lies outside the opcode table and the flags-mask values are
// numbers, not strings, so the reader must pass over both.
constexpr const char* kMetadata = R"({
    "url": "somewhere",
    "opcodes": {
        "08": { "status": "normal", "flags": ".....a..", "flags-mask": 65519 },
        "26": { "status": "prefix" },
        "D2": { "reg": {
            "0": { "status": "normal", "flags": "o.......", "flags-mask": 63487 },
            "4": { "status": "normal", "flags": "o....a..", "flags-mask": 63471 } } }
    }
})";

// Exactly four entries come out. D2 itself gets none because its own object holds only "reg".
// Lower-case letters are raised to capitals and dots dropped, so "o....a.." gives {O, A}.
TEST(OpcodeMetadataReader, ReadsPlainAndGroupOpcodesWithTheirUndefinedFlags) {
    const auto opcodes = ReadOpcodeMetadata(kMetadata);
    ASSERT_EQ(opcodes.size(), 4u);
    EXPECT_EQ(opcodes.at("08").status, "normal");
    EXPECT_EQ(opcodes.at("08").undefinedFlags, (std::set<char>{'A'}));
    EXPECT_EQ(opcodes.at("26").status, "prefix");
    EXPECT_TRUE(opcodes.at("26").undefinedFlags.empty());
    EXPECT_EQ(opcodes.at("D2.0").undefinedFlags, (std::set<char>{'O'}));
    EXPECT_EQ(opcodes.at("D2.4").undefinedFlags, (std::set<char>{'O', 'A'}));
}

// The fenced "::flags C?" must be ignored, and hcIntegerOpcodes has no '@' so it never becomes a
// label. An empty ::flags line gives empty marks rather than nullopt, and @registers, reaching the
// end of input with no ::flags line, stays nullopt.
TEST(HelpFlagMarksReader, TakesEachTopicsFlagsLineOutsideFixedBlocks) {
    std::map<std::string, std::optional<FlagMarks>> topics;
    ReadFlagMarks("::topic hcIntegerOpcodes\n"
                  "::topic @SHL @SAL\n"
                  "```\n"
                  "::flags C?\n"
                  "```\n"
                  "::flags O* S* Z* A? P* C*\n"
                  "::topic @NOP\n"
                  "::flags\n"
                  "::topic @registers\n",
                  topics);
    const FlagMarks shift{{'O', '*'}, {'S', '*'}, {'Z', '*'}, {'A', '?'}, {'P', '*'}, {'C', '*'}};
    EXPECT_EQ(topics.at("@SHL"), shift);
    EXPECT_EQ(topics.at("@SAL"), shift);
    EXPECT_EQ(topics.at("@NOP"), FlagMarks{});
    EXPECT_EQ(topics.at("@registers"), std::nullopt);
    EXPECT_FALSE(topics.contains("hcIntegerOpcodes"));
}

struct AgreementCase {
    const char* name;
    const char* flagsLine; // of the @SHL topic, empty for none
    const char* complaint; // expected in the report, empty for none
};

// Lets gtest print a case by its name rather than by its bytes in failure messages.
void PrintTo(const AgreementCase& c, std::ostream* out) { *out << c.name; }

class FlagAgreement : public testing::TestWithParam<AgreementCase> {};

// SHL by 1 leaves AF undefined; by CL also OF, unless the count is 1.
TEST_P(FlagAgreement, ReportsWhatTheTopicGetsWrong) {
    // D0.4 is SHL by 1 and D2.4 is SHL by CL with the count rule. The prefix 26 has an empty
    // label, so it is not compared and must not add to the report.
    const std::map<std::string, OpcodeFacts> metadata{
        {"D0.4", {"normal", {'A'}}},
        {"D2.4", {"normal", {'O', 'A'}}},
        {"26", {"prefix", {}}},
    };
    const std::map<std::string, OpcodeTopic> table{
        {"D0.4", {"@SHL"}},
        {"D2.4", {"@SHL", true}},
        {"26", {""}},
    };
    std::map<std::string, std::optional<FlagMarks>> topics;
    // An empty flagsLine reads nothing, so @SHL is absent from topics and the no-topic complaint
    // naming both opcodes is expected.
    if (*GetParam().flagsLine != '\0') {
        ReadFlagMarks(std::string("::topic @SHL\n") + GetParam().flagsLine + "\n", topics);
    }
    const std::string report = FlagDisagreements(metadata, table, topics);
    // Agreement is checked as an exactly empty report, so any stray line, even for the prefix,
    // fails the Agrees case.
    if (*GetParam().complaint == '\0') {
        EXPECT_EQ(report, "");
    } else {
        // Only a substring of the report is checked, so other lines it may hold do not fail a
        // case.
        EXPECT_NE(report.find(GetParam().complaint), std::string::npos) << report;
    }
}

// The lambda names each instance after its case, so a failure reads as
// Cases/FlagAgreement.ReportsWhatTheTopicGetsWrong/NoTopic and the like.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlagAgreement,
    testing::Values(AgreementCase{"Agrees", "::flags O* S* Z* A? P* C*", ""},
                    AgreementCase{"NoTopic", "", "@SHL (opcodes D0.4 D2.4): no topic"},
                    AgreementCase{"NoFlagsLine", "::cpu 8086", "no ::flags line"},
                    AgreementCase{"UndefinedFlagNotMarked", "::flags O* S* Z* A* P* C*",
                                  "marks none undefined, the processor leaves A undefined"},
                    AgreementCase{"DefinedFlagMarkedUndefined", "::flags O* S? Z* A? P* C*",
                                  "marks A S undefined, the processor leaves A undefined"},
                    AgreementCase{"CountRuleMarkedUndefined", "::flags O? S* Z* A? P* C*",
                                  "marks A O undefined, the processor leaves A undefined"},
                    AgreementCase{"CountRuleFlagLeftOut", "::flags S* Z* A? P* C*", "O must be marked *"}),
    [](const testing::TestParamInfo<AgreementCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::help_facts
