/*
 * Rebuilds the error window from the log file in the program directory and docks it over the
 * desktop's bottom rows. The application's ErrorWindow and ErrorWindowOpen track the window, and
 * HandleEvent clears the flag when the window announces its close.
 */
#include "shell/error_information.hpp"

#include "assemble/batch_file.hpp"
#include "assemble/views/error_window.hpp"
#include "shell/main_app.hpp"
#include "tv/app/desktop.hpp"

namespace kestrel {

namespace {

constexpr int kErrorWindowRows = 10;

} // namespace

void ShowErrorInformation(TMainApp& app) {
    // Destroyed only while still open, so a window that has already closed is not destroyed again.
    if (app.ErrorWindowOpen && app.ErrorWindow != nullptr) app.ErrorWindow->Destroy();
    app.ErrorWindow = nullptr;
    app.ErrorWindowOpen = false;

    tv::TDeskTop* desk = tv::TProgram::DeskTop;
    if (desk == nullptr) return;
    tv::TRect bounds = desk->GetExtent();
    bounds.a.y = bounds.b.y - kErrorWindowRows;
    tv::TWindow* window =
        app.InsertWindow(std::make_unique<TErrorWindow>(bounds, app.ProgramDir + std::string{kLogFileName}));
    if (window == nullptr) return;
    app.Tile();
    desk->FocusNext(true);
    app.ErrorWindow = window;
    app.ErrorWindowOpen = true;
}

} // namespace kestrel
