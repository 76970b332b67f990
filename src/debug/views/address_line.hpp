#pragma once
// The memory window's address line: an input line in the window's colours
// that hands Enter and Esc to its window.

#include <functional>

#include "tv/controls/input_line.hpp"

namespace kestrel {

class TAddressLine : public tv::TInputLine {
public:
    explicit TAddressLine(const tv::TRect& bounds);

    tv::TPalette GetPalette() const override;
    void HandleEvent(tv::TEvent& event) override;

    std::function<void()> OnEnter;
    std::function<void()> OnEscape;
};

} // namespace kestrel
