/*
 * Builds page 3 of the assistant: a centred dialog with text, Next, Cancel and Help buttons, and a
 * framed cluster of three check boxes with a label. The boxes' state is the single word of
 * TAsmAssistantSegmentsData.
 */
#include "assistant/segments_page.hpp"

#include <memory>
#include <string>
#include <vector>

#include "assistant/page_parts.hpp"
#include "core/help_contexts.hpp"
#include "dialogs/dialog_parts.hpp"
#include "tv/controls/check_boxes.hpp"
#include "tv/controls/label.hpp"

namespace kestrel {

// One 16-bit word: check box i sets bit i. The box order .text, .data, .bss thus matches
// kTextSegment 1, kDataSegment 2 and kBssSegment 4, so ticking .text and .bss gives 5.
static_assert(sizeof(TAsmAssistantSegmentsData) == 2);

TAsmAssistantSegmentsPage::TAsmAssistantSegmentsPage() : THelpDialog(tv::TRect(13, 3, 66, 19), "ASM Assistant 3/4") {
    using tv::TRect;
    Options |= tv::ofCenterX | tv::ofCenterY;
    HelpCtx = hcAsmAssistantSegments;
    InsertPageText(*this, TRect(7, 2, 46, 5),
                   "\x03"
                   "Select which segments you would like ASM Assistant to automatically insert into your "
                   "assembler project",
                   50);
    InsertNextButton(*this, TRect(36, 12, 46, 14));
    InsertCancelButton(*this, TRect(6, 12, 16, 14));
    InsertHelpButton(*this, TRect(21, 12, 31, 14), hcAsmAssistantSegments);

    SegmentBoxes = Insert(std::make_unique<tv::TCheckBoxes>(
        TRect(8, 7, 46, 10), std::vector<std::string>{".~t~ext (main code segment)", ".~d~ata (initialised data)",
                                                      ".~b~ss  (uninitialised data)"}));
    SegmentBoxes->Options |= tv::ofFramed;
    Insert(std::make_unique<tv::TLabel>(TRect(8, 6, 17, 7), "~S~egments", SegmentBoxes));
    SelectNext(false);
}

} // namespace kestrel
