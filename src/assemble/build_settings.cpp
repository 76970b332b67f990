/*
 * Reads the assembly and run settings from the given settings file. Each function calls
 * ReadSetting again, so callers get the value stored at that moment and nothing is cached between
 * calls.
 */
#include "assemble/build_settings.hpp"

#include "assemble/output_format.hpp"
#include "core/settings.hpp"

namespace kestrel {

namespace {

// The autosave flag within EDITOR_OPTIONS: a stored 3 turns it on, a stored 1 does not.
constexpr std::uint16_t kAutosaveBit = 2;

} // namespace

AssemblySettings ReadAssemblySettings(std::string_view iniPath) {
    AssemblySettings result;
    result.outputFormat = ReadSetting(iniPath, settings::kOutputFormat);
    result.warnings = ReadSetting(iniPath, settings::kNasmWarning);
    result.outputDir = ReadSetting(iniPath, settings::kOutputDir);
    result.includeDir = ReadSetting(iniPath, settings::kIncludeDir);
    return result;
}

std::string ReadPrimaryFile(std::string_view iniPath) { return ReadSetting(iniPath, settings::kPrimaryFile); }

std::string ReadRunParams(std::string_view iniPath) { return ReadSetting(iniPath, settings::kRunParams); }

bool AutosaveOnAssemble(std::string_view iniPath) {
    return (ReadSetting(iniPath, settings::kEditorOptions) & kAutosaveBit) != 0;
}

bool OutputIsComProgram(std::string_view iniPath) {
    return ReadUnlimitedSetting(iniPath, settings::kOutputFormat) == kComExecutableFormat;
}

} // namespace kestrel
