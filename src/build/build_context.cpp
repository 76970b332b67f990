/*
 * Gives the application's program directory, or the platform's when there is no application. The
 * settings file is that directory plus KESTREL.INI.
 */
#include "build/build_context.hpp"

#include "shell/main_app.hpp"
#include "sys/program_dir.hpp"

namespace kestrel {

std::string ProgramDirectory() {
    if (const TMainApp* app = MainApp())
        return app->ProgramDir;
    return GetProgramDir();
}

std::string SettingsPath() {
    return ProgramDirectory() + "KESTREL.INI";
}

} // namespace kestrel
