#pragma once
// The start-up logo: KESTREL.SPF shown full screen for about five seconds
// or until a key, where the terminal can show its colours; and the exit
// step that gives the terminal back should the program end while the
// picture is up.

#include <string>

namespace kestrel {

// Shows directory + KESTREL.SPF and waits. False, leaving the screen as it
// was, when the terminal shows fewer than 256 colours or the picture cannot
// be read (the caller then writes the text banner); true after the picture
// was shown and the terminal given back. The key that ends it is discarded.
bool ShowLogo(const std::string& directory);

// Whether the picture holds the terminal now.
bool LogoOnScreen();

// Gives the terminal back if the picture still holds it. Safe in a signal
// handler.
void RestoreVideoOnExit();

// The logo module's start-up step: RestoreVideoOnExit becomes an exit step.
void InstallLogoModule();

} // namespace kestrel
