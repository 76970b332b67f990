#pragma once
// A label: a one-line '~'-marked text that names a control. Clicking it or
// pressing its hot key selects the linked control, and it is highlighted
// while that control has the focus.

#include "tv/controls/static_text.hpp"

namespace tv {

class TLabel : public TStaticText {
public:
    TLabel(const TRect& bounds, std::string text, TView* link);

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    TView* Link;
    bool Light = false;

private:
    void SelectLink();
};

} // namespace tv
