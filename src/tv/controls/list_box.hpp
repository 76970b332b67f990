#pragma once
// A list viewer over a list of texts it owns. Its data record is the 16-bit
// number of the focused item.

#include <string>
#include <vector>

#include "tv/controls/list_viewer.hpp"

namespace tv {

class TListBox : public TListViewer {
public:
    // One scroll bar: vertical for one column; for several columns a
    // horizontal bar moves a column at a time.
    TListBox(const TRect& bounds, int numCols, TScrollBar* scrollBar);

    size_t DataSize() override;
    void GetData(std::span<std::byte> rec) override;
    void SetData(std::span<const std::byte> rec) override;

    std::string GetText(int item, int maxChars) override;
    // Replaces the list and focuses its first item.
    virtual void NewList(std::vector<std::string> items);
    const std::vector<std::string>& List() const { return items_; }

private:
    std::vector<std::string> items_;
};

} // namespace tv
