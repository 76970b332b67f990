#pragma once
// A problem the help compiler found, named by the file and line it is on, as
// editors and build logs expect: "file:line: message".

#include <string>
#include <vector>

namespace kestrel {

struct HelpDiagnostic {
    std::string file;
    int line = 0;
    std::string message;

    std::string Text() const { return file + ':' + std::to_string(line) + ": " + message; }
};

using HelpDiagnostics = std::vector<HelpDiagnostic>;

} // namespace kestrel
