#pragma once
// Paints a logo description into a palette picture: the shapes in their
// order, smoothed at the edges, each pixel then given the palette's nearest
// colour.

#include <cstdint>
#include <vector>

#include "logo_description.hpp"

namespace kestrel {

struct LogoPicture {
    LogoPalette palette;
    std::vector<uint8_t> pixels; // kLogoHeight rows of kLogoWidth colour indices, top row first
};

LogoPicture RenderLogo(const LogoDescription& description);

} // namespace kestrel
