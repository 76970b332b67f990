#pragma once
// A push button with a shadow. Pressed by a click, by its hot key (Alt+letter,
// or the letter alone when the focused control leaves it), by Space while
// focused, or by Enter when it is the default button; a press puts its
// command into the event queue (or broadcasts it, with bfBroadcast).

#include <string>

#include "tv/views/view.hpp"

namespace tv {

enum : uint8_t {
    bfNormal = 0x00,
    bfDefault = 0x01,
    bfLeftJust = 0x02,
    bfBroadcast = 0x04,
};

class TButton : public TView {
public:
    TButton(const TRect& bounds, std::string title, uint16_t command, uint8_t flags);

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;

    // Takes over (or gives back) the default role from the dialog's default
    // button, as a focused button does.
    void MakeDefault(bool enable);
    virtual void Press();

    std::string Title;
    uint16_t Command;
    uint8_t Flags;
    bool AmDefault;

protected:
    void DrawState(bool down);

private:
    void DrawTitle(TDrawBuffer& b, int s, int i, uint16_t colors, bool down) const;
    TRect ClickRect() const;
    void TrackMouse(TEvent& event);

    bool down_ = false;
};

} // namespace tv
