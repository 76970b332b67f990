#pragma once
// The program's resource file, KESTREL.RES, opened once at start-up.

#include <memory>
#include <string>
#include <string_view>

#include "tv/resources/resource_file.hpp"

namespace kestrel {

// The open resource file, or null.
tv::TResourceFile* ResourceFile();

// Opens KESTREL.RES from the current directory, or else from where
// FindProgramFile finds it: the program directory, then an installation's
// data folder (starting the program from a project directory is the normal
// way). Answers the stream status of the last attempt: tv::stOk on success.
int OpenResourceFile(std::string_view programDir);
void CloseResourceFile();

} // namespace kestrel
