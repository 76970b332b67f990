#pragma once
// Writes the help file format from topics held in memory: the help compiler's
// back end, and the way tests build help files.

#include <cstdint>
#include <vector>

#include "help/help_topic_text.hpp"

namespace kestrel {

struct HelpTopicRecord {
    std::vector<uint16_t> contexts; // every context that shows the topic
    std::vector<HelpParagraph> paragraphs;
    std::vector<HelpCrossRef> crossRefs; // ascending offsets
};

// The bytes of a help file holding the topics in the given order, with an
// index sorted by context. Contexts must be unique across topics.
std::vector<uint8_t> WriteHelpFile(const std::vector<HelpTopicRecord>& topics);

} // namespace kestrel
