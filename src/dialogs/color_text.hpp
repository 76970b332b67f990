#pragma once
// Static text drawn in a colour of its own (under the colour palette).

#include "tv/controls/static_text.hpp"

namespace kestrel {

class TColorText : public tv::TStaticText {
public:
    TColorText(const tv::TRect& bounds, std::string text, uint8_t attribute);

    void Draw() override;
    virtual uint8_t GetTextAttr() const;

    uint8_t TextAttr;
};

} // namespace kestrel
