#pragma once
// What the help tests look at: the application's help window, its viewer,
// the topic it shows and where the viewer's cells are on the screen.

#include <string>

#include "help/help_text_viewer.hpp"
#include "help/help_text_window.hpp"
#include "shell/main_app.hpp"
#include "tv/app/desktop.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {

inline THelpTextViewer* HelpViewer(UiHarness& ui) {
    return ui.App().HelpWindowOpen && ui.App().HelpWindow != nullptr ? ui.App().HelpWindow->Viewer : nullptr;
}

// The first line of the topic shown, which the fixture files make its title.
inline std::string ShownTitle(THelpTextViewer* viewer) {
    return viewer != nullptr && viewer->CurrentTopic ? viewer->CurrentTopic->LineText(1) : std::string("(none)");
}

// The help windows on the desktop.
inline int HelpWindowsOnDesktop() {
    int n = 0;
    tv::TProgram::DeskTop->ForEach([&](tv::TView* v) { n += dynamic_cast<THelpTextWindow*>(v) != nullptr ? 1 : 0; });
    return n;
}

// The screen position of a viewer's cell.
inline tv::TPoint OnScreen(const THelpTextViewer* viewer, int column, int row) {
    return viewer->MakeGlobal({column, row});
}

} // namespace kestrel::test
