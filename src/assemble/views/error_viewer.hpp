#pragma once
// The list inside the error window: the lines of NASM.LOG with a movable
// highlighted line. Enter or a double click on a line that names a source
// file and a line number shows that line in a source window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tv/controls/scroller.hpp"

namespace kestrel {

// The listed lines, owned by the viewer.
using TErrorLineCollection = std::vector<std::string>;

class TErrorViewer : public tv::TScroller {
public:
    // Keys reach the viewer before its scroll bars.
    TErrorViewer(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar);

    void Draw() override;
    void HandleEvent(tv::TEvent& event) override;

    // The attribute of line n: the highlight for Current, else black on cyan.
    virtual uint8_t GetItemColor(std::int32_t n);
    // Line n scrolled by Delta.x, padded or cut to the width.
    virtual void FormatItem(std::int32_t n, tv::TDrawBuffer& b);
    // Line n, or empty when there is no such line.
    virtual std::string GetText(std::int32_t n);
    // Shows the source line that line n names, if it names one.
    virtual void GoToError(std::int32_t n);
    // Replaces the list (null: none) and sets the scroll range to it.
    virtual void NewList(std::unique_ptr<TErrorLineCollection> lines);

    std::unique_ptr<TErrorLineCollection> Lines;
    std::int32_t Current = -1;

private:
    bool MoveCurrent(const tv::TEvent& event, std::int32_t old);
    void KeepCurrentVisible();
};

} // namespace kestrel
