#pragma once
// The context number of every name a help file's sources use: the header's
// contexts, numbers, and labels, which get numbers of their own from 10000
// up in the sorted order of their names (so adding or moving a topic does
// not renumber the others more than it must), skipping numbers in use.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "help_context_header.hpp"
#include "help_cp437_line.hpp"
#include "help_source.hpp"

namespace kestrel {

inline constexpr uint16_t kFirstLabelContext = 10000;

class HelpNameTable {
public:
    // Reports ::topic names that do not exist, contexts that two topics
    // claim, and labels that find no free number.
    HelpNameTable(const HelpContextHeader& header, const std::vector<HelpSourceTopic>& topics,
                  HelpDiagnostics& diagnostics);

    // The contexts that show topics[i], in the order they are written.
    const std::vector<uint16_t>& TopicContexts(std::size_t i) const { return topicContexts_[i]; }

    // The number of a name that may appear in ::topic or a cross reference.
    std::variant<uint16_t, HelpLineError> Resolve(std::string_view name) const;
    // The same, for a cross reference: the context must have a topic here.
    std::variant<uint16_t, HelpLineError> ResolveTarget(std::string_view name) const;

    bool HasTopic(uint16_t context) const { return owners_.contains(context); }
    bool HasLabel(std::string_view label) const { return labels_.contains(std::string(label)); }

    // Every label with its number, in the order of the names.
    const std::map<std::string, uint16_t>& Labels() const { return labels_; }

private:
    void NumberLabels(const std::vector<HelpSourceTopic>& topics, HelpDiagnostics& diagnostics);

    const HelpContextHeader& header_;
    std::map<std::string, uint16_t> labels_;
    std::vector<std::vector<uint16_t>> topicContexts_;
    std::map<uint16_t, std::pair<std::string, int>> owners_; // context -> file and line of its topic
};

} // namespace kestrel
