#pragma once
// Where the assembler's output file goes: the output directory (OUTPUT_DIR,
// or beside the source when that is empty) + the source's name without its
// extension + the output format's extension. The name keeps its letter case.

#include <string>
#include <string_view>

namespace kestrel {

// OUTPUT_DIR with a "/" added when it lacks one, or the source's directory
// part (possibly empty: the current directory) when OUTPUT_DIR is empty.
std::string OutputDirectory(std::string_view sourcePath, std::string_view outputDir);

std::string OutputPath(std::string_view sourcePath, std::string_view outputDir, std::string_view extension);

} // namespace kestrel
