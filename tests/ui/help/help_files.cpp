/*
 * Builds help topics from plain strings and writes them as the help files the UI tests read from
 * the program directory. TopicOf turns each string into a paragraph and lifts every {text|context}
 * mark out into a cross reference, placed by a position that counts across all of the topic's
 * paragraphs. WriteHelpFile encodes a topic list with kestrel::WriteHelpFile and stores the bytes.
 * WriteKestrelHelp and WriteOpcodeHelp put together the fixture's three files, and WriteAllHelp
 * writes them all, which the tests call before any help key is pressed.
 */
#include "ui/help/help_files.hpp"

#include <fstream>

#include "core/help_contexts.hpp"
#include "core/program_files.hpp"

namespace kestrel::test {
namespace {

// Every context whose topic a test of the help window asks for.
const std::vector<uint16_t> kPlainContexts = {
    0,
    hcErrorInformation,
    hcAbout,
    hcHelpWindow,
    hcCancelButton,
    hcOKButton,
    hcFileDialog,
    hcChangeDirDialog,
    hcRecoveryDialog,
    hcParametersDialog,
    hcParametersInput,
    hcAssemblerDialog,
    hcOutputFormat,
    hcWarnings,
    hcDirectoriesDialog,
    hcIncludeDirectory,
    hcOutputDirectory,
    hcEnvironmentDialog,
    hcScreenSize,
    hcEditorOptions,
    hcStartupOptions,
    hcNextButton,
    hcFinishButton,
    hcAsmAssistantWelcome,
    hcAsmAssistantOptions,
    hcAsmAssistantSegments,
    hcAsmAssistantFinish,
};

// "Line 1" to "Line <count>", the one at refLine a cross reference to the contents.
std::string Lines(int count, int refLine) {
    std::string text;
    for (int n = 1; n <= count; ++n) {
        const std::string line = "Line " + std::to_string(n);
        text += (n == refLine ? "{" + line + "|1610}" : line) + "\r";
    }
    return text;
}

} // namespace

HelpTopicRecord TopicOf(std::vector<uint16_t> contexts, const std::vector<std::string>& paragraphs, bool wrap) {
    HelpTopicRecord topic;
    topic.contexts = std::move(contexts);
    // Positions are 1-based and include the text of earlier paragraphs. With a 22-character first
    // paragraph, "See {the editor|3700}" records position 22 + 4 + 1 = 27 and length 10.
    std::size_t offset = 0; // over all paragraphs' text
    for (const std::string& source : paragraphs) {
        HelpParagraph paragraph;
        paragraph.wrap = wrap;
        for (std::size_t i = 0; i < source.size(); ++i) {
            if (source[i] != '{') {
                paragraph.text += source[i];
                continue;
            }
            // Each '{' must be followed by a '|' and then a '}'; braces can't be nested or shown
            // as literal text.
            const std::size_t bar = source.find('|', i);
            const std::size_t close = source.find('}', bar);
            const std::string shown = source.substr(i + 1, bar - i - 1);
            const auto context = static_cast<uint16_t>(std::stoi(source.substr(bar + 1, close - bar - 1)));
            // Position and length are narrowed to int16_t and uint8_t, so a topic must stay under
            // 32768 characters and each shown text under 256.
            topic.crossRefs.push_back({context, static_cast<int16_t>(offset + paragraph.text.size() + 1),
                                       static_cast<uint8_t>(shown.size())});
            paragraph.text += shown;
            // The loop's ++i then steps past the '}'.
            i = close;
        }
        offset += paragraph.text.size();
        topic.paragraphs.push_back(std::move(paragraph));
    }
    return topic;
}

void WriteHelpFile(const std::filesystem::path& path, const std::vector<HelpTopicRecord>& topics) {
    // The name is qualified because this namespace's own WriteHelpFile would otherwise hide the
    // encoder.
    const std::vector<uint8_t> bytes = kestrel::WriteHelpFile(topics);
    // Binary mode writes the bytes as encoded, and the temporary stream closes the file before the
    // function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string TopicTitle(uint16_t context) { return "Help on context " + std::to_string(context) + "."; }

void WriteKestrelHelp(const std::filesystem::path& programDir) {
    std::vector<HelpTopicRecord> topics;
    // Every plain context gets a one-paragraph topic whose only text is its title.
    for (uint16_t context : kPlainContexts) topics.push_back(TopicOf({context}, {TopicTitle(context) + "\r"}));
    topics.push_back(TopicOf({hcHelpContents}, {TopicTitle(hcHelpContents) + "\r",
                                                "See {the editor|3700}, {errors|1545} and {help|1630}."}));
    topics.push_back(TopicOf({hcUsingHelp}, {TopicTitle(hcUsingHelp) + "\r",
                                             "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi "
                                             "omicron pi rho sigma tau upsilon phi chi psi omega"}));
    // Wrapping is off, so each of the forty lines keeps its own row and the reference stays on
    // line kFarRefLine after the title.
    topics.push_back(TopicOf({hcSourceWindow}, {TopicTitle(hcSourceWindow) + "\r" + Lines(40, kFarRefLine)}, false));
    WriteHelpFile(programDir / std::string{kHelpFileName}, topics);
}

void WriteOpcodeHelp(const std::filesystem::path& programDir) {
    // kMovTopic and kFldTopic are both 10000, so each opcode file has its own topics for 10000 and
    // 10001, which its index refers to.
    WriteHelpFile(programDir / std::string{kIntegerOpcodeHelpFileName},
                  {TopicOf({hcIntegerOpcodes}, {TopicTitle(hcIntegerOpcodes) + "\r", "{ADD|10001} {MOV|10000}\r"}),
                   TopicOf({kMovTopic}, {"MOV: Move data\r"}), TopicOf({10001}, {"ADD: Add\r"})});
    WriteHelpFile(programDir / std::string{kFloatOpcodeHelpFileName},
                  {TopicOf({hcFloatOpcodes}, {TopicTitle(hcFloatOpcodes) + "\r", "{FADD|10001} {FLD|10000}\r"}),
                   TopicOf({kFldTopic}, {"FLD: Load real\r"}), TopicOf({10001}, {"FADD: Add real\r"})});
}

void WriteAllHelp(const std::filesystem::path& programDir) {
    WriteKestrelHelp(programDir);
    WriteOpcodeHelp(programDir);
}

} // namespace kestrel::test
