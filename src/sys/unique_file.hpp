#pragma once
// A brand-new file with a name nobody could have guessed, made in the
// directory of another file: the only way the program ever creates a file
// it is about to fill. The creation is exclusive, so whatever someone put
// at a predictable name (a link to another file, a pipe) is never opened.
// And the step that makes renames in that directory last.

#include <string>
#include <string_view>

#include "sys/file_descriptor.hpp"

namespace kestrel {

struct UniqueFile {
    FileDescriptor fd; // open for reading and writing; invalid on failure
    std::string name;  // empty on failure
};

// A hidden file beside `beside`: "." + its name + tag + six random
// characters. It starts with mode 0600.
UniqueFile CreateUniqueFileBeside(const std::string& beside, std::string_view tag);

// Forces the directory holding path to disk, so that a rename in it
// survives a crash. A failure cannot be undone (the new name is in place
// already) and is not reported.
void SyncDirectoryOf(const std::string& path);

} // namespace kestrel
