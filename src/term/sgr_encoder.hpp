#pragma once
// Writes the SGR (Select Graphic Rendition) sequence that shows a PC text
// attribute at a given colour depth. Attribute bit 7 is a bright background,
// as a full-screen program wants it, or blinking, as a DOS program may.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "term/color_depth.hpp"

namespace term {

class SgrEncoder {
public:
    // `vgaPalette`: the terminal's sixteen colours are the VGA ones, so the
    // sixteen-colour codes show every PC colour exactly at any depth.
    explicit SgrEncoder(ColorDepth depth = ColorDepth::Color16, bool blink = false, bool vgaPalette = false)
        : depth_(depth), blink_(blink), vgaPalette_(vgaPalette) {}

    ColorDepth Depth() const { return depth_; }
    bool VgaPalette() const { return vgaPalette_; }
    // Whether attribute bit 7 blinks (the background then has eight colours).
    bool Blink() const { return blink_; }
    // Appends what changes the terminal's pen from `current` (nothing: not
    // known, so everything is set afresh) to `attr`; nothing when they look
    // the same.
    void Append(std::string& out, uint8_t attr, std::optional<uint8_t> current) const;

private:
    // `blink`: the SGR parameter that changes blinking, or empty.
    void AppendColors(std::string& out, uint8_t attr, std::optional<uint8_t> current, std::string_view blink) const;
    void AppendColor(std::string& out, uint8_t pcColor, bool background) const;
    static void AppendMonochrome(std::string& out, uint8_t attr, bool blinking);

    ColorDepth depth_;
    bool blink_;
    bool vgaPalette_;
};

// The attribute in shades of grey (black, dark grey, light grey, white),
// keeping text readable where its colours would merge into one grey.
uint8_t GreyAttribute(uint8_t attr);

} // namespace term
