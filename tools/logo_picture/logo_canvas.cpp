/*
 * Paints filled polygons onto a grid of colour samples and averages them into logo pixels. Fill
 * scans an outline one sample row at a time with an even-odd rule, taking the row's colour from
 * colourAt at the row's centre; a later fill overwrites the samples of earlier ones. Pixels folds
 * each kSamples by kSamples square of samples into one pixel.
 */
#include "logo_canvas.hpp"

#include <algorithm>
#include <cmath>

namespace kestrel {

LogoCanvas::LogoCanvas() : samples_(static_cast<std::size_t>(width_) * height_) {}

void LogoCanvas::Fill(const LogoOutline& outline, const std::function<LogoRgb(double y)>& colourAt) {
    // Fewer than three points enclose no area.
    if (outline.size() < 3) return;
    const auto [low, high] =
        std::minmax_element(outline.begin(), outline.end(), [](LogoPoint a, LogoPoint b) { return a.y < b.y; });
    // Clamped before the conversion, as a point may lie far outside.
    const auto clamped = [](double sample, int limit) {
        return static_cast<int>(std::clamp(sample, 0.0, double(limit)));
    };
    const int firstRow = clamped(std::floor(low->y * kSamples), height_ - 1);
    const int lastRow = clamped(std::ceil(high->y * kSamples), height_ - 1);
    // The first sample whose centre is at or right of x.
    const auto column = [&](double x) { return clamped(std::ceil(x * kSamples - 0.5), width_); };
    std::vector<double> crossings;
    for (int sampleRow = firstRow; sampleRow <= lastRow; ++sampleRow) {
        const double y = (sampleRow + 0.5) / kSamples;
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
        // Crossings are paired in sorted order, so nested or self-crossing outlines fill by
        // even-odd.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Samples whose centres lie in [left, right).
            const int from = column(crossings[i]);
            const int to = column(crossings[i + 1]);
            for (int sample = from; sample < to; ++sample)
                samples_[static_cast<std::size_t>(sampleRow) * width_ + sample] = colour;
        }
    }
}

std::vector<LogoRgb> LogoCanvas::Pixels() const {
    std::vector<LogoRgb> pixels(static_cast<std::size_t>(kLogoWidth) * kLogoHeight);
    // Each sample weighs 1/kSamples² of its pixel, so a fully covered pixel gets its colour
    // exactly.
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
