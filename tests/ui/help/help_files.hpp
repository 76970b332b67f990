#pragma once
// Help files written for the tests into a program directory, so that what a
// test sees does not depend on the program's real help texts.
//
// KESTREL.HLP holds "Help on context N." for each context the tests reach;
// context 1610 (the contents) adds three cross references on its second
// line, 1630 a paragraph long enough to wrap, 3700 forty short lines of
// which "Line 30" is a cross reference to the contents.
// 8086HELP.HLP and 8087HELP.HLP hold an index topic listing a few mnemonics
// and a topic for each.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "help_compiler/help_file_writer.hpp"

namespace kestrel::test {

// A topic whose paragraphs mark cross references as {text|context}.
HelpTopicRecord TopicOf(std::vector<uint16_t> contexts, const std::vector<std::string>& paragraphs, bool wrap = true);
void WriteHelpFile(const std::filesystem::path& path, const std::vector<HelpTopicRecord>& topics);

// The text that starts the fixture's topic for a context.
std::string TopicTitle(uint16_t context);

void WriteKestrelHelp(const std::filesystem::path& programDir);
void WriteOpcodeHelp(const std::filesystem::path& programDir);
void WriteAllHelp(const std::filesystem::path& programDir);

// Where the opcode topics are in the fixture's opcode files.
inline constexpr int kFarRefLine = 30;
inline constexpr uint16_t kMovTopic = 10000;
inline constexpr uint16_t kFldTopic = 10000;

} // namespace kestrel::test
