#pragma once
// What the recorded 8086 tests say about each opcode: its status and the
// flags the processor leaves undefined after it.

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace kestrel::help_facts {

struct OpcodeFacts {
    std::string status;            // "normal", "alias", "prefix", "undefined", ...
    std::set<char> undefinedFlags; // flag letters in capitals: O D I T S Z A P C
};

// Opcodes keyed "8C", or "F6.4" for one reg field of a group opcode. Reads
// only the few fields it needs, so any JSON layout of those fields will do.
std::map<std::string, OpcodeFacts> ReadOpcodeMetadata(std::string_view json);

} // namespace kestrel::help_facts
