#pragma once
// Page 4 of the ASM Assistant: Finish creates the project.

#include "dialogs/help_dialog.hpp"

namespace kestrel {

class TAsmAssistantFinishPage : public THelpDialog {
public:
    TAsmAssistantFinishPage();
};

} // namespace kestrel
