#pragma once
// The inside of the output window: the program's 80x25 text screen in its
// own colours, scrolled when the window is smaller, with the program's
// cursor; for a graphics mode a note in the middle instead.

#include "tv/controls/scroller.hpp"
#include "util/screen/screen_frame.hpp"

namespace kestrel {

class TOutputView : public tv::TScroller {
public:
    TOutputView(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar);

    void Show(const ScreenFrame& frame);

    void Draw() override;

private:
    void PlaceCursor();

    ScreenFrame frame_;
};

} // namespace kestrel
