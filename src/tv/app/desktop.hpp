#pragma once
// The desktop: the area between menu bar and status line holding the windows
// in front of a patterned background.

#include "tv/views/group.hpp"

namespace tv {

class TBackground : public TView {
public:
    TBackground(const TRect& bounds, char pattern);
    void Draw() override;
    TPalette GetPalette() const override;

    char Pattern;
};

class TDeskTop : public TGroup {
public:
    explicit TDeskTop(const TRect& bounds);

    void HandleEvent(TEvent& event) override;
    // Resizes with the screen; a window that its minimum size or rounding
    // pushed past an edge is moved back inside, so that no frame is cut off.
    void ChangeBounds(const TRect& bounds) override;
    void Tile(const TRect& r);
    void Cascade(const TRect& r);
    virtual void TileError() {}

    TBackground* Background = nullptr;
    bool TileColumnsFirst = false;

    static constexpr char kDefaultBackground = '\xB0';
};

} // namespace tv
