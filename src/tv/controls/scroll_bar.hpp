#pragma once
// A scroll bar: arrows at both ends, a page area and an indicator showing
// Value between Min and Max. It is vertical when one column wide. Changes of
// Value are told to the owner by the cmScrollBarChanged broadcast; a click or
// a key it takes first sends cmScrollBarClicked.

#include "tv/views/view.hpp"

namespace tv {

// Parts of a scroll bar, as ScrollStep receives them.
enum : int {
    sbLeftArrow = 0,
    sbRightArrow = 1,
    sbPageLeft = 2,
    sbPageRight = 3,
    sbUpArrow = 4,
    sbDownArrow = 5,
    sbPageUp = 6,
    sbPageDown = 7,
    sbIndicator = 8,
};

// Options of TWindow::StandardScrollBar.
enum : uint16_t {
    sbHorizontal = 0x0000,
    sbVertical = 0x0001,
    sbHandleKeyboard = 0x0002,
};

class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    // Tells the owner that Value changed.
    virtual void ScrollDraw();
    // How far a click on a part moves Value (negative towards Min).
    virtual int ScrollStep(int part);

    void SetParams(int value, int min, int max, int pgStep, int arStep);
    void SetRange(int min, int max);
    void SetStep(int pgStep, int arStep);
    void SetValue(int value);

    int Value = 0;
    int Min = 0;
    int Max = 0;
    int PgStep = 1;
    int ArStep = 1;

    // How many arrow steps one notch of the mouse wheel moves.
    static int WheelSteps;

protected:
    void DrawPos(int pos);
    // Where the indicator sits, 1 .. length - 2.
    int GetPos() const;
    // Length of the bar along its axis (at least 3).
    int GetSize() const;

private:
    bool Vertical() const { return Size.x == 1; }
    int PartAt(TPoint mouse, int indicatorPos) const;
    void Clicked();
    void TrackIndicator(TEvent& event);
    void RepeatPart(TEvent& event, int part);
    bool HandleKey(uint16_t keyCode);

    // Arrow up/left, arrow down/right, page area, indicator, empty bar.
    const char* chars_;
    // Where the indicator is drawn while the mouse drags it, or -1.
    int trackPos_ = -1;
};

} // namespace tv
