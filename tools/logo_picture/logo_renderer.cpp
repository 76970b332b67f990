/*
 * Turns each shape into outlines, fills them on a LogoCanvas in description order so later shapes
 * cover earlier ones, and maps the canvas's averaged pixels to palette indices. Ellipses become
 * 128-corner polygons, and text becomes one outline per non-empty cell. A shape's gradient runs
 * from its topmost to its bottommost outline point, so all cells of a word share one gradient.
 */
#include "logo_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "logo_canvas.hpp"
#include "logo_text_layout.hpp"

namespace kestrel {

namespace {

constexpr int kEllipseCorners = 128;

// Corners start at the rightmost point and step by 2π/128; with y down, centre 160,100 and radii
// 10,5, corner 32 lands at about 160,105, the bottom.
LogoOutline EllipseOutline(const LogoEllipse& ellipse) {
    LogoOutline outline;
    for (int i = 0; i < kEllipseCorners; ++i) {
        const double angle = 2 * std::numbers::pi * i / kEllipseCorners;
        outline.push_back({ellipse.centre.x + ellipse.radii.x * std::cos(angle),
                           ellipse.centre.y + ellipse.radii.y * std::sin(angle)});
    }
    return outline;
}

std::vector<LogoOutline> Outlines(const LogoShape& shape, const LogoFont& font) {
    if (const auto* polygon = std::get_if<LogoPolygon>(&shape.form)) return {polygon->points};
    if (const auto* ellipse = std::get_if<LogoEllipse>(&shape.form)) return {EllipseOutline(*ellipse)};
    std::vector<LogoOutline> cells;
    for (LogoLetterLayout& letter : LayOutLogoText(std::get<LogoText>(shape.form), font))
        for (LogoOutline& cell : letter.cells) cells.push_back(std::move(cell));
    return cells;
}

LogoRgb Rgb(LogoColour colour) { return {double(colour.red), double(colour.green), double(colour.blue)}; }

// The paint's colour at y, for a shape reaching from top to bottom: a point
// along the ramp of colour indices, between the two nearest registers.
LogoRgb PaintAt(const LogoPaint& paint, const LogoPalette& palette, double top, double bottom, double y) {
    // Paint 10-14 on a shape reaching from y 50 to 100, taken at y 70, gives t 0.4 and at 11.6, so
    // 40% of register 11 and 60% of register 12. A shape of no height takes its first colour, and
    // a y beyond the shape is clamped to the ends.
    const double t = bottom > top ? std::clamp((y - top) / (bottom - top), 0.0, 1.0) : 0.0;
    const double at = paint.first + t * (paint.last - paint.first);
    const int below = static_cast<int>(std::floor(at));
    // above never passes the larger end, so at the end of the ramp both registers may be the same
    // while f is 0; for a paint such as 14-10, at falls from 14 to 10 under the same cap.
    const int above = std::min(below + 1, std::max(paint.first, paint.last));
    const double f = at - below;
    const LogoRgb a = Rgb(palette.colours[below]), b = Rgb(palette.colours[above]);
    return {a.red + (b.red - a.red) * f, a.green + (b.green - a.green) * f, a.blue + (b.blue - a.blue) * f};
}

// The eye tells greens apart best and blues least.
double Distance(const LogoRgb& a, LogoColour b) {
    const double red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
    return 3 * red * red + 4 * green * green + 2 * blue * blue;
}

uint8_t NearestColour(const LogoRgb& pixel, const LogoPalette& palette) {
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int index = 0; index < kLogoColours; ++index) {
        // Undefined registers are never chosen, and on equal distances the lowest index wins,
        // since only a strictly smaller distance replaces the best.
        if (!palette.defined[index]) continue;
        const double distance = Distance(pixel, palette.colours[index]);
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

} // namespace

LogoPicture RenderLogo(const LogoDescription& description) {
    LogoCanvas canvas;
    for (const LogoShape& shape : description.shapes) {
        const std::vector<LogoOutline> outlines = Outlines(shape, description.font);
        // Starting from the infinities, the first point sets both top and bottom.
        double top = std::numeric_limits<double>::infinity();
        double bottom = -top;
        for (const LogoOutline& outline : outlines) {
            for (const LogoPoint point : outline) {
                top = std::min(top, point.y);
                bottom = std::max(bottom, point.y);
            }
        }
        const auto colourAt = [&](double y) { return PaintAt(shape.paint, description.palette, top, bottom, y); };
        for (const LogoOutline& outline : outlines) canvas.Fill(outline, colourAt);
    }
    LogoPicture picture{description.palette, {}};
    for (const LogoRgb& pixel : canvas.Pixels()) picture.pixels.push_back(NearestColour(pixel, description.palette));
    return picture;
}

} // namespace kestrel
