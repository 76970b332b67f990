/*
 * Implements the help-content checks. Help source files are collected and their ```nasm blocks
 * gathered, then each block is assembled alone with nasm in a scratch folder, with nasm's messages
 * mapped back to help source lines. A compiled help file is opened as the program opens it, and a
 * context counts as having a topic when its text differs from the "does not exist" topic. Contexts
 * are gathered from the program's header and from the menu tree. Mnemonics are read from the cross
 * references of an index topic. Each check returns a list of problems, empty when nothing is
 * wrong.
 */
#include "unit/help_content/help_content_checks.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "help/help_format.hpp"
#include "help/help_stream.hpp"
#include "help/help_topic_text.hpp"
#include "help_compiler/help_context_header.hpp"
#include "help_compiler/help_source.hpp"
#include "sys/whole_file.hpp"
#include "tv/resources/stream_status.hpp"
#include "util/letter_case.hpp"

namespace kestrel::testing {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

int RunShell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// nasm names lines "example.asm:3: error: ..."; the help writer wants the
// line of the help source.
std::string InSourceLines(const std::string& messages, const std::string& asmPath, const HelpExample& example) {
    std::string out;
    const std::string prefix = asmPath + ':';
    std::size_t start = 0;
    while (start < messages.size()) {
        // A last line with no newline gets npos from find; min clamps it to the end, and start
        // then passes size, which ends the loop.
        const std::size_t end = std::min(messages.find('\n', start), messages.size());
        std::string line = messages.substr(start, end - start);
        start = end + 1;
        if (line.starts_with(prefix)) {
            const std::size_t colon = line.find(':', prefix.size());
            const int asmLine = std::atoi(line.c_str() + prefix.size());
            // Lines without the prefix, or whose number does not parse as positive, pass through
            // unchanged. Every line is indented four spaces.
            if (colon != std::string::npos && asmLine > 0)
                line = example.file + ':' + std::to_string(example.line + asmLine) + line.substr(colon);
        }
        out += "    " + line + '\n';
    }
    return out;
}

// Each paragraph's text is followed by a w or f mark, so two topics compare equal only when both
// their text and their wrapping agree.
std::string TopicText(const THelpTopicText& topic) {
    std::string text;
    for (const HelpParagraph& paragraph : topic.Paragraphs()) text += paragraph.text + (paragraph.wrap ? "w" : "f");
    return text;
}

// Walks depth-first: a submenu's own entry is recorded before its items. Separator lines are
// skipped, and names are joined with " > ".
void CollectMenuContexts(const tv::TMenu& menu, const std::string& path, NamedContexts& out) {
    for (const tv::TMenuItem* item = menu.Items.get(); item; item = item->Next.get()) {
        if (item->IsLine()) continue;
        const std::string name = path.empty() ? item->Name : path + " > " + item->Name;
        out.emplace_back(name, item->HelpCtx);
        if (item->SubMenu) CollectMenuContexts(*item->SubMenu, name, out);
    }
}

} // namespace

// The error_code overload makes a missing folder give an empty list instead of throwing. Sorting
// fixes the order, so reports are stable.
std::vector<std::string> HelpSourceFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<HelpExample> HelpExamples(const std::vector<std::string>& files) {
    std::vector<HelpExample> examples;
    for (const std::string& file : files) {
        std::vector<HelpSourceTopic> topics;
        HelpDiagnostics ignored; // the compiler reports these when it builds the help
        // Parse faults are ignored here. Topics that do parse still yield their examples.
        ParseHelpSource(file, ReadWholeFile(file).bytes, topics, ignored);
        for (const HelpSourceTopic& topic : topics) {
            for (const HelpBlock& block : topic.blocks) {
                if (block.kind != HelpBlockKind::Example) continue;
                HelpExample example{file, block.line, {}};
                // The example's text is the lines of the block's first part, each ended with a
                // newline.
                for (const HelpSourceLine& line : block.parts.front()) example.text += line.text + '\n';
                examples.push_back(std::move(example));
            }
        }
    }
    return examples;
}

// The shell's command -v exits 0 only when nasm is found on the PATH.
bool NasmIsInstalled() { return RunShell("command -v nasm >/dev/null 2>&1") == 0; }

std::vector<std::string> ExamplesThatFail(const std::vector<HelpExample>& examples, const std::string& scratch) {
    std::vector<std::string> failures;
    const std::string asmPath = scratch + "/example.asm";
    // Never /dev/null: nasm deletes its output file when assembly fails.
    const std::string binPath = scratch + "/example.bin";
    const std::string messagesPath = scratch + "/nasm.txt";
    for (const HelpExample& example : examples) {
        // The same three files are reused for every example. trunc makes each example assemble
        // alone, with no text left from the one before.
        std::ofstream(asmPath, std::ios::binary | std::ios::trunc) << example.text;
        // Running from inside scratch keeps any files nasm makes beside its input there. Any
        // nonzero status counts as a failure, and nasm's combined output is kept for the report.
        const int status = RunShell("cd " + Quoted(scratch) + " && nasm -f bin -o " + Quoted(binPath) + " " +
                                    Quoted(asmPath) + " >" + Quoted(messagesPath) + " 2>&1");
        if (status == 0) continue;
        failures.push_back(example.file + ':' + std::to_string(example.line) + ": the example does not assemble:\n" +
                           InSourceLines(ReadWholeFile(messagesPath).bytes, asmPath, example));
    }
    return failures;
}

std::unique_ptr<THelpFileReader> OpenHelp(const std::string& path) {
    // Records are registered before the reader is built from the stream. A reader whose status is
    // not stOk is dropped, and null is returned.
    RegisterHelpRecords();
    auto help = std::make_unique<THelpFileReader>(OpenHelpStream(path));
    if (help->Status() != tv::stOk) return nullptr;
    return help;
}

bool HasTopic(THelpFileReader& help, uint16_t context) {
    // The placeholder text is computed once. A real topic whose text and wrapping equal the
    // placeholder's would also count as missing.
    static const std::string missing = TopicText(THelpTopicText::DoesNotExist());
    return TopicText(*help.TopicForContext(context)) != missing;
}

std::vector<std::string> ContextsWithoutTopic(THelpFileReader& help, const NamedContexts& contexts) {
    std::vector<std::string> missing;
    for (const auto& [name, context] : contexts)
        if (!HasTopic(help, context)) missing.push_back(name + " (" + std::to_string(context) + ")");
    return missing;
}

NamedContexts ProgramContexts() {
    const std::string path = std::string(KESTREL_SOURCE_DIR) + "/src/core/help_contexts.hpp";
    HelpDiagnostics diagnostics;
    const auto header = ParseHelpContextHeader(path, ReadWholeFile(path).bytes, diagnostics);
    // Context 0 is always present. If the header cannot be read or parsed, only context 0 comes
    // back, which is why the content test asserts more than one.
    NamedContexts contexts{{"context 0", 0}};
    if (header)
        for (const HelpContextName& context : header->contexts) contexts.emplace_back(context.name, context.value);
    return contexts;
}

NamedContexts MenuContexts(const tv::TMenu& menu) {
    NamedContexts contexts;
    CollectMenuContexts(menu, "", contexts);
    return contexts;
}

std::map<std::string, uint16_t> IndexedMnemonics(THelpFileReader& help, uint16_t indexContext) {
    std::map<std::string, uint16_t> mnemonics;
    auto index = help.TopicForContext(indexContext);
    // As wide as a line may be, so that no mnemonic is cut by a wrap.
    index->SetLayoutWidth(kHelpMaxLineLength);
    std::vector<std::string> lines;
    for (int n = 1; n <= index->LineCount(); ++n) lines.push_back(index->LineText(n));
    for (int i = 1; i <= index->CrossRefCount(); ++i) {
        const HelpCrossRefPlace place = index->CrossRefAt(i);
        // Cross references pointing past the laid-out lines, or past the end of their line, are
        // skipped rather than read out of range.
        if (place.line < 1 || place.line > static_cast<int>(lines.size())) continue;
        const std::string& line = lines[static_cast<std::size_t>(place.line - 1)];
        if (place.column < 0 || static_cast<std::size_t>(place.column) >= line.size()) continue;
        // substr stops at the end of the line even if length runs past it, and lower case makes
        // "Add" match "add".
        const std::string text = LowerCase(std::string_view(line).substr(static_cast<std::size_t>(place.column),
                                                                         static_cast<std::size_t>(place.length)));
        // Only references that lead to a real topic count. When two references have the same text,
        // emplace keeps the first.
        if (HasTopic(help, place.context)) mnemonics.emplace(text, place.context);
    }
    return mnemonics;
}

std::vector<std::string> MissingMnemonics(THelpFileReader& help, uint16_t indexContext,
                                          const std::vector<std::string>& wanted) {
    const auto indexed = IndexedMnemonics(help, indexContext);
    std::vector<std::string> missing;
    for (const std::string& word : wanted)
        if (!indexed.contains(word)) missing.push_back(word);
    return missing;
}

// No separator goes before the first item, and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
    return text;
}

} // namespace kestrel::testing
