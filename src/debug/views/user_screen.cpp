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
        for (int y = 0; y < Size.y; ++y) {
            tv::TDrawBuffer b;
            b.MoveChar(0, ' ', kBlankCell.attr, Size.x);
            if (!frame_.graphics && y < ScreenFrame::kRows)
                for (int x = 0; x < std::min(Size.x, ScreenFrame::kColumns); ++x) b[x] = FrameCell(frame_, x, y);
            if (frame_.graphics && y == Size.y / 2)
                b.MoveStr(std::max(0, (Size.x - static_cast<int>(kGraphicsNote.size())) / 2), kGraphicsNote,
                          kBlankCell.attr);
            WriteLine(0, y, Size.x, 1, b);
        }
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
