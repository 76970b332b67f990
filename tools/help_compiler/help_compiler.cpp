/*
 * CompileHelp parses every source, in the given order, into one list of topics. It then builds the
 * name table, which numbers the labels and maps each topic's names to contexts, and lays out each
 * topic against that table. Finally it checks the required contexts. Diagnostics from every stage
 * go into one list, and the file bytes are written only if that list is still empty.
 */
#include "help_compiler.hpp"

#include <utility>
#include <variant>

#include "help_name_table.hpp"
#include "help_source.hpp"
#include "help_topic_layout.hpp"

namespace kestrel {
namespace {

// The context 0 shows the empty desktop's help; it has no name.
constexpr uint16_t kDesktopContext = 0;

// Each missing context adds one diagnostic. With requireAllContexts, every header context and
// context 0 must be shown by a topic. Each --require name must both resolve and be shown.
void CheckRequired(const HelpContextHeader& header, const HelpNameTable& names, const HelpCompileOptions& options,
                   HelpDiagnostics& diagnostics) {
    auto require = [&](uint16_t context, const std::string& name, int line) {
        if (!names.HasTopic(context)) diagnostics.push_back({header.path, line, "no topic shows " + name});
    };
    if (options.requireAllContexts) {
        for (const HelpContextName& context : header.contexts) require(context.value, context.name, context.line);
        // Context 0 has no name in the header, so its diagnostic points at the line that opens the
        // enum.
        require(kDesktopContext, "context 0", header.enumLine);
    }
    for (const std::string& name : options.required) {
        const auto resolved = names.Resolve(name);
        if (const auto* error = std::get_if<HelpLineError>(&resolved)) {
            diagnostics.push_back({header.path, header.enumLine, "--require " + name + ": " + error->message});
            continue;
        }
        const HelpContextName* named = header.Find(name);
        // A name the header defines is reported at its own line. Labels and numbers are reported
        // as "context <name>" at the enum line.
        require(std::get<uint16_t>(resolved), named ? name : "context " + name, named ? named->line : header.enumLine);
    }
}

} // namespace

HelpCompileResult CompileHelp(const HelpContextHeader& header, const std::vector<HelpSourceText>& sources,
                              const HelpCompileOptions& options) {
    HelpCompileResult result;
    std::vector<HelpSourceTopic> topics;
    for (const HelpSourceText& source : sources) ParseHelpSource(source.path, source.text, topics, result.diagnostics);

    // The table is built only after all sources are parsed, so a name or label from any source
    // resolves in any other.
    const HelpNameTable names(header, topics, result.diagnostics);
    for (std::size_t i = 0; i < topics.size(); ++i) {
        HelpTopicRecord record = LayOutHelpTopic(topics[i], names, result.diagnostics);
        // Topic index i here is the same index the table used when assigning contexts.
        record.contexts = names.TopicContexts(i);
        result.topics.push_back(std::move(record));
    }
    CheckRequired(header, names, options, result.diagnostics);
    result.labels = names.Labels();
    if (result.Ok()) result.bytes = WriteHelpFile(result.topics);
    return result;
}

} // namespace kestrel
