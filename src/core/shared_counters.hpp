#pragma once
// Counters that the windows keep and the idle rules read to enable commands.

#include <cstdint>

namespace kestrel {

struct SharedCounters {
    // Set by a source window that handles an event while it has the focus;
    // cleared by the idle rules when the desktop has no current view.
    uint8_t EditorFocused = 0;
    // Source windows (the hidden clipboard window included), the error
    // window, and every Show clipboard; down on each close of those.
    int WindowCount = 0;
    // Source windows, the clipboard window included.
    int SourceWindowCount = 0;
};

SharedCounters& Counters();

} // namespace kestrel
