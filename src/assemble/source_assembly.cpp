#include "assemble/source_assembly.hpp"

#include "assemble/assembler_run.hpp"
#include "assemble/editor_file_access.hpp"
#include "assemble/run_program.hpp"
#include "editor/source_editor.hpp"

namespace kestrel {

void SourceAssembly::Assemble(TSourceEditor& editor, std::string_view saveMessage) {
    AssembleSourceFile(saveMessage, EditorFileAccess(editor));
}

void SourceAssembly::Run(TSourceEditor& editor) {
    // The editor's own Assemble, so that a window that assembles otherwise
    // is asked in its own way.
    RunSourceFile([&editor](std::string_view message) { editor.Assemble(message); },
                  [&editor] { return editor.FileName; });
}

} // namespace kestrel
