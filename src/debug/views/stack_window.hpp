#pragma once
// The stack window: the words on the stack from SS:SP upward (see
// stack_view.hpp).

#include "debug/views/debug_window.hpp"
#include "debug/views/memory_source.hpp"

namespace kestrel {

class TStackView;

class TStackWindow : public TDebugWindow {
public:
    TStackWindow(tv::TRect bounds, MemorySource& source);

    void Show(const I386Registers& registers);

private:
    TStackView* view_ = nullptr;
};

} // namespace kestrel
