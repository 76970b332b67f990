#pragma once
// The picture drawn at four by four samples a pixel, in full colour, so that
// the edges of shapes come out smooth when each pixel takes the mean of its
// samples and then the nearest colour of the palette.

#include <functional>
#include <vector>

#include "logo_description.hpp"

namespace kestrel {

struct LogoRgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

class LogoCanvas {
public:
    static constexpr int kSamples = 4; // each way, per pixel

    LogoCanvas();

    // Paints the samples inside the outline (even-odd rule) with the colour
    // for their y in picture coordinates.
    void Fill(const LogoOutline& outline, const std::function<LogoRgb(double y)>& colourAt);

    // One colour per pixel, rows top first: the mean of its samples.
    std::vector<LogoRgb> Pixels() const;

private:
    int width_ = kLogoWidth * kSamples;
    int height_ = kLogoHeight * kSamples;
    std::vector<LogoRgb> samples_;
};

} // namespace kestrel
