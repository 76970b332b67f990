// Finding an instruction's topic through the opcode files' index topics.

#include "help/opcode_lookup.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/help_contexts.hpp"
#include "help/help_file_reader.hpp"
#include "help_compiler/help_file_writer.hpp"

namespace kestrel {
namespace {

// An index topic whose one paragraph lists the mnemonics, each a cross
// reference to its own context, separated by blanks.
HelpTopicRecord IndexOf(uint16_t context, const std::vector<std::pair<std::string, uint16_t>>& entries) {
    HelpTopicRecord topic;
    topic.contexts = {context};
    HelpParagraph paragraph;
    paragraph.wrap = true;
    for (const auto& [mnemonic, target] : entries) {
        topic.crossRefs.push_back(
            {target, static_cast<int16_t>(paragraph.text.size() + 1), static_cast<uint8_t>(mnemonic.size())});
        paragraph.text += mnemonic + " ";
    }
    topic.paragraphs.push_back(paragraph);
    return topic;
}

void Write(const std::filesystem::path& path, const HelpTopicRecord& index) {
    const std::vector<uint8_t> bytes = WriteHelpFile({index});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A program directory with both opcode files; MOV is in both, so that the
// integer file is seen to be asked first.
class OpcodeLookupTest : public ::testing::Test {
protected:
    OpcodeLookupTest() {
        RegisterHelpRecords();
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-opcodes-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
        Write(dir_ / "8086HELP.HLP", IndexOf(hcIntegerOpcodes, {{"MOV", 10000}, {"MOVSB", 10001}, {"ADD", 10002}}));
        Write(dir_ / "8087HELP.HLP", IndexOf(hcFloatOpcodes, {{"FLD", 10000}, {"MOV", 10099}}));
    }
    ~OpcodeLookupTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Dir() const { return dir_.string() + "/"; }

    std::filesystem::path dir_;
};

struct LookupCase {
    const char* word;
    const char* file;
    uint16_t context;
};

TEST_F(OpcodeLookupTest, FindsTheWordAmongTheIndexReferencesOrFallsBackToAnIndex) {
    const LookupCase cases[] = {
        {"mov", "8086HELP.HLP", 10000},   // letter case aside, integer file first
        {"MovSb", "8086HELP.HLP", 10001}, // the whole text, not a prefix
        {"MOVS", "8086HELP.HLP", hcIntegerOpcodes},
        {"fld", "8087HELP.HLP", 10000},
        {"fxyz", "8087HELP.HLP", hcFloatOpcodes}, // unknown, starting with F
        {"label1", "8086HELP.HLP", hcIntegerOpcodes},
        {"", "8086HELP.HLP", hcIntegerOpcodes},
    };
    for (const LookupCase& c : cases) {
        const HelpTopicPlace place = FindOpcodeHelp(Dir(), c.word);
        EXPECT_EQ(place.path, Dir() + c.file) << c.word;
        EXPECT_EQ(place.context, c.context) << c.word;
    }
}

TEST_F(OpcodeLookupTest, WithoutTheFilesTheIndexesAreStillNamed) {
    std::filesystem::remove(dir_ / "8086HELP.HLP");
    std::filesystem::remove(dir_ / "8087HELP.HLP");
    EXPECT_EQ(FindOpcodeHelp(Dir(), "mov").context, hcIntegerOpcodes);
    EXPECT_EQ(FindOpcodeHelp(Dir(), "fld").path, Dir() + "8087HELP.HLP");
    EXPECT_EQ(FindOpcodeHelp(Dir(), "fld").context, hcFloatOpcodes);
}

} // namespace
} // namespace kestrel
