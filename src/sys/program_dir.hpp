#pragma once
// ProgramDir: the directory that holds the program's writable files
// (KESTREL.INI, NASM.BAT, NASM.LOG, SCREEN.TXT), and where the read-only
// data files (KESTREL.RES, the help files, KESTREL.SPF) and the DOS machine
// are found.
//
// Two layouts are known:
//   build tree   the executables and the data files share one directory,
//                which is also the program directory;
//   installed    <prefix>/bin/ holds the executables, <prefix>/share/kestrel/
//                the data files, and the program directory is the user's
//                ${XDG_CONFIG_HOME:-$HOME/.config}/kestrel/, made on first use.
// KESTREL_HOME, when set and not empty, names the program directory in both.

#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

// The data file every complete program directory or installation holds;
// its presence tells the two layouts apart.
inline constexpr std::string_view kInstallationMarker = "KESTREL.RES";

// What the choice of the program directory depends on; directories end in "/".
struct ProgramDirPlaces {
    std::optional<std::string> kestrelHome;   // KESTREL_HOME
    std::optional<std::string> xdgConfigHome; // XDG_CONFIG_HOME
    std::optional<std::string> home;          // HOME
    std::string executableDir;
};

// The places of the running process: its environment and /proc/self/exe.
ProgramDirPlaces CurrentProgramDirPlaces();

// The directory of the running executable, absolute and ending in "/".
std::string ExecutableDir();

// <executableDir>../share/kestrel/ when the executable is installed: its own
// directory lacks the marker and that folder has it. Empty otherwise.
std::string InstalledDataDir(const std::string& executableDir);

// The program directory for places, absolute and ending in "/"; does not
// create it.
std::string ChooseProgramDir(const ProgramDirPlaces& places);

// ChooseProgramDir, and an installed program's directory is created (mode
// 0700) when missing, so that its settings can be written there.
std::string PrepareProgramDir(const ProgramDirPlaces& places);

// PrepareProgramDir for the running process.
std::string GetProgramDir();

// Where the program file name (a data file or the DOS machine) is read
// from: the program directory first, then, for an installed executable, its
// own directory and its data folder. When none holds it, the program
// directory's path, so that a missing file is reported where it was wanted.
std::string FindProgramFile(const std::string& programDir, std::string_view name);
std::string FindProgramFile(const std::string& programDir, std::string_view name, const std::string& executableDir);

} // namespace kestrel
