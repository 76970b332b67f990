#include "help/opcode_lookup.hpp"

#include <optional>
#include <vector>

#include "core/help_contexts.hpp"
#include "core/program_files.hpp"
#include "help/help_file_open.hpp"
#include "help/help_format.hpp"
#include "sys/program_dir.hpp"
#include "util/letter_case.hpp"

namespace kestrel {
namespace {

// The index is laid out this wide so that no mnemonic is cut by a wrap.
constexpr int kIndexLayoutWidth = kHelpMaxLineLength;

// The context of the index's cross reference whose text is word, if any.
std::optional<uint16_t> FindInIndex(const std::string& path, uint16_t indexContext, std::string_view word) {
    auto helpFile = OpenHelpFile(path);
    if (!helpFile) return std::nullopt;
    auto index = helpFile->TopicForContext(indexContext);
    index->SetLayoutWidth(kIndexLayoutWidth);
    // The lines are read once, in order, as the topic reads them fastest.
    std::vector<std::string> lines;
    const int lineCount = index->LineCount();
    for (int n = 1; n <= lineCount; ++n) lines.push_back(index->LineText(n));
    for (int i = 1; i <= index->CrossRefCount(); ++i) {
        const HelpCrossRefPlace place = index->CrossRefAt(i);
        if (place.line < 1 || place.line > lineCount) continue;
        const std::string& line = lines[static_cast<std::size_t>(place.line - 1)];
        if (place.column < 0 || static_cast<std::size_t>(place.column) >= line.size()) continue;
        const std::string_view text = std::string_view(line).substr(static_cast<std::size_t>(place.column),
                                                                    static_cast<std::size_t>(place.length));
        if (UpperCase(text) == UpperCase(word)) return place.context;
    }
    return std::nullopt;
}

} // namespace

HelpTopicPlace FindOpcodeHelp(const std::string& programDirectory, std::string_view word) {
    const std::string integerPath = FindProgramFile(programDirectory, kIntegerOpcodeHelpFileName);
    const std::string floatPath = FindProgramFile(programDirectory, kFloatOpcodeHelpFileName);
    if (!word.empty()) {
        if (auto context = FindInIndex(integerPath, hcIntegerOpcodes, word)) return {integerPath, *context};
        if (auto context = FindInIndex(floatPath, hcFloatOpcodes, word)) return {floatPath, *context};
    }
    if (!word.empty() && UpCase(word.front()) == 'F') return {floatPath, hcFloatOpcodes};
    return {integerPath, hcIntegerOpcodes};
}

} // namespace kestrel
