#pragma once
// Lays a topic of the source out as the help file holds it: a heading is a
// paragraph that does not wrap, a text paragraph one that does, each list
// item wraps on its own, and a fixed block's lines are joined with CR. Every
// block ends with an empty line (CR CR) but the topic's last one.

#include <cstddef>

#include "help_file_writer.hpp"
#include "help_name_table.hpp"
#include "help_source.hpp"

namespace kestrel {

// The format's limits, and the widest line a zoomed help window shows on an
// 80-column screen.
inline constexpr std::size_t kHelpMaxParagraphBytes = 32767;
inline constexpr std::size_t kHelpMaxTopicBytes = 32767; // cross-reference offsets are 16-bit
inline constexpr std::size_t kHelpMaxCrossRefBytes = 255;
inline constexpr std::size_t kHelpMaxCrossRefs = 32767;
inline constexpr std::size_t kHelpMaxFixedColumns = 76;

// The topic's paragraphs and cross references; its contexts are left for the
// caller. Problems go to diagnostics.
HelpTopicRecord LayOutHelpTopic(const HelpSourceTopic& topic, const HelpNameTable& names, HelpDiagnostics& diagnostics);

} // namespace kestrel
