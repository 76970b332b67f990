#pragma once
// The mouse driver's cursor in mode 13h: a 16x16 image drawn over the
// picture as (pixel AND screen mask) XOR cursor mask, each mask bit standing
// for a whole pixel: a clear screen-mask bit makes the pixel 0, a set
// cursor-mask bit then flips its low four bits (colour 15, white in the
// default palette, over black). The default masks are the usual arrow with
// its hot spot at the tip.

#include <array>
#include <cstdint>

namespace kestrel::dos {

struct PictureImage;

struct MouseGraphicsCursor {
    static constexpr int kSize = 16;
    // The screen mask's sixteen rows, then the cursor mask's; bit 15 is the
    // leftmost pixel.
    using Masks = std::array<uint16_t, kSize * 2>;
    static constexpr Masks kArrow = {
        0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, // screen mask
        0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC7F, //
        0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, // cursor mask
        0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000, //
    };
    static constexpr uint8_t kCursorColorBits = 0x0F;

    // The pixel under the pointer, and where it lies in the image.
    int x = 0;
    int y = 0;
    int hotSpotX = 0;
    int hotSpotY = 0;
    Masks masks = kArrow;

    // Draws the cursor over the picture, clipped at its edges.
    void DrawOn(PictureImage& image) const;

    friend bool operator==(const MouseGraphicsCursor&, const MouseGraphicsCursor&) = default;
};

} // namespace kestrel::dos
