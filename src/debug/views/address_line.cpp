#include "debug/views/address_line.hpp"

#include "tv/keys.hpp"

namespace kestrel {

namespace {
constexpr int kMaxAddressLength = 40;
} // namespace

TAddressLine::TAddressLine(const tv::TRect& bounds) : tv::TInputLine(bounds, kMaxAddressLength) {}

// The field in the window's highlight, the selection in its scroll bar
// colour, the arrows in its frame's icon colour.
tv::TPalette TAddressLine::GetPalette() const { return tv::TPalette("\x07\x07\x04\x03"); }

void TAddressLine::HandleEvent(tv::TEvent& event) {
    if (event.what == tv::evKeyDown && GetState(tv::sfSelected)) {
        const std::function<void()>* action = event.keyDown.keyCode == tv::kbEnter ? &OnEnter
                                              : event.keyDown.keyCode == tv::kbEsc ? &OnEscape
                                                                                   : nullptr;
        if (action != nullptr && *action) {
            ClearEvent(event);
            (*action)();
            return;
        }
    }
    tv::TInputLine::HandleEvent(event);
}

} // namespace kestrel
