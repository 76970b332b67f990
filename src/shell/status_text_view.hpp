#pragma once
// A one-row view showing a short text from its first column, such as the
// clock and the memory gauge, which both change their format on a double click.

#include <cstdint>
#include <string_view>

#include "tv/views/view.hpp"

namespace kestrel {

class TStatusTextView : public tv::TView {
public:
    using tv::TView::TView;

    void HandleEvent(tv::TEvent& event) override;

protected:
    // The row filled with blanks in color and the text written from column 0.
    void DrawRow(std::string_view text, uint8_t color);
    virtual void DoubleClicked() = 0;
};

} // namespace kestrel
