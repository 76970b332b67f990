/*
 * Reads the assembler settings from the INI file. Every number is read as a signed 16-bit value
 * and treated as unsigned. Values above a setting's limit become a fixed replacement, and text
 * entries are capped at the INI line length with an empty default.
 */
#include "build/build_settings.hpp"

#include "build/output_format.hpp"
#include "config/ini_lines.hpp"
#include "config/ini_store.hpp"

namespace kestrel {

namespace {

// The signed 16-bit value is reinterpreted, so an entry of "-1" comes back as 65535.
std::uint16_t ReadUnsigned(std::string_view iniPath, std::string_view section, std::string_view key,
                           std::int16_t defaultValue) {
    std::int16_t value = 0;
    IniReadInteger(iniPath, section, key, value, defaultValue);
    return static_cast<std::uint16_t>(value);
}

// Values beyond the limit become the replacement (compared unsigned).
std::uint16_t ReadLimited(std::string_view iniPath, std::string_view section, std::string_view key,
                          std::int16_t defaultValue, std::uint16_t limit, std::uint16_t replacement) {
    // OUTPUT_FORMAT "9" is above 5 and becomes kComExecutableFormat. So does "-1", because it
    // reads as 65535.
    const std::uint16_t value = ReadUnsigned(iniPath, section, key, defaultValue);
    return value > limit ? replacement : value;
}

std::string ReadText(std::string_view iniPath, std::string_view section, std::string_view key) {
    std::string value;
    IniReadString(iniPath, section, key, value, MaxIniLineLength, "");
    return value;
}

constexpr std::uint16_t kLastOutputFormat = 5;
constexpr std::uint16_t kAllWarnings = 3;
constexpr std::uint16_t kAllEditorOptions = 3;
// A mask: EDITOR_OPTIONS 3 or 2 turns autosave on, while 1 or 0 leaves it off.
constexpr std::uint16_t kAutosaveBit = 2;

} // namespace

AssemblySettings ReadAssemblySettings(std::string_view iniPath) {
    AssemblySettings settings;
    settings.outputFormat =
        ReadLimited(iniPath, "ASSEMBLER", "OUTPUT_FORMAT", 0, kLastOutputFormat, kComExecutableFormat);
    // Both the default and the out-of-range replacement are 3.
    settings.warnings = ReadLimited(iniPath, "ASSEMBLER", "NASM_WARNING", 3, kAllWarnings, kAllWarnings);
    settings.outputDir = ReadText(iniPath, "DIRECTORIES", "OUTPUT_DIR");
    settings.includeDir = ReadText(iniPath, "DIRECTORIES", "INCLUDE_DIR");
    return settings;
}

std::string ReadPrimaryFile(std::string_view iniPath) {
    return ReadText(iniPath, "ASSEMBLER", "PRIMARY_FILE");
}

std::string ReadRunParams(std::string_view iniPath) {
    return ReadText(iniPath, "ASSEMBLER", "RUN_PARAMS");
}

bool AutosaveOnAssemble(std::string_view iniPath) {
    const std::uint16_t options =
        ReadLimited(iniPath, "ENVIRONMENT", "EDITOR_OPTIONS", 3, kAllEditorOptions, kAllEditorOptions);
    return (options & kAutosaveBit) != 0;
}

bool OutputIsComProgram(std::string_view iniPath) {
    return ReadUnsigned(iniPath, "ASSEMBLER", "OUTPUT_FORMAT", 0) == kComExecutableFormat;
}

} // namespace kestrel
