#pragma once
// The names of the files the program keeps in its program directory, and
// of the DOS machine beside it: one place, since the shell, assembling,
// running and the help all look for them there.

#include <string_view>

namespace kestrel {

inline constexpr std::string_view kSettingsFileName = "KESTREL.INI";
inline constexpr std::string_view kResourceFileName = "KESTREL.RES";
inline constexpr std::string_view kHelpFileName = "KESTREL.HLP";
// The integer and the floating-point instruction sets.
inline constexpr std::string_view kIntegerOpcodeHelpFileName = "8086HELP.HLP";
inline constexpr std::string_view kFloatOpcodeHelpFileName = "8087HELP.HLP";
// The picture shown at start-up (docs/logo-source.md).
inline constexpr std::string_view kLogoFileName = "KESTREL.SPF";
inline constexpr std::string_view kScreenCaptureFileName = "SCREEN.TXT";
// Written anew for each assembly, and the assembler's messages from it.
inline constexpr std::string_view kBatchFileName = "NASM.BAT";
inline constexpr std::string_view kLogFileName = "NASM.LOG";
// The assembler's listing of an assembly for the debugger: where each
// source line's code lies.
inline constexpr std::string_view kListingFileName = "NASM.LST";
// The built-in DOS machine that runs .COM programs.
inline constexpr std::string_view kDosMachineFileName = "kestrel-dos";

} // namespace kestrel
