#include "shell/startup_files.hpp"

#include <algorithm>

#include "editor/source_editor.hpp"
#include "editor/source_window.hpp"
#include "editor/text_editor.hpp"
#include "shell/main_app.hpp"

namespace kestrel {
namespace {

// No text has more lines than bytes, so a larger number means the last line
// without walking the text that often.
constexpr int kMostLines = kMaxTextLen + 1;

} // namespace

void OpenStartupFiles(TMainApp& app, std::span<const StartupFile> files) {
    for (const StartupFile& file : files) {
        TSourceWindow* window = app.OpenEditor(file.path, TMainApp::MissingFile::StartsEmpty);
        if (window != nullptr && file.line > 1) window->SourceEditor()->GotoLine(std::min(file.line, kMostLines));
    }
}

} // namespace kestrel
