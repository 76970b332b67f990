#include "logo_canvas.hpp"

#include <algorithm>
#include <cmath>

namespace kestrel {

LogoCanvas::LogoCanvas() : samples_(static_cast<std::size_t>(width_) * height_) {}

void LogoCanvas::Fill(const LogoOutline& outline, const std::function<LogoRgb(double y)>& colourAt) {
    if (outline.size() < 3) return;
    const auto [low, high] =
        std::minmax_element(outline.begin(), outline.end(), [](LogoPoint a, LogoPoint b) { return a.y < b.y; });
    const int firstRow = std::max(0, static_cast<int>(std::floor(low->y * kSamples)));
    const int lastRow = std::min(height_ - 1, static_cast<int>(std::ceil(high->y * kSamples)));
    std::vector<double> crossings;
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = (row + 0.5) / kSamples;
        crossings.clear();
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const LogoPoint a = outline[i];
            const LogoPoint b = outline[(i + 1) % outline.size()];
            // Half-open in y, so a vertex shared by two edges counts once.
            if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y))
                crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        const LogoRgb colour = colourAt(y);
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Samples whose centres lie in [left, right).
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[i] * kSamples - 0.5)));
            const int to = std::min(width_, static_cast<int>(std::ceil(crossings[i + 1] * kSamples - 0.5)));
            for (int column = from; column < to; ++column)
                samples_[static_cast<std::size_t>(row) * width_ + column] = colour;
        }
    }
}

std::vector<LogoRgb> LogoCanvas::Pixels() const {
    std::vector<LogoRgb> pixels(static_cast<std::size_t>(kLogoWidth) * kLogoHeight);
    constexpr double kShare = 1.0 / (kSamples * kSamples);
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            const LogoRgb& sample = samples_[static_cast<std::size_t>(row) * width_ + column];
            LogoRgb& pixel = pixels[static_cast<std::size_t>(row / kSamples) * kLogoWidth + column / kSamples];
            pixel.red += sample.red * kShare;
            pixel.green += sample.green * kShare;
            pixel.blue += sample.blue * kShare;
        }
    }
    return pixels;
}

} // namespace kestrel
