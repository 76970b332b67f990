#pragma once
// The FPU stack window: the coprocessor's stack as decimal values, its TOP,
// condition bits and control words (see fpu_lines.hpp for the layout).

#include "debug/views/debug_window.hpp"
#include "util/gdb/i386_registers.hpp"

namespace kestrel {

class TTextLinesView;

class TFpuWindow : public TDebugWindow {
public:
    explicit TFpuWindow(tv::TRect bounds);

    void Show(const I386Registers& registers);

private:
    TTextLinesView* view_ = nullptr;
};

} // namespace kestrel
