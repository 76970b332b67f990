#pragma once
// Writes the SGR (Select Graphic Rendition) sequence that shows a PC text
// attribute at a given colour depth. The framework runs with blinking off, so
// attribute bit 7 is a bright background.

#include <cstdint>
#include <optional>
#include <string>

#include "tv/devices.hpp"

namespace tv {

class SgrEncoder {
public:
    explicit SgrEncoder(ColorDepth depth = ColorDepth::Color16) : depth_(depth) {}

    ColorDepth depth() const { return depth_; }
    // Appends what changes the terminal's pen from `current` (nothing: not
    // known, so everything is set afresh) to `attr`; nothing when they look
    // the same.
    void append(std::string& out, uint8_t attr, std::optional<uint8_t> current) const;

private:
    void appendColors(std::string& out, uint8_t attr, std::optional<uint8_t> current) const;
    void appendColor(std::string& out, uint8_t pcColor, bool background) const;
    static void appendMonochrome(std::string& out, uint8_t attr);

    ColorDepth depth_;
};

// The attribute in shades of grey (black, dark grey, light grey, white),
// keeping text readable where its colours would merge into one grey.
uint8_t GreyAttribute(uint8_t attr);

} // namespace tv
