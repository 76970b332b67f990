#include "debug/views/user_screen.hpp"

#include <algorithm>

#include "core/help_contexts.hpp"
#include "debug/views/frame_cells.hpp"
#include "tv/app/program.hpp"

namespace kestrel {
namespace {

// A group only so that the application can run it modally.
class TUserScreen : public tv::TGroup {
public:
    TUserScreen(const tv::TRect& bounds, const ScreenFrame& frame) : tv::TGroup(bounds), frame_(frame) {
        HelpCtx = hcUserScreen;
        SetCursor(frame.cursorColumn, frame.cursorRow);
        if (frame.cursorVisible && !frame.graphics) ShowCursor();
    }

    void Draw() override {
        for (int y = 0; y < Size.y; ++y) WriteLine(0, y, Size.x, 1, FrameViewRow(frame_, {0, 0}, Size, y));
    }

    // Any key or click ends it; so does a key the status line has already
    // turned into a command.
    void HandleEvent(tv::TEvent& event) override {
        if (event.what & (tv::evKeyDown | tv::evMouseDown | tv::evCommand)) {
            ClearEvent(event);
            EndModal(tv::cmCancel);
        }
    }

private:
    ScreenFrame frame_;
};

} // namespace

void ShowUserScreen(const ScreenFrame& frame) {
    tv::TProgram* application = tv::TProgram::Application;
    if (application == nullptr) return;
    TUserScreen screen(application->GetExtent(), frame);
    application->ExecView(&screen);
}

} // namespace kestrel
