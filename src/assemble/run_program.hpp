#pragma once
// Running the program an assembly has just built: only a COM executable,
// only after a clean assembly (an empty NASM.LOG: a warning counts as much
// as an error), with RUN_PARAMS as its command tail and a key wait after.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

inline constexpr const char* kOnlyComMessage = "You can only run a .COM file";

// The program an assembly of the source writes with OUTPUT_FORMAT 0.
std::string ProgramPathFor(const std::string& sourcePath, const std::string& iniPath);

// Only a COM executable runs: otherwise the user is told so and the answer
// is true.
bool RefuseAllButCom();

// The program the last assembly of the source built, when that assembly
// was clean and the program is there.
std::optional<std::string> CleanlyBuiltProgram(const std::string& sourcePath);

// What follows the assembly: runs the source's program when NASM.LOG is
// empty and the program exists; otherwise the error window says why.
void RunAssembledProgram(const std::string& sourcePath);

// An editor window's program: refuses anything but a COM executable, then
// assembles through the editor's own assemble operation (which may name an
// untitled file) and runs the result of the file it then names.
void RunSourceFile(const std::function<void(std::string_view saveMessage)>& assemble,
                   const std::function<std::string()>& fileName);

// The primary file's program, assembled from disk without saving anything.
void RunPrimaryFile();

} // namespace kestrel
