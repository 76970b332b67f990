/*
 * Composes the cursor onto the picture pixel by pixel from its two masks, skipping any row or
 * column that falls outside the image.
 */
#include "dos/mouse/graphics_cursor.hpp"

#include "dos/console/host_console.hpp"

namespace kestrel::dos {

void MouseGraphicsCursor::DrawOn(PictureImage& image) const {
    // The hot spot is the mask pixel that lands on (x, y); with hot spot (0, 0) the image's
    // top-left corner sits on the pointer.
    const int left = x - hotSpotX;
    const int top = y - hotSpotY;
    for (int row = 0; row < kSize; ++row) {
        const int py = top + row;
        if (py < 0 || py >= PictureImage::kHeight) {
            continue;
        }
        const uint16_t screen = masks[static_cast<std::size_t>(row)];
        const uint16_t cursor = masks[static_cast<std::size_t>(kSize + row)];
        for (int column = 0; column < kSize; ++column) {
            const int px = left + column;
            if (px < 0 || px >= PictureImage::kWidth) {
                continue;
            }
            // Column 0 takes bit 15, so the arrow's first screen row 0x3FFF clears columns 0 and 1
            // to colour 0.
            const auto bit = static_cast<uint16_t>(0x8000u >> column);
            uint8_t& pixel = image.pixels[static_cast<std::size_t>(py * PictureImage::kWidth + px)];
            if ((screen & bit) == 0) {
                pixel = 0;
            }
            // Applied after the screen mask, so a pixel the screen mask cleared becomes exactly
            // colour 15, while one it kept has its low four bits flipped.
            if ((cursor & bit) != 0) {
                pixel ^= kCursorColorBits;
            }
        }
    }
}

} // namespace kestrel::dos
