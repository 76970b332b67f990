/*
 * Both callbacks hold the editor by reference, so each call sees its current file name.
 */
#include "assemble/editor_file_access.hpp"

#include "editor/file_text_editor.hpp"

namespace kestrel {

SourceFileAccess EditorFileAccess(TFileTextEditor& editor) {
    return {[&editor] { return editor.FileName; }, [&editor] { return editor.Save(); }};
}

} // namespace kestrel
