// Help sources from anywhere: the compiler either reports what is wrong and
// gives no bytes, or gives a help file in which every topic reads back as
// compiled, with every cross reference inside its topic's text.

#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_target.hpp"
#include "help/help_file_reader.hpp"
#include "help_compiler/help_compiler.hpp"

namespace {

using kestrel::HelpCompileResult;
using kestrel::HelpTopicRecord;

// The context header that the seeds name their topics from: hcFirst is 100 and hcIndex is 1640.
constexpr std::string_view kHeader = "enum : uint16_t {\n    hcFirst = 100,\n    hcIndex = 1640,\n};\n";

using fuzz::Require;

// Checks each compiled record's cross references against the length of its own text, then reads
// each of its contexts back from the compiled bytes and compares the paragraphs one by one.
void RequireReadsBack(const HelpCompileResult& result) {
    kestrel::RegisterHelpRecords();
    kestrel::THelpFileReader reader(kestrel::MemoryHelpStream(result.bytes));
    for (const HelpTopicRecord& record : result.topics) {
        std::size_t size = 0;
        for (const kestrel::HelpParagraph& paragraph : record.paragraphs) size += paragraph.text.size();
        // Offsets count from 1, so a reference may end just past the text: with 10 bytes of text,
        // offset 8 and length 3 give 11, which passes.
        for (const kestrel::HelpCrossRef& ref : record.crossRefs)
            Require(ref.offset >= 1 && static_cast<std::size_t>(ref.offset) + ref.length <= size + 1);
        for (uint16_t context : record.contexts) {
            const auto topic = reader.TopicForContext(context);
            Require(topic->Paragraphs().size() == record.paragraphs.size());
            for (std::size_t i = 0; i < record.paragraphs.size(); ++i)
                Require(topic->Paragraphs()[i].text == record.paragraphs[i].text);
        }
    }
}

void FuzzHelpSource(std::span<const uint8_t> data) {
    // Parsed once, on the first input, and shared by all later ones; its diagnostics are dropped.
    static const kestrel::HelpContextHeader header = [] {
        kestrel::HelpDiagnostics ignored;
        return *kestrel::ParseHelpContextHeader("contexts.hpp", kHeader, ignored);
    }();
    const std::string text(data.begin(), data.end());
    const HelpCompileResult result = kestrel::CompileHelp(header, {{"fuzz.txt", text}}, {});
    // Success and output bytes must go together: a failed compile gives no bytes, and a successful
    // one gives some.
    Require(result.Ok() != result.bytes.empty());
    if (result.Ok()) RequireReadsBack(result);
}

fuzz::Registration g_registration{
    "help_source",
    FuzzHelpSource,
    {"::topic hcFirst @a\n= Title\n\nText {to a|@a} and {{ brace.\n\n- one\n  more\n- two\n\n```\nfixed\t{x|0}\n```\n"
     "::flags O* C0\n::cpu 8086\n\n```nasm\nmov ax, 1\n```\n::topic 0\nzero {back|hcFirst}\n",
     "# comment\n::topic hcIndex @flags\n\xC2\xB0 \xE2\x94\x80 {AAA|@flags}\n::flags -\n"}};

} // namespace
