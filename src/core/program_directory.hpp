#pragma once
// Where the program's data files are: the running application's program
// directory (tests give it one of their own), or, while none runs (tools,
// tests of a single layer), the one the platform reports.

#include <string>

#include "core/link_slot.hpp"

namespace kestrel {

// Ends in "/".
std::string ProgramDirectory();

// The settings file in the program directory.
std::string SettingsPath();
std::string SettingsPathIn(const std::string& programDirectory);

// While it lives, ProgramDirectory() answers the directory it was given;
// the application holds one. The string is read where it stands, so it must
// outlive the scope.
class ProgramDirectoryScope {
public:
    explicit ProgramDirectoryScope(const std::string& directory) : scope_(directory) {}

private:
    // The one slot that holds a plain string.
    LinkSlot<const std::string>::Scope scope_;
};

} // namespace kestrel
