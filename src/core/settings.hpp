#pragma once
// Every setting the program keeps in KESTREL.INI, with its section, key,
// default and range, and the one way to read and write each. Readers take
// the file's path, since tests and tools name their own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

// A number. A stored value above `max` (compared unsigned, so negative
// numbers are above it too) reads as `replacement`.
struct IntegerSetting {
    std::string_view section;
    std::string_view key;
    std::int16_t defaultValue;
    std::uint16_t max;
    std::uint16_t replacement;
};

// A text; empty by default.
struct TextSetting {
    std::string_view section;
    std::string_view key;
};

// A numbered list: keys prefix1 .. prefixN.
struct ListSetting {
    std::string_view section;
    std::string_view keyPrefix;

    std::string Key(int number) const;
};

namespace settings {

// 0: 25 lines, 1: 43/50 lines.
inline constexpr IntegerSetting kScreenMode{"ENVIRONMENT", "SCREEN_MODE", 0, 1, 0};
// Bit value 1: backup copies when saving; 2: save before assembling.
inline constexpr IntegerSetting kEditorOptions{"ENVIRONMENT", "EDITOR_OPTIONS", 3, 3, 3};
inline constexpr IntegerSetting kStartupLogo{"ENVIRONMENT", "STARTUP_LOGO", 1, 1, 1};
// Index into the output formats; 0 is the COM executable.
inline constexpr IntegerSetting kOutputFormat{"ASSEMBLER", "OUTPUT_FORMAT", 0, 5, 0};
// Bit value 1: macro parameters, 2: orphan labels.
inline constexpr IntegerSetting kNasmWarning{"ASSEMBLER", "NASM_WARNING", 3, 3, 3};

inline constexpr TextSetting kPrimaryFile{"ASSEMBLER", "PRIMARY_FILE"};
// The command tail of the program run.
inline constexpr TextSetting kRunParams{"ASSEMBLER", "RUN_PARAMS"};
// Empty: beside the source.
inline constexpr TextSetting kOutputDir{"DIRECTORIES", "OUTPUT_DIR"};
// Pieces separated by ";".
inline constexpr TextSetting kIncludeDir{"DIRECTORIES", "INCLUDE_DIR"};

// The File menu's reopen list.
inline constexpr ListSetting kFileHistory{"FILE_HISTORY", "FILE_"};
// The history lists of the options dialogs' input lines.
inline constexpr ListSetting kRunParamsHistory{"ASSEMBLER", "RUN_PARAMS_"};
inline constexpr ListSetting kOutputDirHistory{"DIRECTORIES", "OUTPUT_DIR_"};
inline constexpr ListSetting kIncludeDirHistory{"DIRECTORIES", "INCLUDE_DIR_"};

} // namespace settings

// The longest text a setting can hold.
inline constexpr std::size_t kMaxSettingLength = 255;

std::uint16_t ReadSetting(std::string_view iniPath, const IntegerSetting& setting);
// The stored number as it stands, without the range (still its default
// when missing).
std::uint16_t ReadUnlimitedSetting(std::string_view iniPath, const IntegerSetting& setting);
void WriteSetting(std::string_view iniPath, const IntegerSetting& setting, std::uint16_t value);

// At most maxLength characters of the text.
std::string ReadSetting(std::string_view iniPath, const TextSetting& setting,
                        std::size_t maxLength = kMaxSettingLength);
void WriteSetting(std::string_view iniPath, const TextSetting& setting, std::string_view value);

std::string ReadSetting(std::string_view iniPath, const ListSetting& setting, int number,
                        std::size_t maxLength = kMaxSettingLength);
void WriteSetting(std::string_view iniPath, const ListSetting& setting, int number, std::string_view value);

} // namespace kestrel
