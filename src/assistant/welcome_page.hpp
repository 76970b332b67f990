#pragma once
// Page 1 of the ASM Assistant: what the assistant does.

#include "dialogs/help_dialog.hpp"

namespace kestrel {

class TAsmAssistantWelcomePage : public THelpDialog {
public:
    TAsmAssistantWelcomePage();
};

} // namespace kestrel
