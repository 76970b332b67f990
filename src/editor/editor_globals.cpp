#include "editor/editor_globals.hpp"

namespace kestrel {

EditorGlobals& Editors() {
    static EditorGlobals globals;
    return globals;
}

} // namespace kestrel
