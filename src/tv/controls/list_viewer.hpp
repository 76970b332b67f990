#pragma once
// A list of Range items in one or more columns, of which one (Focused) has
// the focus bar. Arrows, PgUp/PgDn, Home/End and Ctrl+PgUp/PgDn move the
// focus; the mouse focuses the item clicked, and a double click or Space
// selects it (the cmListItemSelected broadcast). The vertical scroll bar
// (horizontal in shape for a multi-column list) follows the focused item.

#include <string>

#include "tv/views/view.hpp"

namespace tv {

class TScrollBar;

class TListViewer : public TView {
public:
    TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;

    virtual std::string GetText(int item, int maxChars);
    virtual bool IsSelected(int item);
    virtual void SelectItem(int item);
    virtual void FocusItem(int item);
    // Focuses the item, kept within 0 .. Range - 1.
    void FocusItemNum(int item);
    void SetRange(int range);

    TScrollBar* HScrollBar;
    TScrollBar* VScrollBar;
    int NumCols;
    int TopItem = 0;
    int Focused = 0;
    int Range = 0;

    // Shown in an empty list.
    static const char* EmptyText;

private:
    int ItemAt(TPoint local) const;
    void HandleMouse(TEvent& event);
    bool HandleKey(TEvent& event);
    void ShowScrollBar(TScrollBar* bar);
};

} // namespace tv
