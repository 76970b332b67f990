#pragma once
// The input-line histories that persist in KESTREL.INI: program parameters
// (list 4, ASSEMBLER RUN_PARAMS_1..5), output directory (list 6, DIRECTORIES
// OUTPUT_DIR_1..5) and include directory (list 7, DIRECTORIES
// INCLUDE_DIR_1..5). Key 5 holds the most recent entry, key 1 the fifth.

#include <cstdint>
#include <string>

#include "core/history_lists.hpp"

namespace kestrel {

// Adds keys 1 to 5 of a persisted list, in that order, as its most recent
// entries (so key 5 ends up on top). Other list numbers are ignored.
void LoadHistory(const std::string& iniPath, uint8_t listId);

// Writes the three lists, keys 1 to 5 each, empty ones included. A list that
// holds nothing (its dialog was never opened during the run) is loaded from
// the file first, so its saved entries are kept.
void SaveHistories(const std::string& iniPath);

} // namespace kestrel
