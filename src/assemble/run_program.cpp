/*
 * Decides whether a program may run after an assembly. RunSourceFile and RunPrimaryFile first
 * refuse any format but COM, then assemble, then pass the source path to RunAssembledProgram. That
 * runs the program only when CleanlyBuiltProgram finds an empty log and the program file present.
 * The program's path always takes the COM format's extension.
 */
#include "assemble/run_program.hpp"

#include "assemble/assembler_run.hpp"
#include "assemble/batch_file.hpp"
#include "assemble/build_settings.hpp"
#include "assemble/output_format.hpp"
#include "assemble/output_path.hpp"
#include "core/program_directory.hpp"
#include "run/spawn_program.hpp"
#include "tv/dialogs/message_box.hpp"
#include "util/file_exists.hpp"

#include <sys/stat.h>

namespace kestrel {

namespace {

// Whether the log was read and is empty; a log that cannot be measured
// means no clean assembly.
bool LogIsEmpty(const std::string& logPath) {
    struct stat status {};
    // A stat failure or a non-regular file counts as not empty, so a missing log blocks the run.
    return ::stat(logPath.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0;
}

} // namespace

bool RefuseAllButCom() {
    if (OutputIsComProgram(SettingsPath())) return false;
    tv::MessageBox(std::string{"\x03"} + kOnlyComMessage, tv::mfWarning | tv::mfOKButton);
    return true;
}

std::optional<std::string> CleanlyBuiltProgram(const std::string& sourcePath) {
    std::string programPath = ProgramPathFor(sourcePath, SettingsPath());
    // The log is looked for in the program directory, not beside the source.
    if (!LogIsEmpty(ProgramDirectory() + std::string{kLogFileName}) || !FileExists(programPath)) return std::nullopt;
    return programPath;
}

std::string ProgramPathFor(const std::string& sourcePath, const std::string& iniPath) {
    const AssemblySettings settings = ReadAssemblySettings(iniPath);
    return OutputPath(sourcePath, settings.outputDir, OutputFormatFor(kComExecutableFormat).extension);
}

void RunAssembledProgram(const std::string& sourcePath) {
    const auto programPath = CleanlyBuiltProgram(sourcePath);
    if (!programPath) return;
    const std::string runParams = ReadRunParams(SettingsPath());
    std::vector<std::string> arguments;
    // RUN_PARAMS goes as one argument, not split at blanks; an empty setting passes none.
    if (!runParams.empty()) arguments.push_back(runParams);
    SpawnProgram(*programPath, arguments, true, kPressAnyKeyMessage);
}

void RunSourceFile(const std::function<void(std::string_view saveMessage)>& assemble,
                   const std::function<std::string()>& fileName) {
    if (RefuseAllButCom()) return;
    // The file name is taken only after assemble returns, so a name given during the assembly is
    // the one run.
    assemble(kSaveBeforeRunning);
    RunAssembledProgram(fileName());
}

void RunPrimaryFile() {
    if (RefuseAllButCom()) return;
    // The primary file is read once, so the file assembled and the file run are the same.
    const std::string primary = ReadPrimaryFile(SettingsPath());
    AssemblePrimaryFile();
    RunAssembledProgram(primary);
}

} // namespace kestrel
