/*
 * Assembles a source file. A batch file is written into the program directory from the assembly
 * settings, the current directory is recorded, and the batch runs through the command interpreter
 * without a key wait. After that the application is asked to show the error information.
 * AssembleSourceFile first makes sure the editor's file has a name and, when required, is saved;
 * AssemblyDirectory reports where the last assembly was started.
 */
#include "build/assembler_run.hpp"

#include "build/batch_file.hpp"
#include "build/build_context.hpp"
#include "build/build_settings.hpp"
#include "build/spawn_program.hpp"
#include "shell/commands.hpp"
#include "tv/app/program.hpp"
#include "tv/dialogs/message_box.hpp"

#include <filesystem>

namespace kestrel {

namespace {

std::string CurrentDirectory() {
    std::error_code error;
    const auto directory = std::filesystem::current_path(error);
    // A directory that cannot be found comes back as an empty string.
    return error ? std::string{} : directory.string();
}

// Empty until the first assembly in this run; until then AssemblyDirectory falls back to the
// current directory.
std::string g_assemblyDirectory;

} // namespace

void AssembleFile(const std::string& sourcePath) {
    const std::string programDir = ProgramDirectory();
    BatchFileInput input;
    input.programDir = programDir;
    input.assembler = AssemblerFor(programDir);
    input.sourcePath = sourcePath;
    input.settings = ReadAssemblySettings(SettingsPath());

    // A batch file that cannot be written is not reported: the interpreter
    // then says so itself, or runs the last one, and the log shows it.
    const std::string batchFile = programDir + std::string{kBatchFileName};
    WriteBatchFile(batchFile, BatchFileText(input));
    // Taken just before the spawn, so it is the directory the batch file was started from.
    g_assemblyDirectory = CurrentDirectory();
    // The final false means no key wait, so the IDE screen comes back as soon as the interpreter
    // ends.
    SpawnProgram(std::string{kCommandInterpreter}, {batchFile}, false, "");

    // The command goes out only when an application object exists, which is not the case in tools
    // or tests.
    if (tv::TProgram* app = tv::TProgram::Application)
        tv::Message(app, tv::evCommand, cmErrorInformation, nullptr);
}

void AssembleSourceFile(std::string_view saveMessage, const SourceFileAccess& file) {
    bool mustSave = false;
    // An unnamed file needs the user's consent first. Cancel ends without assembling, and OK
    // forces a save whatever the autosave setting says.
    if (file.fileName().empty()) {
        const std::string text = "\x03" + std::string{saveMessage};
        if (tv::MessageBox(text, tv::mfInformation | tv::mfOKButton | tv::mfCancelButton) == tv::cmCancel)
            return;
        mustSave = true;
    }
    // A save that returns false stops the assembly, so an unsaved buffer is never assembled from a
    // stale or missing file.
    if ((mustSave || AutosaveOnAssemble(SettingsPath())) && !file.save())
        return;
    // The name is read after the save, so a file that the save has just named is assembled under
    // that name.
    AssembleFile(file.fileName());
}

void AssemblePrimaryFile() {
    AssembleFile(ReadPrimaryFile(SettingsPath()));
}

std::string AssemblyDirectory() {
    return g_assemblyDirectory.empty() ? CurrentDirectory() : g_assemblyDirectory;
}

} // namespace kestrel
