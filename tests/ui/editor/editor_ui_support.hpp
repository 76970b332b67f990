#pragma once
// Helpers of the editor's UI tests: source windows opened as the desktop
// opens them, the hidden clipboard window of start-up, and where the text
// of a window that fills the desktop lies on the 80 x 25 screen.

#include <filesystem>
#include <fstream>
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

// Opens a source window on path (empty: untitled) the way the desktop does:
// one cell inside the desktop, undo and auto-indent on. Null when refused.
inline TSourceWindow* OpenSourceWindow(TMainApp& app, const std::string& path) {
    tv::TRect r = tv::TProgram::DeskTop->GetExtent();
    r.grow(-1, -1);
    auto w = std::make_unique<TSourceWindow>(r, path, 0);
    w->Editor->CanUndo = true;
    w->Editor->AutoIndent = true;
    // The indicator shows the auto-indent mark from the start.
    w->Editor->Update(ufCaret);
    w->Options |= tv::ofTileable;
    return static_cast<TSourceWindow*>(app.InsertWindow(std::move(w)));
}

// The editor dialogs and the hidden clipboard window, as start-up makes them
// (unless the application has made them already).
inline void PrepareEditing(TMainApp& app) {
    Editors().EditorDialogHook = EditorDialog;
    if (app.ClipWindow != nullptr) return;
    auto w = std::make_unique<TSourceWindow>(tv::TProgram::DeskTop->GetExtent(), "", 0);
    w->Hide();
    auto* clip = static_cast<TSourceWindow*>(app.InsertWindow(std::move(w)));
    if (clip == nullptr) return;
    app.ClipWindow = clip;
    Editors().ClipboardEditor = clip->Editor;
    clip->Editor->CanUndo = false;
}

// The last steps of a script that leaves modified texts: Alt+X, and No to
// each question about saving them.
inline void QuitWithoutSaving(UiHarness& ui, int modifiedWindows) {
    ui.Then([&ui] { ui.Press(tv::kbAltX); });
    for (int i = 0; i < modifiedWindows; ++i)
        ui.Then([&ui] {
            EXPECT_TRUE(ui.ScreenContains("Save")) << ui.Screen().screenText();
            ui.Press('n');
        });
}

} // namespace kestrel::test
