// The ::flags lines of 8086HELP.HLP's sources against the flags that a real
// 8086 leaves undefined, as its recorded tests' metadata lists them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "unit/help_facts/flag_agreement.hpp"
#include "unit/help_facts/help_flag_marks.hpp"
#include "unit/help_facts/opcode_metadata.hpp"
#include "unit/help_facts/opcode_topics.hpp"

namespace kestrel::help_facts {
namespace {

namespace fs = std::filesystem;

// Found the way the processor's conformance tests find their suites.
fs::path MetadataPath() {
    // The default root is a shared cpu-tests folder beside the source tree. A non-empty
    // KESTREL_CPU_TESTS replaces it, and an empty one is ignored.
    fs::path root = fs::path(KESTREL_SOURCE_DIR) / ".." / "shared" / "cpu-tests";
    if (const char* path = std::getenv("KESTREL_CPU_TESTS"); path != nullptr && *path != '\0') {
        root = path;
    }
    return root / "8086" / "metadata.json";
}

fs::path HelpSources() { return fs::path(KESTREL_SOURCE_DIR) / "data" / "help" / "8086"; }

// Loads the recorded metadata before each test. When the file cannot be opened the test is
// skipped, not failed, so a checkout without the test suites still passes.
class RecordedProcessor : public testing::Test {
protected:
    void SetUp() override {
        const fs::path path = MetadataPath();
        std::ifstream in(path);
        if (!in) {
            GTEST_SKIP() << "no 8086 test metadata at " << path
                         << "; set KESTREL_CPU_TESTS to the folder that holds 8086/metadata.json";
        }
        std::stringstream text;
        text << in.rdbuf();
        metadata_ = ReadOpcodeMetadata(text.str());
        // A file that opens but yields no opcodes fails here, so an unreadable JSON layout is not
        // mistaken for agreement.
        ASSERT_FALSE(metadata_.empty()) << "no opcodes read from " << path;
    }

    std::map<std::string, OpcodeFacts> metadata_;
};

TEST_F(RecordedProcessor, EveryRecordedOpcodeHasItsPlaceInTheTopicTable) {
    const auto table = OpcodeTopics();
    std::string missing;
    for (const auto& [opcode, facts] : metadata_) {
        if (!table.contains(opcode)) {
            // Appending the status shows what kind of opcode is missing. All misses are gathered,
            // so one run lists every one of them.
            missing += " " + opcode + " (" + facts.status + ")";
        }
    }
    std::string unknown;
    for (const auto& [opcode, topic] : table) {
        // The reverse check catches table keys that name no recorded opcode, such as a reg field
        // the recordings do not split.
        if (!metadata_.contains(opcode)) {
            unknown += " " + opcode;
        }
    }
    EXPECT_TRUE(missing.empty()) << "opcodes the table lacks:" << missing;
    EXPECT_TRUE(unknown.empty()) << "table entries the metadata does not list:" << unknown;
}

TEST_F(RecordedProcessor, HelpMarksExactlyTheUndefinedFlagsOfEachInstruction) {
    // The topic table drives the comparison and the help sources are read from the source tree. An
    // empty report means every compared topic's ::flags line matches the processor.
    const std::string report = FlagDisagreements(metadata_, OpcodeTopics(), ReadFlagMarksOfFolder(HelpSources()));
    EXPECT_TRUE(report.empty()) << "in " << HelpSources() << ":\n" << report;
}

} // namespace
} // namespace kestrel::help_facts
