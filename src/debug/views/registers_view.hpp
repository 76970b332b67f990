#pragma once
// The inside of the registers window: the fields of RegisterFields, the
// changed ones in the window's highlight colour.

#include <vector>

#include "debug/views/register_fields.hpp"
#include "tv/views/view.hpp"

namespace kestrel {

class TRegistersView : public tv::TView {
public:
    explicit TRegistersView(const tv::TRect& bounds);

    void Show(const I386Registers& now, const I386Registers& before, bool wide);

    void Draw() override;
    // Normal text and highlight: the window's scroller entries.
    tv::TPalette GetPalette() const override;

private:
    std::vector<RegisterField> fields_;
};

} // namespace kestrel
