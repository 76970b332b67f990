#pragma once
// Help > About: the text logo, the version, and where the program and the
// assembler live on the web.

#include "dialogs/help_dialog.hpp"

namespace kestrel {

inline constexpr const char* kCreditLine = "IDE for NASM on Linux";
inline constexpr const char* kProductWebAddress = "https://kestrel-ide.org";
inline constexpr const char* kAssemblerWebAddress = "https://www.nasm.us";

class TAboutBox : public THelpDialog {
public:
    TAboutBox();
};

// Shows the About box modally; Enter or Esc closes it.
void RunAboutBox();

} // namespace kestrel
