#pragma once
// The settings that assembling and running read from KESTREL.INI. Each is
// read afresh at the moment it is needed, with its default and range from
// the settings table.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

struct AssemblySettings {
    std::uint16_t outputFormat = 0; // index into the output formats, 0 .. 5
    std::uint16_t warnings = 3;     // bit value 1: macro parameters, 2: orphan labels
    std::string outputDir;          // empty: beside the source
    std::string includeDir;         // pieces separated by ";"
};

AssemblySettings ReadAssemblySettings(std::string_view iniPath);

// ASSEMBLER/PRIMARY_FILE, empty when none is set.
std::string ReadPrimaryFile(std::string_view iniPath);

// ASSEMBLER/RUN_PARAMS: the command tail of the program run.
std::string ReadRunParams(std::string_view iniPath);

// ENVIRONMENT/EDITOR_OPTIONS bit value 2: save an editor's file before
// assembling it.
bool AutosaveOnAssemble(std::string_view iniPath);

// True when OUTPUT_FORMAT is exactly the COM executable. No range is
// applied: any other value, even one that assembles as a COM file, is not
// a program the Run command starts.
bool OutputIsComProgram(std::string_view iniPath);

} // namespace kestrel
