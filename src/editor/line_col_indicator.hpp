#pragma once
// The line:column indicator on an edit window's bottom frame row, with the
// auto-indent ("I") and modified ("M") marks at its left end.

#include "tv/views/view.hpp"

namespace kestrel {

class TLineColIndicator : public tv::TView {
public:
    explicit TLineColIndicator(const tv::TRect& bounds);

    void Draw() override;
    tv::TPalette GetPalette() const override;
    void HandleEvent(tv::TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;

    // Redraws when any of the three changed.
    void SetValue(tv::TPoint location, bool autoIndent, bool modified);

    tv::TPoint Location; // column and line of the caret, 0-based
    bool Modified = false;
    bool AutoIndent = false;
};

} // namespace kestrel
