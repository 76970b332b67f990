#pragma once
// A file editor seen as the file that assembling needs: its name and its save.

#include "assemble/assembler_run.hpp"

namespace kestrel {

class TFileTextEditor;

// The access stays valid as long as the editor lives.
SourceFileAccess EditorFileAccess(TFileTextEditor& editor);

} // namespace kestrel
