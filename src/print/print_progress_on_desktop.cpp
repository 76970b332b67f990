/*
 * Creates the progress window and inserts it into the desktop, painting the whole application once
 * so that it shows before printing starts. Without a desktop, the window is owned here and never
 * drawn.
 */
#include "print/print_progress_on_desktop.hpp"

#include "tv/app/desktop.hpp"
#include "tv/app/program.hpp"

namespace kestrel {

PrintProgressOnDesktop::PrintProgressOnDesktop(std::string title, int32_t total) {
    auto window = std::make_unique<TPrintProgressWindow>(std::move(title), total);
    tv::TDeskTop* desktop = tv::TProgram::DeskTop;
    if (desktop == nullptr) {
        unshown_ = std::move(window);
        window_ = unshown_.get();
        return;
    }
    // From here on the desktop holds the window; window_ only points at it.
    window_ = desktop->Insert(std::move(window));
    if (tv::TProgram::Application != nullptr) tv::TProgram::Application->Paint();
}

PrintProgressOnDesktop::~PrintProgressOnDesktop() {
    if (unshown_) return;
    // Only an inserted window is taken off its owner; one kept in unshown_ goes with that pointer.
    if (tv::TGroup* owner = window_->Owner) owner->Remove(window_);
}

} // namespace kestrel
