#pragma once
// A start-up logo as its description says it: a palette built from ramps,
// and shapes painted one over the other in 320x200 picture coordinates
// (x to the right, y down, a pixel's centre at +0.5). docs/logo-source.md
// describes the text these are read from.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace kestrel {

inline constexpr int kLogoWidth = 320;
inline constexpr int kLogoHeight = 200;
inline constexpr int kLogoColours = 256;
inline constexpr int kLogoMaxLevel = 63; // a VGA DAC register holds six bits

struct LogoColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    bool operator==(const LogoColour&) const = default;
};

struct LogoPalette {
    std::array<LogoColour, kLogoColours> colours{};
    std::array<bool, kLogoColours> defined{}; // only defined colours are painted with
};

// One colour, or a vertical gradient through the colours first..last from
// the top of the shape to its bottom.
struct LogoPaint {
    int first = 0;
    int last = 0;
};

struct LogoPoint {
    double x = 0;
    double y = 0;
};

using LogoOutline = std::vector<LogoPoint>;

struct LogoPolygon {
    LogoOutline points;
};

struct LogoEllipse {
    LogoPoint centre;
    LogoPoint radii;
};

// A word in the description's own font: each glyph is a grid of cells, and a
// cell is empty, full, or half of it cut off along a diagonal.
struct LogoText {
    LogoPoint origin; // the top left of the first letter's first cell
    LogoPoint cell;   // a cell's width and height in pixels
    double gap = 0;   // pixels between letters
    double slant = 0; // how far right a cell's top is of its bottom, per pixel of height
    std::string word;
};

struct LogoShape {
    int line = 0;
    LogoPaint paint;
    std::variant<LogoPolygon, LogoEllipse, LogoText> form;
};

enum class LogoCell : uint8_t {
    Empty,      // .
    Full,       // #
    LowerLeft,  // L: the triangle with its right angle at the lower left
    LowerRight, // J
    UpperLeft,  // F
    UpperRight, // 7
};

struct LogoGlyph {
    int columns = 0;
    std::vector<std::vector<LogoCell>> rows;
};

using LogoFont = std::map<char, LogoGlyph>;

struct LogoDescription {
    LogoPalette palette;
    LogoFont font;
    std::vector<LogoShape> shapes; // painted in this order
};

} // namespace kestrel
