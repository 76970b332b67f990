#pragma once
// NASM.BAT: the small shell script, written anew for each assembly, that
// hands the assembler its include directories, output format and warning
// switches through its environment variable NASMENV, runs it on one source
// and sends everything it and the shell say into NASM.LOG. Five lines:
//
//   1  the interpreter line
//   2  the comment "KESTREL 1.1 Assembly Batch File"
//   3  NASMENV with one "-i" + piece for each piece of INCLUDE_DIR
//   4  NASMENV extended by the format and warning switches, exported
//   5  the assembler: "-o" output, "-i" the source's own directory (the
//      last include path), "-s" source, all output into NASM.LOG
//
// NASMENV's options are separated by ";" (the assembler takes the first
// character of a value that does not begin with "-" as its separator): the
// pieces of INCLUDE_DIR never hold one, and may hold blanks. Every value is
// quoted, so no name can make the script do anything else.

#include <string>
#include <string_view>
#include <vector>

#include "assemble/build_settings.hpp"
#include "core/program_files.hpp"

namespace kestrel {

// The assembler's file in the program directory; without it, the one on PATH.
inline constexpr std::string_view kAssemblerFileName = "nasm";
// The command interpreter that runs the batch file.
inline constexpr std::string_view kCommandInterpreter = "/bin/sh";

struct BatchFileInput {
    std::string programDir; // ends in "/"; NASM.LOG goes there
    std::string assembler;  // a path, or a bare name that the shell looks up
    std::string sourcePath;
    AssemblySettings settings;
    // Where the assembler writes a listing (for the debugger); empty: none,
    // and the batch file is the usual one.
    std::string listingPath;
};

// INCLUDE_DIR cut at each ";": an empty piece between two separators counts,
// nothing after a final one does. Pieces are kept verbatim.
std::vector<std::string> IncludePieces(std::string_view includeDir);

// "-w+macro-params -w+orphan-labels" and the like: two switches, one blank.
std::string WarningSwitches(std::uint16_t warnings);

// The script's text, each line ended by a line feed.
std::string BatchFileText(const BatchFileInput& input);

// The assembler to name in the script: programDir's own when it has one.
std::string AssemblerFor(const std::string& programDir);

// Replaces the file by a new one holding the text (see WriteFileSafely): a
// link of that name is replaced, a pipe or other special file stays and
// makes it fail. False on any failure.
bool WriteBatchFile(const std::string& path, std::string_view text);

} // namespace kestrel
