#pragma once
// The common part of check boxes and radio buttons: a column-wise list of
// '~'-marked items, each with a box and a mark. Arrows move between items
// (items beyond the view's height continue in the next column), Space
// presses the current item, and an item's hot key selects and presses it.
// With ofFramed its window draws a line around it (see TFrame).

#include <cstdint>
#include <string>
#include <vector>

#include "tv/views/view.hpp"

namespace tv {

class TCluster : public TView {
public:
    TCluster(const TRect& bounds, std::vector<std::string> strings);

    // The record is the 16-bit value.
    size_t DataSize() override;
    void GetData(std::span<std::byte> rec) override;
    void SetData(std::span<const std::byte> rec) override;

    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;

    // Whether an item is marked; what pressing it does; what moving onto it
    // does (radio buttons select by moving).
    virtual bool Mark(int item);
    virtual void Press(int item);
    virtual void MovedTo(int item);

    uint16_t Value = 0;
    int Sel = 0;
    std::vector<std::string> Strings;

protected:
    // Draws every item as icon (5 cells, '~' marks the highlighted part) with
    // the mark character chosen by Mark at the icon's third cell.
    void DrawBox(std::string_view icon, std::string_view marker);
    int Column(int item) const;
    int Row(int item) const;
    // The item at a local point, or -1.
    int FindSel(TPoint p) const;

private:
    TRect Content() const;
    int Count() const { return static_cast<int>(Strings.size()); }
    void MoveSel(int steps, int s);
    bool ArrowKey(uint16_t keyCode);
    bool HotKeyPressed(const TEvent& event);
    void HandleMouse(TEvent& event);
};

} // namespace tv
