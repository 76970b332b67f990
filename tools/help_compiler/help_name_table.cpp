/*
 * Resolves names to context numbers in three ways. @labels get numbers chosen by the table, digit
 * strings are used as is unless the header names that value, and anything else is looked up as a
 * header name. The constructor numbers labels first and then maps each topic's names. The first
 * topic to claim a context owns it, and each later claim is reported with the owner's location.
 */
#include "help_name_table.hpp"

#include <algorithm>
#include <cctype>
#include <set>

#include "help_text_lines.hpp"

namespace kestrel {
namespace {

bool IsLabelChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; }

// "@" alone is not a label; at least one character must follow it.
bool IsLabel(std::string_view name) {
    return name.size() > 1 && name.front() == '@' && std::all_of(name.begin() + 1, name.end(), IsLabelChar);
}

// Only plain digits count, so "-1" or "0x10" is looked up as a header name.
bool LooksLikeNumber(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

HelpNameTable::HelpNameTable(const HelpContextHeader& header, const std::vector<HelpSourceTopic>& topics,
                             HelpDiagnostics& diagnostics)
    : header_(header) {
    NumberLabels(topics, diagnostics);
    topicContexts_.resize(topics.size());
    for (std::size_t i = 0; i < topics.size(); ++i) {
        const HelpSourceTopic& topic = topics[i];
        for (const std::string& name : topic.names) {
            const auto resolved = Resolve(name);
            if (const auto* error = std::get_if<HelpLineError>(&resolved)) {
                diagnostics.push_back({topic.file, topic.line, error->message});
                continue;
            }
            const uint16_t context = std::get<uint16_t>(resolved);
            // try_emplace keeps the first claimant's file and line. A later duplicate gets a
            // diagnostic and is left out of its topic's contexts.
            const auto [owner, added] = owners_.try_emplace(context, topic.file, topic.line);
            if (!added) {
                diagnostics.push_back({topic.file, topic.line,
                                       name + " already names the topic at " + owner->second.first + ':' +
                                           std::to_string(owner->second.second)});
                continue;
            }
            topicContexts_[i].push_back(context);
        }
    }
}

void HelpNameTable::NumberLabels(const std::vector<HelpSourceTopic>& topics, HelpDiagnostics& diagnostics) {
    // Header values and numeric topic names are reserved, so a label never receives a number that
    // something else already uses.
    std::set<uint16_t> used;
    for (const HelpContextName& context : header_.contexts) used.insert(context.value);
    // std::set removes repeated labels and sorts them by name, so numbering depends on the label
    // names, not on source order.
    std::set<std::string> names;
    for (const HelpSourceTopic& topic : topics) {
        for (const std::string& name : topic.names) {
            if (IsLabel(name)) names.insert(name);
            if (const auto number = ParseContextNumber(name)) used.insert(*number);
        }
    }
    // Example: if kFirstLabelContext is already used, the first label gets the next unused number,
    // and each later label continues past it.
    uint32_t next = kFirstLabelContext;
    for (const std::string& name : names) {
        while (next <= 0xFFFF && used.contains(static_cast<uint16_t>(next))) ++next;
        if (next > 0xFFFF) {
            diagnostics.push_back(
                {topics.front().file, topics.front().line, "too many labels: no context number is left for " + name});
            // Labels after this one stay unnumbered, and resolving them later reports "no topic is
            // labelled".
            return;
        }
        labels_.emplace(name, static_cast<uint16_t>(next++));
    }
}

std::variant<uint16_t, HelpLineError> HelpNameTable::Resolve(std::string_view name) const {
    if (name.starts_with('@')) {
        if (!IsLabel(name))
            return HelpLineError{"bad label " + std::string(name) + ": a label is @ and letters, digits, _, - or ."};
        if (const auto label = labels_.find(std::string(name)); label != labels_.end()) return label->second;
        return HelpLineError{"no topic is labelled " + std::string(name)};
    }
    // A number the header names is refused, so that context must be written by its name.
    if (LooksLikeNumber(name)) {
        const auto number = ParseContextNumber(name);
        if (!number) return HelpLineError{"context number " + std::string(name) + " is out of range"};
        if (const HelpContextName* named = header_.FindValue(*number))
            return HelpLineError{"context " + std::string(name) + " has a name: write " + named->name};
        return *number;
    }
    if (const HelpContextName* context = header_.Find(name)) return context->value;
    return HelpLineError{"unknown help context " + std::string(name) + " (not in " + header_.path + ")"};
}

// Same as Resolve, but a context that resolves is also refused when HasTopic is false for it.
std::variant<uint16_t, HelpLineError> HelpNameTable::ResolveTarget(std::string_view name) const {
    auto resolved = Resolve(name);
    if (const auto* context = std::get_if<uint16_t>(&resolved); context && !HasTopic(*context))
        return HelpLineError{"no topic of this help file shows " + std::string(name)};
    return resolved;
}

} // namespace kestrel
