#pragma once
// Compares the flags that help topics mark undefined ('?') with the flags
// the recorded processor leaves undefined.

#include <map>
#include <optional>
#include <string>

#include "unit/help_facts/help_flag_marks.hpp"
#include "unit/help_facts/opcode_metadata.hpp"
#include "unit/help_facts/opcode_topics.hpp"

namespace kestrel::help_facts {

// One line per missing topic, missing ::flags line or disagreement; empty
// when help and processor agree. Opcodes whose topic label is empty are not
// compared.
std::string FlagDisagreements(const std::map<std::string, OpcodeFacts>& metadata,
                              const std::map<std::string, OpcodeTopic>& opcodeTopics,
                              const std::map<std::string, std::optional<FlagMarks>>& topics);

} // namespace kestrel::help_facts
