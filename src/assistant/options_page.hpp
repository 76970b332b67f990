#pragma once
// Page 2 of the ASM Assistant: the code size and the start address.

#include <cstdint>

#include "dialogs/help_dialog.hpp"

namespace tv {
class TListBox;
}

namespace kestrel {

// The page's data record.
struct TAsmAssistantOptionsData {
    uint16_t CodeGeneration; // 0: 16 bit, 1: 32 bit (386+)
    uint16_t StartAddress;   // 0: 0000h (DOS .SYS file), 1: 0100h (DOS .COM file)
};

class TAsmAssistantOptionsPage : public THelpDialog {
public:
    TAsmAssistantOptionsPage();

    tv::TListBox* StartAddressList;
};

} // namespace kestrel
