#pragma once
// The ASM Assistant's page flow: the welcome page, the code size and start
// address, the segments and the finish page, each run modally in turn.

#include <optional>

#include "assistant/asm_project.hpp"

namespace kestrel {

// The choices made on the four pages; none when a page was cancelled (its
// Cancel button, Esc or its close icon), which drops the choices made so far.
std::optional<AsmProjectChoices> AskAsmProjectChoices();

} // namespace kestrel
