#pragma once
// ProgramDir: the directory that holds the program and all its data files.

#include <string>

namespace kestrel {

// The directory of the running executable, absolute and ending in "/". When
// the environment variable KESTREL_HOME is set and not empty, that directory
// (made absolute, "/" appended when missing) is used instead, so that tests
// and packagers can point the program at a directory of their own.
std::string GetProgramDir();

} // namespace kestrel
