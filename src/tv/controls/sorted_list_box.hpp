#pragma once
// A list box over a sorted list that finds items as the user types: each
// character extends the searched prefix (letter case does not matter),
// Backspace shortens it, and moving the focus otherwise starts afresh.

#include <string>

#include "tv/controls/list_box.hpp"

namespace tv {

class TSortedListBox : public TListBox {
public:
    TSortedListBox(const TRect& bounds, int numCols, TScrollBar* scrollBar);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void NewList(std::vector<std::string> items) override;

protected:
    // The first item whose text begins with the prefix, or -1.
    virtual int FindPrefix(std::string_view prefix);

private:
    std::string prefix_;
};

} // namespace tv
