#pragma once
// The application palette: the framework's 127 entries and eight more for
// the help window.

#include <string>

namespace kestrel {

std::string ApplicationPalette(int appPalette);

} // namespace kestrel
