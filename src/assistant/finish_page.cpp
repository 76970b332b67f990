#include "assistant/finish_page.hpp"

#include "assistant/page_parts.hpp"
#include "core/help_contexts.hpp"
#include "dialogs/dialog_parts.hpp"

namespace kestrel {

// Builds the last assistant page: a centred dialog with its text, whose right-hand letters are at
// column 37, a Finish button that ends it with cmOK, and a Cancel button.
TAsmAssistantFinishPage::TAsmAssistantFinishPage() : THelpDialog(tv::TRect(20, 6, 60, 15), "ASM Assistant 4/4") {
    Options |= tv::ofCenterX | tv::ofCenterY;
    HelpCtx = hcAsmAssistantFinish;
    InsertPageText(*this, tv::TRect(7, 2, 33, 5),
                   "\x03"
                   "ASM Assistant will now create your assembler project",
                   37);
    InsertFinishButton(*this, tv::TRect(23, 6, 33, 8));
    InsertCancelButton(*this, tv::TRect(6, 6, 16, 8));
    SelectNext(false);
}

} // namespace kestrel
