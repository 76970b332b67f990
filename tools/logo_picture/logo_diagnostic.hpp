#pragma once
// A problem in a logo description, named by its file and line as editors and
// build logs expect: "file:line: message".

#include <string>
#include <vector>

namespace kestrel {

struct LogoDiagnostic {
    std::string file;
    int line = 0;
    std::string message;

    std::string Text() const { return file + ':' + std::to_string(line) + ": " + message; }
};

using LogoDiagnostics = std::vector<LogoDiagnostic>;

} // namespace kestrel
