#pragma once
// The output window: what the program has written to its screen so far
// (see output_view.hpp).

#include "debug/views/debug_window.hpp"
#include "util/screen/screen_frame.hpp"

namespace kestrel {

class TOutputView;

class TOutputWindow : public TDebugWindow {
public:
    explicit TOutputWindow(tv::TRect bounds);

    void Show(const ScreenFrame& frame);

private:
    TOutputView* view_ = nullptr;
};

} // namespace kestrel
