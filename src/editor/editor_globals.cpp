/*
 * Keeps the state all editors share in one static made on first use, and passes editor questions
 * to the installed dialog hook.
 */
#include "editor/editor_globals.hpp"

#include "tv/commands.hpp"

namespace kestrel {

uint16_t CancelEveryDialog(uint16_t, void*) { return tv::cmCancel; }

std::bitset<256> DefaultWordCharSet() {
    std::bitset<256> set;
    for (int c = 0x21; c <= 0xFF; ++c) set.set(static_cast<size_t>(c));
    return set;
}

EditorGlobals& Editors() {
    static EditorGlobals globals;
    return globals;
}

uint16_t AskEditorDialog(uint16_t dialog, void* info) {
    const EditorDialogFunction& hook = Editors().EditorDialogHook;
    // An empty hook answers cmCancel instead of throwing std::bad_function_call.
    if (!hook) return tv::cmCancel;
    return hook(dialog, info);
}

} // namespace kestrel
