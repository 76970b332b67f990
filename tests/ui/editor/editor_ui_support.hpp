#pragma once
// Helpers of the editor's UI tests: source windows opened as the desktop
// opens them, the hidden clipboard window of start-up, and where the text
// of a window that fills the desktop lies on the 80 x 25 screen.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editor/editor_dialog.hpp"
#include "editor/editor_globals.hpp"
#include "editor/source_editor.hpp"
#include "editor/source_window.hpp"
#include "shell/main_app.hpp"
#include "tv/app/desktop.hpp"
#include "tv/keys.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {

// A window one cell inside the desktop shows text column c of line k here.
inline constexpr int kTextLeft = 2;
inline constexpr int kTextTop = 3;
// Its bottom frame row, where the indicator and the horizontal bar are.
inline constexpr int kBottomFrameRow = 22;

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opens a source window on path (empty: untitled) as File > Open does. Null
// when refused.
inline TSourceWindow* OpenSourceWindow(TMainApp& app, const std::string& path) { return app.OpenEditor(path); }

// The editor dialogs and the hidden clipboard window are made by start-up;
// kept so that the tests read as the steps they take.
inline void PrepareEditing(TMainApp&) {}

// The last steps of a script that leaves modified texts: Alt+X, and No to
// each question about saving them.
inline void QuitWithoutSaving(UiHarness& ui, int modifiedWindows) {
    ui.Then([&ui] { ui.Press(tv::kbAltX); });
    for (int i = 0; i < modifiedWindows; ++i)
        ui.Then([&ui] {
            EXPECT_TRUE(ui.ScreenContains("Save")) << ui.Screen().ScreenText();
            ui.Press('n');
        });
}

} // namespace kestrel::test
