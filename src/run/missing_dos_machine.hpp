#pragma once
// What the user is told when a DOS program cannot run because the DOS
// machine is not in the program directory: which file is missing and where
// it was looked for, in a box wide enough to show the whole path.

#include <string>
#include <string_view>

namespace kestrel {

// The box's text: the missing file's path on a line of its own.
std::string MissingDosMachineText(std::string_view machinePath);

void ReportMissingDosMachine(std::string_view machinePath);

} // namespace kestrel
