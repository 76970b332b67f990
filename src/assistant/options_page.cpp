/*
 * Builds page 2 of the assistant: a centred dialog with its text, Next, Cancel and Help buttons, a
 * framed radio cluster for the code size and a framed one-line list of start addresses. Each
 * control has a label that selects it. The chosen radio index and list index make up
 * TAsmAssistantOptionsData, which ChoicesFrom maps to bits and origin.
 */
#include "assistant/options_page.hpp"

#include <memory>
#include <string>
#include <vector>

#include "assistant/page_parts.hpp"
#include "core/help_contexts.hpp"
#include "dialogs/dialog_parts.hpp"
#include "tv/collections/string_collection.hpp"
#include "tv/controls/label.hpp"
#include "tv/controls/list_box.hpp"
#include "tv/controls/radio_buttons.hpp"

namespace kestrel {
namespace {

// The start addresses in the list's sorted order.
std::vector<std::string> StartAddresses() {
    // A TStringCollection keeps its strings sorted. "0000h" sorts before "0100h", so list index 0
    // is 0000h, and that is the index ChoicesFrom maps to 0x0000.
    tv::TStringCollection addresses;
    addresses.Insert("0000h (DOS .SYS file)");
    addresses.Insert("0100h (DOS .COM file)");
    return {addresses.begin(), addresses.end()};
}

} // namespace

// The record must stay two 16-bit words, 4 bytes with no padding, because it is the dialog's data
// record.
static_assert(sizeof(TAsmAssistantOptionsData) == 4);

TAsmAssistantOptionsPage::TAsmAssistantOptionsPage() : THelpDialog(tv::TRect(13, 2, 66, 21), "ASM Assistant 2/4") {
    using tv::TRect;
    Options |= tv::ofCenterX | tv::ofCenterY;
    HelpCtx = hcAsmAssistantOptions;
    InsertPageText(*this, TRect(7, 2, 46, 5),
                   "\x03"
                   "Select the options which you wish to include in your assembler project",
                   50);
    InsertNextButton(*this, TRect(36, 15, 46, 17));
    InsertCancelButton(*this, TRect(6, 15, 16, 17));
    InsertHelpButton(*this, TRect(21, 15, 31, 17), hcAsmAssistantOptions);

    auto* codeGeneration = Insert(std::make_unique<tv::TRadioButtons>(
        TRect(8, 7, 46, 9), std::vector<std::string>{"~1~6 bit", "~3~2 bit (386+)"}));
    codeGeneration->Options |= tv::ofFramed;
    // Linking the label to the cluster lets ~G~ move the focus to it.
    Insert(std::make_unique<tv::TLabel>(TRect(8, 6, 25, 7), "Code ~G~eneration", codeGeneration));

    // A one-column list with no scroll bar; its items come from StartAddresses just below.
    StartAddressList = Insert(std::make_unique<tv::TListBox>(TRect(8, 11, 46, 13), 1, nullptr));
    StartAddressList->Options |= tv::ofFramed;
    StartAddressList->NewList(StartAddresses());
    Insert(std::make_unique<tv::TLabel>(TRect(8, 10, 22, 11), "~S~tart Address", StartAddressList));
    SelectNext(false);
}

} // namespace kestrel
