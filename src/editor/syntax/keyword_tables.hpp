#pragma once
// NASM's words that the source editor colours, in five constant tables
// sorted in ascending byte order, and the lookups that fold a word's case
// (only the 26 letters) before a binary search.

#include <span>
#include <string_view>

namespace kestrel {

enum class KeywordTable { Directives, Instructions, ConditionCodes, Registers, PreprocessorWords };

std::span<const std::string_view> KeywordList(KeywordTable table);

// Binary search of a sorted table for a word whose case is already folded.
bool TableHolds(std::span<const std::string_view> table, std::string_view word);

bool IsDirective(std::string_view word);   // upper-case table
bool IsInstruction(std::string_view word); // the others: lower case
bool IsConditionCode(std::string_view word);
bool IsRegister(std::string_view word);
bool IsPreprocessorWord(std::string_view word);

// A conditional jump, set, cmov or repeat-prefix form: rep alone, or one of
// the prefixes cmov, j, rep, set (the first that fits) followed by a
// condition code.
bool IsConditionalForm(std::string_view word);

} // namespace kestrel
