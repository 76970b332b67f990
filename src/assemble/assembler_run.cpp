#include "assemble/assembler_run.hpp"

#include "assemble/batch_file.hpp"
#include "assemble/build_settings.hpp"
#include "assemble/views/assembling_notice.hpp"
#include "core/commands.hpp"
#include "core/program_directory.hpp"
#include "run/child_runner.hpp"
#include "run/spawn_error.hpp"
#include "sys/safe_file_write.hpp"
#include "sys/whole_file.hpp"
#include "tv/app/program.hpp"
#include "tv/dialogs/message_box.hpp"

#include <filesystem>
#include <string>

namespace kestrel {

namespace {

std::string CurrentDirectory() {
    std::error_code error;
    const auto directory = std::filesystem::current_path(error);
    return error ? std::string{} : directory.string();
}

std::string g_assemblyDirectory;

bool IsEmptyOrMissing(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error || size == 0;
}

// Puts a line of our own into the log when the assembler left none there
// although the assembly did not end well, so that the error window never
// says "No errors occurred." and Run never starts an old program after an
// assembly that did not happen.
void NoteUnfinishedAssembly(const std::filesystem::path& logPath, const std::string& line) {
    if (!IsEmptyOrMissing(logPath)) return;
    // An empty log has nothing to keep, so the line may replace it.
    (void)WriteFileSafely(logPath.string(), line + '\n', {LinkHandling::ReplaceTheName, {}});
}

// A stopped assembly says so below whatever the assembler wrote before it
// was stopped.
void NoteStoppedAssembly(const std::filesystem::path& logPath) {
    std::string text = ReadWholeFile(logPath.string()).bytes;
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += std::string{kAssemblyStoppedText} + '\n';
    (void)WriteFileSafely(logPath.string(), text, {LinkHandling::ReplaceTheName, {}});
}

// Runs the batch file with the screen kept: the assembler writes only to
// the log, and the notice tells the user what is going on meanwhile.
SpawnResult RunBatchFile(const std::string& batchFile, const std::string& sourcePath) {
    const AssemblingNotice notice(sourcePath);
    const std::string argv[] = {std::string{kCommandInterpreter}, batchFile};
    return CurrentChildRunner().SpawnQuietly(argv);
}

std::string EndingText(std::uint16_t exitWord) {
    if ((exitWord >> 8) != 0) return "The assembly was stopped by signal " + std::to_string(exitWord & 0xFF) + ".";
    return "The assembly ended with exit code " + std::to_string(exitWord & 0xFF) + " and no message.";
}

} // namespace

void AssembleFile(const std::string& sourcePath, const std::string& listingPath) {
    const std::string programDir = ProgramDirectory();
    BatchFileInput input;
    input.programDir = programDir;
    input.assembler = AssemblerFor(programDir);
    input.sourcePath = sourcePath;
    input.settings = ReadAssemblySettings(SettingsPath());
    input.listingPath = listingPath;

    // The last assembly's messages must not stand for this one's.
    const std::filesystem::path logPath = programDir + std::string{kLogFileName};
    std::error_code removeError;
    std::filesystem::remove(logPath, removeError);
    // Nor may an earlier listing stand for this assembly's code.
    if (!listingPath.empty()) std::filesystem::remove(listingPath, removeError);

    const std::string batchFile = programDir + std::string{kBatchFileName};
    g_assemblyDirectory = CurrentDirectory();
    if (!WriteBatchFile(batchFile, BatchFileText(input))) {
        // Running the batch file left from an earlier assembly would build
        // another file.
        NoteUnfinishedAssembly(logPath, "Unable to write the batch file " + batchFile + ".");
    } else {
        const SpawnResult ran = RunBatchFile(batchFile, sourcePath);
        // Reported once the notice has gone.
        if (ran.result != 0) ReportSpawnError(ran.result, ran.kitError);
        std::error_code error;
        if (ran.stopped)
            NoteStoppedAssembly(logPath);
        else if (!std::filesystem::exists(logPath, error))
            NoteUnfinishedAssembly(logPath, "The assembler did not run.");
        else if (ran.exitWord != 0)
            NoteUnfinishedAssembly(logPath, EndingText(ran.exitWord));
    }

    if (tv::TProgram* app = tv::TProgram::Application) tv::Message(app, tv::evCommand, cmErrorInformation, nullptr);
}

void AssembleSourceFile(std::string_view saveMessage, const SourceFileAccess& file, const std::string& listingPath) {
    bool mustSave = false;
    if (file.fileName().empty()) {
        const std::string text = "\x03" + std::string{saveMessage};
        if (tv::MessageBox(text, tv::mfInformation | tv::mfOKButton | tv::mfCancelButton) == tv::cmCancel) return;
        mustSave = true;
    }
    if ((mustSave || AutosaveOnAssemble(SettingsPath())) && !file.save()) return;
    AssembleFile(file.fileName(), listingPath);
}

void AssemblePrimaryFile() { AssembleFile(ReadPrimaryFile(SettingsPath())); }

std::string AssemblyDirectory() { return g_assemblyDirectory.empty() ? CurrentDirectory() : g_assemblyDirectory; }

} // namespace kestrel
