#pragma once
// Where assembling and running find the program directory: the application
// object's, or, without one (tools, tests), the one the platform reports.

#include <string>

namespace kestrel {

// Ends in "/".
std::string ProgramDirectory();

// ProgramDirectory() + "KESTREL.INI".
std::string SettingsPath();

} // namespace kestrel
