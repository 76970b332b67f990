#pragma once
// Which help topic of 8086HELP.HLP describes each 8086 opcode.

#include <map>
#include <string>

namespace kestrel::help_facts {

struct OpcodeTopic {
    std::string label; // "@ADD"; empty for an opcode no topic describes
    // A shift or rotate by CL: the processor leaves OF undefined unless the
    // count is 1, which the topic marks '*' and explains in its text.
    bool overflowByCount = false;
};

// Keyed like the recorded tests' metadata: "8C", or "F6.4" for the reg field
// of a group opcode.
std::map<std::string, OpcodeTopic> OpcodeTopics();

} // namespace kestrel::help_facts
