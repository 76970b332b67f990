#pragma once
// The registers window: the processor's registers and flags at the stop,
// each value that changed since the stop before highlighted.

#include "debug/views/debug_window.hpp"
#include "util/gdb/i386_registers.hpp"

namespace kestrel {

class TRegistersView;

class TRegistersWindow : public TDebugWindow {
public:
    explicit TRegistersWindow(tv::TRect bounds);

    // `wide` shows the 32-bit registers and FS, GS.
    void Show(const I386Registers& now, const I386Registers& before, bool wide);

private:
    TRegistersView* view_ = nullptr;
};

} // namespace kestrel
