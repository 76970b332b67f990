/*
 * Brings a source file's line into view. FindSourceWindow asks the open windows through a
 * cmFindFileWindow broadcast. ShowSourceLine falls back on a new tileable editor window, then
 * selects the window and moves to the line. Both do nothing when there is no application, and
 * ShowSourceLine also when there is no desktop.
 */
#include "assemble/source_line.hpp"

#include "core/commands.hpp"
#include "editor/source_editor.hpp"
#include "editor/source_window.hpp"
#include "tv/app/desktop.hpp"
#include "tv/app/program.hpp"

namespace kestrel {

namespace {

TSourceWindow* OpenFileWindow(tv::TProgram& app, tv::TDeskTop& desk, const std::string& fileName) {
    tv::TRect bounds = desk.GetExtent();
    // The new window is inset four cells from each edge of the desktop.
    bounds.Grow(-4, -4);
    auto window = std::make_unique<TSourceWindow>(bounds, fileName, 0);
    window->SourceEditor()->CanUndo = true;
    window->SourceEditor()->AutoIndent = true;
    window->Options |= tv::ofTileable;
    return static_cast<TSourceWindow*>(app.InsertWindow(std::move(window)));
}

} // namespace

TSourceWindow* FindSourceWindow(std::string fileName) {
    tv::TProgram* app = tv::TProgram::Application;
    if (app == nullptr) return nullptr;
    // The broadcast carries the address of the local copy of the name; dynamic_cast turns an
    // answer that is not a source window into null.
    void* answer = tv::Message(app, tv::evBroadcast, cmFindFileWindow, &fileName);
    return dynamic_cast<TSourceWindow*>(static_cast<tv::TView*>(answer));
}

void ShowSourceLine(const std::string& fileName, std::int32_t line) {
    tv::TProgram* app = tv::TProgram::Application;
    tv::TDeskTop* desk = tv::TProgram::DeskTop;
    if (app == nullptr || desk == nullptr) return;
    TSourceWindow* window = FindSourceWindow(fileName);
    if (window == nullptr) window = OpenFileWindow(*app, *desk, fileName);
    // A null from InsertWindow ends the call with nothing selected.
    if (window == nullptr) return;
    window->Select();
    // The line number travels as a 16-bit word.
    window->SourceEditor()->GotoLine(static_cast<std::uint16_t>(line));
}

} // namespace kestrel
