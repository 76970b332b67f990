/*
 * Builds an output file's path as directory, then source base name, then extension; the directory
 * always ends in "/" unless it is empty, so the parts join without a separator.
 */
#include "assemble/output_path.hpp"

#include "sys/paths.hpp"

namespace kestrel {

std::string OutputDirectory(std::string_view sourcePath, std::string_view outputDir) {
    if (outputDir.empty()) return std::string{DirectoryPart(sourcePath)};
    std::string directory{outputDir};
    // outputDir is known to be non-empty here, so back() is valid; "out" becomes "out/".
    if (directory.back() != '/') directory += '/';
    return directory;
}

std::string OutputPath(std::string_view sourcePath, std::string_view outputDir, std::string_view extension) {
    std::string path = OutputDirectory(sourcePath, outputDir);
    path += BaseNamePart(sourcePath);
    path += extension;
    return path;
}

} // namespace kestrel
