/*
 * Runs the four ASM Assistant pages modally, one after the other. The options page and the
 * segments page each fill a data record, and only when no page returned cmCancel are those records
 * turned into AsmProjectChoices. Any other ending of a page counts as going on.
 */
#include "assistant/asm_assistant.hpp"

#include <memory>

#include "assistant/finish_page.hpp"
#include "assistant/options_page.hpp"
#include "assistant/segments_page.hpp"
#include "assistant/welcome_page.hpp"
#include "tv/commands.hpp"
#include "tv/dialogs/execute_dialog.hpp"

namespace kestrel {
namespace {

// CodeGeneration 0 gives 16 bits and any other value 32. StartAddress 0 gives 0x0000 and any other
// value 0x0100. Each segment bit is tested on its own: Segments 5 gives .text and .bss but no
// .data.
AsmProjectChoices ChoicesFrom(const TAsmAssistantOptionsData& options, const TAsmAssistantSegmentsData& segments) {
    AsmProjectChoices choices;
    choices.Bits = options.CodeGeneration == 0 ? 16 : 32;
    choices.Origin = options.StartAddress == 0 ? 0x0000 : 0x0100;
    choices.WantText = (segments.Segments & kTextSegment) != 0;
    choices.WantData = (segments.Segments & kDataSegment) != 0;
    choices.WantBss = (segments.Segments & kBssSegment) != 0;
    return choices;
}

} // namespace

std::optional<AsmProjectChoices> AskAsmProjectChoices() {
    using tv::ExecuteDialog;
    if (ExecuteDialog(std::make_unique<TAsmAssistantWelcomePage>()) == tv::cmCancel) return std::nullopt;
    // The records start value-initialised, all zero, before their page sees them.
    TAsmAssistantOptionsData options{};
    if (ExecuteDialog(std::make_unique<TAsmAssistantOptionsPage>(), options) == tv::cmCancel) return std::nullopt;
    TAsmAssistantSegmentsData segments{};
    if (ExecuteDialog(std::make_unique<TAsmAssistantSegmentsPage>(), segments) == tv::cmCancel) return std::nullopt;
    if (ExecuteDialog(std::make_unique<TAsmAssistantFinishPage>()) == tv::cmCancel) return std::nullopt;
    return ChoicesFrom(options, segments);
}

} // namespace kestrel
