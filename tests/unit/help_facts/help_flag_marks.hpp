#pragma once
// The ::flags line of each labelled topic in help sources.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::help_facts {

// Flag letter -> mark ('*', '?', '0', '1', 'r'); flags not listed are absent.
using FlagMarks = std::map<char, char>;

// Each label (with its '@') -> the marks of its topic's ::flags line, or
// nullopt when the topic has none. Adds to `topics`, so that several source
// files make one help file.
void ReadFlagMarks(std::string_view source, std::map<std::string, std::optional<FlagMarks>>& topics);

// Every *.txt file of a folder, in the order of their names.
std::map<std::string, std::optional<FlagMarks>> ReadFlagMarksOfFolder(const std::filesystem::path& folder);

} // namespace kestrel::help_facts
