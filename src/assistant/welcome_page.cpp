#include "assistant/welcome_page.hpp"

#include "assistant/page_parts.hpp"
#include "core/help_contexts.hpp"
#include "dialogs/dialog_parts.hpp"

namespace kestrel {

// Builds the first assistant page: a centred dialog with the two-line introduction, the letters
// with their right column at 39, and Next and Cancel buttons.
TAsmAssistantWelcomePage::TAsmAssistantWelcomePage() : THelpDialog(tv::TRect(19, 7, 61, 16), "ASM Assistant 1/4") {
    Options |= tv::ofCenterX | tv::ofCenterY;
    HelpCtx = hcAsmAssistantWelcome;
    InsertPageText(*this, tv::TRect(7, 2, 35, 5),
                   "\x03"
                   "ASM Assistant helps you to create a framework\r\x03"
                   "for your assembler project",
                   39);
    InsertNextButton(*this, tv::TRect(25, 6, 35, 8));
    InsertCancelButton(*this, tv::TRect(6, 6, 16, 8));
    SelectNext(false);
}

} // namespace kestrel
