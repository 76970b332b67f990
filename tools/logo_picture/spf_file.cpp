/*
 * Builds the fixed-size file image: the signature, zeroed reserved bytes, 256 palette entries with
 * undefined ones black, then the pixel indices.
 */
#include "spf_file.hpp"

#include <algorithm>

namespace kestrel {

std::vector<uint8_t> EncodeSpf(const LogoPicture& picture) {
    std::vector<uint8_t> bytes(kSpfSize, 0);
    std::copy(kSpfSignature.begin(), kSpfSignature.end(), bytes.begin());
    auto out = bytes.begin() + kSpfPaletteOffset;
    for (int index = 0; index < kLogoColours; ++index) {
        const LogoColour colour = picture.palette.defined[index] ? picture.palette.colours[index] : LogoColour{};
        *out++ = colour.red;
        *out++ = colour.green;
        *out++ = colour.blue;
    }
    // Copying at most the picture area keeps the size fixed, and pixels missing at the end stay
    // index 0.
    const std::size_t count = std::min(picture.pixels.size(), kSpfSize - kSpfPictureOffset);
    std::copy_n(picture.pixels.begin(), count, bytes.begin() + kSpfPictureOffset);
    return bytes;
}

} // namespace kestrel
